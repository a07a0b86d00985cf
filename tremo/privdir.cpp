#include "privdir.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include "fatal.h"
#include "tempnames.h"

namespace {

// Set before the handlers may use them, read only by them.
std::string dir;
std::array<std::string, 7> files;  // rt0..rt2, their reduced files, rts
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t child = 0;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

void unlink_known()
{
    for (const std::string& f : files)
        unlink(f.c_str());
}

// Only calls that are safe in a signal handler.
void on_ending_signal(int sig)
{
    if (child > 0)
        kill(static_cast<pid_t>(child), sig);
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
        files[2 * i] = selected_file(dir, i, p);
        files[2 * i + 1] = reduced_file(dir, i, p);
    }
    files[6] = station_file(dir, p);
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

void set_running_child(pid_t pid) { child = static_cast<sig_atomic_t>(pid); }
