#include "ttyin.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr unsigned char ESC = 0x1b, BEL = 0x07, CAN = 0x18, SUB = 0x1a;
// Larger parameters are of no reply this layer reads.
constexpr int32_t max_param = 99999999;
// Longer APC strings are of no reply this layer reads.
constexpr size_t max_text = 4096;

}  // namespace

ttyseq::kind ttyseq::ground(unsigned char c)
{
    state_ = st::ground;
    if (c == ESC) {
        state_ = st::esc;
        return none;
    }
    byte = c;
    return plain;
}

ttyseq::kind ttyseq::start_csi()
{
    state_ = st::csi;
    ok = true;
    prefix = inter = final = 0;
    nparams = 0;
    params.fill(0);
    return none;
}

ttyseq::kind ttyseq::feed(unsigned char c)
{
    switch (state_) {
    case st::ground: return ground(c);
    case st::esc:
        if (c == '[')
            return start_csi();
        if (c == '_' || c == 'P' || c == ']' || c == '^' || c == 'X') {
            state_ = st::str;
            is_apc_ = c == '_';
            ok = true;
            text.clear();
            return none;
        }
        if (c == 'O') {
            state_ = st::ss3;
            return none;
        }
        if (c >= 0x20 && c <= 0x2f) {
            state_ = st::esc_inter;
            return none;
        }
        if (c >= 0x30 && c <= 0x7e) {
            state_ = st::ground;
            return other;
        }
        if (c == ESC)  // the first ESC stood alone
            return other;
        return ground(c);
    case st::esc_inter:
        if (c >= 0x20 && c <= 0x2f)
            return none;
        if (c >= 0x30 && c <= 0x7e) {
            state_ = st::ground;
            return other;
        }
        return ground(c);
    case st::ss3:
        if (c >= 0x20 && c <= 0x7e) {
            state_ = st::ground;
            return other;
        }
        return ground(c);
    case st::csi:
        if (c >= '0' && c <= '9') {
            if (inter)
                ok = false;
            if (nparams == 0)
                nparams = 1;
            int32_t& p = params[nparams - 1];
            p = p * 10 + (c - '0');
            if (p > max_param) {
                ok = false;
                p = max_param;
            }
            return none;
        }
        if (c == ';') {
            if (inter)
                ok = false;
            if (nparams == 0)
                nparams = 1;
            if (nparams == max_params)
                ok = false;
            else
                params[nparams++] = 0;
            return none;
        }
        if (c == ':') {  // sub-parameters: in no reply read here
            ok = false;
            return none;
        }
        if (c >= '<' && c <= '?') {
            if (nparams == 0 && prefix == 0 && inter == 0)
                prefix = static_cast<char>(c);
            else
                ok = false;
            return none;
        }
        if (c >= 0x20 && c <= 0x2f) {
            if (inter)
                ok = false;
            inter = static_cast<char>(c);
            return none;
        }
        if (c >= 0x40 && c <= 0x7e) {
            final = static_cast<char>(c);
            state_ = st::ground;
            if (final == 'M' && prefix == 0 && nparams == 0 && inter == 0) {
                state_ = st::x10;
                nraw_ = 0;
                return none;
            }
            return csi;
        }
        if (c == ESC) {
            state_ = st::esc;
            return none;
        }
        return ground(c);
    case st::x10:
        raw[static_cast<size_t>(nraw_++)] = c;
        if (nraw_ < 3)
            return none;
        state_ = st::ground;
        return x10;
    case st::str:
        if (c == ESC) {
            state_ = st::str_esc;
            return none;
        }
        if (c == BEL) {
            state_ = st::ground;
            return is_apc_ ? apc : other;
        }
        if (c == CAN || c == SUB) {  // the string is cancelled
            state_ = st::ground;
            return none;
        }
        if (is_apc_) {
            if (text.size() < max_text)
                text += static_cast<char>(c);
            else
                ok = false;
        }
        return none;
    case st::str_esc:
        if (c == '\\') {
            state_ = st::ground;
            return is_apc_ ? apc : other;
        }
        // The string broke off: the ESC starts a sequence of its own.
        state_ = st::esc;
        return feed(c);
    }
    return none;
}

tty_mode::tty_mode(int fd, bool raw_input) : fd_(fd)
{
    if (tcgetattr(fd, &saved_) != 0)
        return;
    termios t = saved_;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    if (raw_input) {
        t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    }
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    int r;
    while ((r = tcsetattr(fd, TCSANOW, &t)) != 0 && errno == EINTR) {
    }
    active_ = r == 0;
}

void tty_mode::restore()
{
    if (!active_)
        return;
    while (tcsetattr(fd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
    }
    active_ = false;
}

bool tty_mode::ends_input(unsigned char c) const
{
    if (!active_ || !(saved_.c_lflag & ICANON) || saved_.c_cc[VEOF] == _POSIX_VDISABLE)
        return false;
    return c == saved_.c_cc[VEOF] || c == 0;
}

namespace {

constexpr int caught[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(caught)];
bool installed[std::size(caught)];
int sig_in_fd = -1, sig_out_fd = -1;
bool sig_restore_mode = false;
termios sig_saved;
std::string_view sig_off;

void on_signal(int sig)
{
    if (!sig_off.empty()) {
        const ssize_t unused = write(sig_out_fd, sig_off.data(), sig_off.size());
        (void)unused;
    }
    if (sig_restore_mode)
        tcsetattr(sig_in_fd, TCSANOW, &sig_saved);
    for (size_t k = 0; k < std::size(caught); ++k)
        if (installed[k])
            sigaction(caught[k], &previous[k], nullptr);
    raise(sig);
}

}  // namespace

signal_guard::signal_guard(int in_fd, int out_fd, const tty_mode& mode, std::string_view off)
{
    sig_in_fd = in_fd;
    sig_out_fd = out_fd;
    sig_restore_mode = mode.active();
    sig_saved = mode.saved();
    sig_off = off;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (size_t k = 0; k < std::size(caught); ++k) {
        installed[k] = false;
        if (sigaction(caught[k], nullptr, &previous[k]) == 0 && previous[k].sa_handler == SIG_DFL &&
            !(previous[k].sa_flags & SA_SIGINFO))
            installed[k] = sigaction(caught[k], &sa, nullptr) == 0;
    }
}

signal_guard::~signal_guard()
{
    for (size_t k = 0; k < std::size(caught); ++k)
        if (installed[k])
            sigaction(caught[k], &previous[k], nullptr);
}

long long steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool write_all(int fd, std::string_view s, long long deadline_ms)
{
    while (!s.empty()) {
        const ssize_t n = write(fd, s.data(), s.size());
        if (n > 0) {
            s.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            long long left = -1;
            if (deadline_ms >= 0 && (left = deadline_ms - steady_ms()) <= 0)
                return false;
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(left));
            continue;
        }
        return false;
    }
    return true;
}
