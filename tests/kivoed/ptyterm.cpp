#include "ptyterm.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string printable(std::string_view s)
{
    std::string r;
    for (unsigned char c : s) {
        if (c == '\n')
            r += "\\n\n";
        else if (c >= 0x20 && c < 0x7f)
            r += static_cast<char>(c);
        else {
            char b[8];
            snprintf(b, sizeof b, "<%02X>", c);
            r += b;
        }
    }
    return r;
}

}  // namespace

std::string crosshair_report(int x, int y, char key)
{
    const int vx = x / 4, vy = y / 4;
    std::string r(1, key);
    r += static_cast<char>(0x20 | ((vx >> 5) & 31));
    r += static_cast<char>(0x20 | (vx & 31));
    r += static_cast<char>(0x20 | ((vy >> 5) & 31));
    r += static_cast<char>(0x20 | (vy & 31));
    r += '\r';
    return r;
}

ptyterm::ptyterm(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 long long file_size_limit)
{
    start(program, args, cwd, file_size_limit);
}

ptyterm::ptyterm(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const termanswers& answers)
    : answers_(answers)
{
    start(program, args, cwd, -1);
}

void ptyterm::start(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                    long long file_size_limit)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error(std::string("pty: ") + strerror(errno));
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname_r failed");
    const int slave = open(name, O_RDWR | O_NOCTTY);
    if (slave < 0)
        throw std::runtime_error(std::string("open ") + name + ": " + strerror(errno));

    // Canonical input as on a real tty; no echo of what the test types, no
    // newline translation of what the program writes.
    termios t{};
    tcgetattr(slave, &t);
    t.c_lflag |= ICANON | ISIG;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    t.c_iflag |= ICRNL;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave, TCSANOW, &t);
    if (answers_) {
        const winsize ws{static_cast<unsigned short>(answers_->rows), static_cast<unsigned short>(answers_->cols),
                         static_cast<unsigned short>(answers_->tty_w), static_cast<unsigned short>(answers_->tty_h)};
        ioctl(slave, TIOCSWINSZ, &ws);
    }

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error(std::string("fork: ") + strerror(errno));
    if (pid_ == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2)
            close(slave);
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        if (file_size_limit >= 0) {
            const rlimit lim{static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &lim);
            signal(SIGXFSZ, SIG_IGN);
        }
        // The plain terminal is a Tek 4014; one with answers is what they say.
        const auto put_env = [](const char* var, const std::string& v) {
            if (v.empty())
                unsetenv(var);
            else
                setenv(var, v.c_str(), 1);
        };
        if (answers_) {
            put_env("KIVODEV", answers_->kivodev);
            put_env("TERM", answers_->term);
        } else {
            setenv("KIVODEV", "tek4014", 1);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(slave);
}

ptyterm::~ptyterm()
{
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        close(master_);
}

bool ptyterm::fill(long long deadline_ms)
{
    if (closed_)
        return false;
    const long long left = deadline_ms - now_ms();
    pollfd p{master_, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left > 0 ? left : 0));
    if (r <= 0)
        return true;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
        out_.append(buf, static_cast<size_t>(n));
        watch();
    } else if (n == 0 || errno != EINTR)
        closed_ = true;  // EIO: every slave descriptor is closed
    return !closed_;
}

