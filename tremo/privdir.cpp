#include "privdir.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fatal.h"
#include "tempnames.h"

namespace {

// Set before the handlers may use them, read only by them.
std::string dir;
std::array<std::string, 13> files;  // rt0..rt2, their reduced, bins and fit files, rts
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t child = 0;
volatile sig_atomic_t child_terminal = -1;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int grace_ms = 5000;

void unlink_known()
{
    for (const std::string& f : files)
        unlink(f.c_str());
}

// The signal goes to the program's whole process group (a stopped one is
// woken to take it); it has a grace time to end before it is killed.
void end_child(int sig)
{
    const auto pid = static_cast<pid_t>(child);
    kill(-pid, sig);
    kill(-pid, SIGCONT);
    const timespec tick{0, 10 * 1000 * 1000};
    for (int ms = 0; ms < grace_ms; ms += 10) {
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        nanosleep(&tick, nullptr);
    }
    kill(-pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Only calls that are safe in a signal handler.
void on_ending_signal(int sig)
{
    if (child > 0)
        end_child(sig);
    if (child_terminal >= 0) {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, nullptr);
        tcsetpgrp(child_terminal, getpgrp());
    }
    if (armed) {
        unlink_known();
        rmdir(dir.c_str());
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void block(bool on)
{
    sigset_t s;
    sigemptyset(&s);
    for (int sig : ending_signals)
        sigaddset(&s, sig);
    sigprocmask(on ? SIG_BLOCK : SIG_UNBLOCK, &s, nullptr);
}

}  // namespace

std::string make_private_dir(const std::string& under, int p)
{
    block(true);
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : ending_signals)
        sigaddset(&sa.sa_mask, sig);
    for (int sig : ending_signals)
        sigaction(sig, &sa, nullptr);

    std::string templ = under + "/tremo.XXXXXX";
    if (!mkdtemp(templ.data())) {
        const int e = errno;
        block(false);
        throw fatal{"Unable to make a temporary directory in " + under + ": " + strerror(e) + "\n"};
    }
    dir = templ;
    for (int i = 0; i < 3; i++) {
        files[4 * i] = selected_file(dir, i, p);
        files[4 * i + 1] = reduced_file(dir, i, p);
        files[4 * i + 2] = bins_file(dir, i, p);
        files[4 * i + 3] = fit_file(dir, i, p);
    }
    files[12] = station_file(dir, p);
    armed = 1;
    block(false);
    return dir;
}

void remove_private_dir()
{
    block(true);
    if (armed) {
        unlink_known();
        // Anything else in it, too.
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                    unlinkat(dirfd(d), e->d_name, 0);
            closedir(d);
        }
        rmdir(dir.c_str());
        armed = 0;
    }
    block(false);
}

void set_running_child(pid_t pid, int terminal)
{
    child = static_cast<sig_atomic_t>(pid);
    child_terminal = terminal;
}
