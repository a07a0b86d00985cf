// A pseudo-terminal whose master side a test drives as the terminal: it
// reads what the code under test writes to the slave and answers.
#pragma once

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

inline long long ms_now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct ptypeer {
    int master = -1, slave = -1;
    std::string seen;  // what the slave side wrote so far

    ptypeer()
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error(std::string("openpty: ") + strerror(errno));
    }
    ~ptypeer()
    {
        hang_up();
        close(slave);
    }
    ptypeer(const ptypeer&) = delete;
    ptypeer& operator=(const ptypeer&) = delete;

    void hang_up()
    {
        if (master >= 0)
            close(master);
        master = -1;
    }
    // Reads until `text` appears at or after `from` in what was seen, for
    // at most `ms`; false at the deadline, or when stop() turns true.
    template <typename Stop>
    bool wait_for(std::string_view text, size_t from, int ms, Stop stop)
    {
        const long long deadline = ms_now() + ms;
        while (seen.find(text, from) == std::string::npos) {
            const long long left = deadline - ms_now();
            if (left <= 0 || stop())
                return false;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(std::min(left, 20LL))) <= 0)
                continue;
            char buf[512];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                return false;
            seen.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    bool wait_for(std::string_view text, size_t from = 0, int ms = 5000)
    {
        return wait_for(text, from, ms, [] { return false; });
    }
    // Sends s whole, or one byte at a time, each after the one before was
    // read from the slave.
    void send(std::string_view s, bool bytewise = false)
    {
        if (!bytewise) {
            (void)!write(master, s.data(), s.size());
            return;
        }
        for (char c : s) {
            (void)!write(master, &c, 1);
            const long long deadline = ms_now() + 2000;
            int queued = 1;
            while (ioctl(slave, FIONREAD, &queued) == 0 && queued > 0 && ms_now() < deadline)
                usleep(200);
        }
    }
};

// The settings of a terminal that the code under test must give back.
inline bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