void ptyterm::watch()
{
    const std::string_view s = out_;
    size_t k = watched_;
    for (;;) {
        k = s.find('\x1b', k);
        if (k == std::string_view::npos) {
            watched_ = s.size();
            return;
        }
        if (k + 1 == s.size()) {
            watched_ = k;
            return;
        }
        const char c = s[k + 1];
        if (c == '[') {
            // Parameter bytes, intermediate bytes, the final byte.
            size_t j = k + 2;
            while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3f)
                ++j;
            const std::string_view param = s.substr(k + 2, j - k - 2);
            const size_t i = j;
            while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2f)
                ++j;
            if (j == s.size()) {
                watched_ = k;
                return;
            }
            if (s[j] < 0x40 || s[j] > 0x7e) {  // no control sequence
                ++k;
                continue;
            }
            char prefix = 0;
            std::vector<int> params;
            size_t from = 0;
            if (!param.empty() && param[0] >= '<') {
                prefix = param[0];
                from = 1;
            }
            if (from < param.size()) {
                params.push_back(0);
                for (const char d : param.substr(from)) {
                    if (d == ';')
                        params.push_back(0);
                    else if (d >= '0' && d <= '9')
                        params.back() = params.back() * 10 + (d - '0');
                }
            }
            control(prefix, params, s.substr(i, j - i), s[j], j + 1);
            k = j + 1;
        } else if (c == '_' || c == 'P' || c == ']') {
            // A string, ended by ST, an OSC also by BEL.
            // A long string (an image) comes in many reads: each search
            // goes on where the last one stopped.
            const size_t from = std::max(k + 2, string_seen_);
            const size_t st = s.find("\x1b\\", from);
            const size_t bel = c == ']' ? s.find('\x07', from) : std::string_view::npos;
            const size_t end = std::min(st, bel);
            if (end == std::string_view::npos) {
                if (s.size() - k < (1u << 20)) {
                    watched_ = k;
                    string_seen_ = s.size() - 1;
                    return;
                }
                ++k;  // no string after all
                string_seen_ = 0;
                continue;
            }
            string_seen_ = 0;
            if (c == '_')
                apc(s.substr(k + 2, end - k - 2));
            k = end + (end == st ? 2 : 1);
        } else {
            k += 2;  // Tek commands and other escapes
        }
    }
}

void ptyterm::control(char prefix, const std::vector<int>& params, std::string_view inter, char final, size_t end)
{
    const auto p = [&](size_t i) { return i < params.size() ? params[i] : 0; };
    const bool pixel_mouse = answers_ && answers_->pixel_mouse;
    if (prefix == '?' && inter.empty() && (final == 'h' || final == 'l')) {
        const auto tracking = [&] { return mode(1000) || mode(1002) || mode(1003); };
        const bool was = tracking();
        for (const int n : params) {
            if (n == 1016 && !pixel_mouse)
                continue;
            if (final == 'h')
                modes_.insert(n);
            else
                modes_.erase(n);
        }
        if (!was && tracking()) {
            armed_ = true;
            armed_at_ = end;
        }
        if (!tracking())
            armed_ = false;
        return;
    }
    if (!answers_ || answers_->silent)
        return;
    const termanswers& a = *answers_;
    char b[64];
    if (final == 'c' && inter.empty() && p(0) == 0 && (prefix == 0 || prefix == '>')) {
        if (prefix == '>')
            type(a.xterm ? "\x1b[>41;379;0c" : "\x1b[>1;10;0c");
        else
            type(a.sixel ? "\x1b[?64;1;2;4;6;9;15;18;21;22c" : "\x1b[?64;1;2;6;9;15;18;21;22c");
    } else if (prefix == '?' && inter.empty() && final == 'S' && p(0) == 2 && p(1) == 1) {
        if (a.sixel_w > 0) {
            snprintf(b, sizeof b, "\x1b[?2;0;%d;%dS", a.sixel_w, a.sixel_h);
            type(b);
        }
    } else if (prefix == 0 && inter.empty() && final == 't' && params.size() == 1 && p(0) == 14) {
        if (a.window_w > 0) {
            snprintf(b, sizeof b, "\x1b[4;%d;%dt", a.window_h, a.window_w);
            type(b);
        }
    } else if (prefix == '?' && inter == "$" && final == 'p' && params.size() == 1) {
        // DECRQM: 1 set, 2 reset, 0 a mode this terminal does not have.
        const int n = p(0);
        const bool known = n == 1000 || n == 1002 || n == 1003 || n == 1006 || (n == 1016 && pixel_mouse);
        snprintf(b, sizeof b, "\x1b[?%d;%d$y", n, known ? (mode(n) ? 1 : 2) : 0);
        type(b);
    }
}

void ptyterm::apc(std::string_view text)
{
    // A kitty graphics query: G, key=value pairs with a=q, ;, the payload.
    if (!answers_ || !answers_->kitty || text.empty() || text[0] != 'G')
        return;
    const std::string keys = "," + std::string(text.substr(1, text.find(';') - 1)) + ",";
    if (keys.find(",a=q,") == std::string::npos)
        return;
    const size_t i = keys.find(",i=");
    if (i == std::string::npos)
        return;
    const std::string id = keys.substr(i + 3, keys.find(',', i + 3) - i - 3);
    type("\x1b_Gi=" + id + ";OK\x1b\\");
}

