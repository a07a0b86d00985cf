#include "termquery.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ttyin.h"

namespace {

// The kitty graphics query (a 1x1 RGB image sent directly, only asked
// about), XTSMGRAPHICS read of the sixel geometry, the window size in
// pixels, secondary and then primary device attributes.
constexpr std::string_view queries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[?2;1;0S"
    "\x1b[14t"
    "\x1b[>c"
    "\x1b[c";

// An APC string that answers the kitty query: G, then comma-separated
// key=value pairs with i=31 among them, then ; and the message.
void kitty_answer(const std::string& s, termcaps& caps)
{
    if (s.empty() || s[0] != 'G')
        return;
    const size_t semi = s.find(';');
    if (semi == std::string::npos)
        return;
    const std::string_view keys = std::string_view(s).substr(1, semi - 1);
    bool ours = false;
    size_t from = 0;
    for (;;) {
        const size_t comma = std::min(keys.find(',', from), keys.size());
        const std::string_view kv = keys.substr(from, comma - from);
        const size_t eq = kv.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == kv.size())
            return;
        if (kv == "i=31")
            ours = true;
        if (comma == keys.size())
            break;
        from = comma + 1;
    }
    if (!ours)
        return;
    caps.answered = true;
    caps.kitty = s.compare(semi + 1, std::string::npos, "OK") == 0;
}

// Takes a control sequence from the terminal; true when it is the answer
// to the primary device attributes.
bool csi_answer(const ttyseq& q, termcaps& caps)
{
    if (!q.ok || q.inter)
        return false;
    const auto& p = q.params;
    if (q.prefix == '?' && q.final == 'c' && q.nparams >= 1) {
        for (int k = 0; k < q.nparams; ++k)
            caps.sixel = caps.sixel || p[static_cast<size_t>(k)] == 4;
        caps.answered = true;
        return true;
    }
    if (q.prefix == '>' && q.final == 'c' && q.nparams >= 1) {
        caps.xterm = p[0] == 41;
        caps.answered = true;
    } else if (q.prefix == '?' && q.final == 'S' && q.nparams >= 2 && p[0] == 2) {
        // Status 0 comes with the size; any other is an answer without one.
        if (p[1] != 0)
            caps.answered = true;
        else if (q.nparams == 4 && p[2] > 0 && p[3] > 0) {
            caps.sixel_max_w = p[2];
            caps.sixel_max_h = p[3];
            caps.answered = true;
        }
    } else if (q.prefix == 0 && q.final == 't' && q.nparams == 3 && p[0] == 4) {
        if (caps.win_w == 0 && p[1] > 0 && p[2] > 0) {
            caps.win_h = p[1];
            caps.win_w = p[2];
        }
        caps.answered = true;
    }
    return false;
}

// Keeps fd non-blocking while in scope, so that no write to a stopped
// terminal outlasts the deadline.
class nonblocking {
public:
    explicit nonblocking(int fd) : fd_(fd), flags_(fcntl(fd, F_GETFL))
    {
        if (flags_ >= 0 && !(flags_ & O_NONBLOCK))
            fcntl(fd, F_SETFL, flags_ | O_NONBLOCK);
    }
    ~nonblocking()
    {
        if (flags_ >= 0 && !(flags_ & O_NONBLOCK))
            fcntl(fd_, F_SETFL, flags_);
    }
    nonblocking(const nonblocking&) = delete;
    nonblocking& operator=(const nonblocking&) = delete;

private:
    int fd_;
    int flags_;
};

}  // namespace

termcaps query_terminal(int fd, int timeout_ms)
{
    const long long deadline = steady_ms() + timeout_ms;
    termcaps caps;
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0) {
        caps.cols = ws.ws_col;
        caps.rows = ws.ws_row;
        if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
            caps.win_w = ws.ws_xpixel;
            caps.win_h = ws.ws_ypixel;
        }
    }
    if (timeout_ms <= 0)
        return caps;
    tty_mode mode(fd, true);
    if (!mode.active())
        return caps;
    nonblocking nb(fd);
    if (!write_all(fd, queries, deadline))
        return caps;

    ttyseq seq;
    char buf[512];
    for (;;) {
        const long long left = deadline - steady_ms();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        for (ssize_t k = 0; k < n; ++k) {
            const ttyseq::kind kind = seq.feed(static_cast<unsigned char>(buf[k]));
            if (kind == ttyseq::apc && seq.ok)
                kitty_answer(seq.text, caps);
            else if (kind == ttyseq::csi && csi_answer(seq, caps))
                return caps;
        }
    }
    return caps;
}

int open_tty() { return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }
