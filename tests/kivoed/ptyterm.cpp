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
    if (n > 0)
        out_.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
        closed_ = true;  // EIO: every slave descriptor is closed
    return !closed_;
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