testing::AssertionResult ptyterm::mouse_armed(int px, int py)
{
    const long long deadline = now_ms() + timeout_ms;
    while (!armed_) {
        if (now_ms() >= deadline || !fill(deadline)) {
            fill(now_ms());
            return testing::AssertionFailure()
                   << (closed_ ? "program ended" : "timed out") << " waiting for mouse tracking, for the pointer at "
                   << px << ", " << py << "; output after the read position:\n"
                   << tail();
        }
    }
    armed_ = false;
    pos_ = std::max(pos_, armed_at_);
    if (!mode(1006) && !mode(1016))
        return testing::AssertionFailure() << "mouse tracking without SGR reports (mode 1006 or 1016)";
    return testing::AssertionSuccess();
}

std::string ptyterm::mouse_report(int b, int px, int py, char final) const
{
    const termanswers a = answers_.value_or(termanswers{});
    const int x = mode(1016) ? px + 1 : px / a.cell_w + 1;
    const int y = mode(1016) ? py + 1 : py / a.cell_h + 1;
    return "\x1b[<" + std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y) + final;
}

testing::AssertionResult ptyterm::click(int px, int py, int button)
{
    testing::AssertionResult r = mouse_armed(px, py);
    if (r)
        type(mouse_report(button, px, py, 'M') + mouse_report(button, px, py, 'm'));
    return r;
}

testing::AssertionResult ptyterm::key_at(int px, int py, char key)
{
    testing::AssertionResult r = mouse_armed(px, py);
    if (r)
        type(mouse_report(35, px, py, 'M') + key);  // 32 motion + 3 no button
    return r;
}

std::string ptyterm::tail() const
{
    const size_t from = out_.size() > 1500 ? out_.size() - 1500 : 0;
    return printable(std::string_view(out_).substr(std::max(from, std::min(pos_, out_.size()))));
}

testing::AssertionResult ptyterm::expect(std::string_view text, std::string* skipped)
{
    const long long deadline = now_ms() + timeout_ms;
    for (;;) {
        const size_t at = out_.find(text, pos_);
        if (at != std::string::npos) {
            if (skipped)
                *skipped = out_.substr(pos_, at - pos_);
            pos_ = at + text.size();
            return testing::AssertionSuccess();
        }
        if (now_ms() >= deadline || !fill(deadline)) {
            // What the program wrote last, for the failure message.
            fill(now_ms());
            return testing::AssertionFailure() << (closed_ ? "program ended" : "timed out") << " waiting for \""
                                               << printable(text) << "\"; output after the read position:\n"
                                               << tail();
        }
    }
}

testing::AssertionResult ptyterm::pick(int x, int y, char key)
{
    testing::AssertionResult r = expect("\x1d\x1b\x1a");
    if (!r)
        return r << "\n(while waiting for the crosshair request for " << x << ", " << y << ")";
    type(crosshair_report(x, y, key));
    return r;
}

void ptyterm::type(std::string_view s)
{
    while (!s.empty()) {
        const ssize_t n = write(master_, s.data(), s.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        s.remove_prefix(static_cast<size_t>(n));
    }
}

void ptyterm::line(std::string_view s)
{
    type(s);
    type("\r");
}

void ptyterm::end_input()
{
    termios t{};
    tcgetattr(master_, &t);
    type(std::string(1, static_cast<char>(t.c_cc[VEOF] ? t.c_cc[VEOF] : 4)));
}

void ptyterm::kill_with(int sig) const
{
    if (pid_ > 0 && status_ < 0)
        kill(pid_, sig);
}

termios ptyterm::settings() const
{
    termios t{};
    tcgetattr(master_, &t);  // the master side reads the line's settings
    return t;
}

int ptyterm::wait_exit()
{
    if (status_ >= 0)
        return status_;
    const long long deadline = now_ms() + timeout_ms;
    while (now_ms() < deadline && fill(deadline)) {
    }
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
        if (now_ms() >= deadline)
            return -1;
        usleep(10000);
    }
    // Whatever is still buffered in the terminal.
    while (fill(now_ms())) {
    }
    return status_;
}
