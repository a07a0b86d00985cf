#include "runcmd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "privdir.h"

extern char** environ;

namespace {

struct fds {
    std::vector<int> list;
    ~fds()
    {
        for (int fd : list)
            close(fd);
    }
};

// The terminal whose foreground tremo holds, among standard input, output
// and error; -1 when there is none.
int held_terminal()
{
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (isatty(fd) && tcgetpgrp(fd) == getpgrp())
            return fd;
    return -1;
}

// Gives the terminal's foreground to a process group. SIGTTOU is held off,
// since tremo may ask it from the background.
void give_terminal(int fd, pid_t group)
{
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    tcsetpgrp(fd, group);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The program stopped: by the terminal's suspend key, or on using the
// terminal without holding it. tremo stops alike, so that the shell that
// started it takes over; when tremo goes on, so does the program, with the
// terminal if tremo holds it again. Returns that terminal.
int follow_stop(pid_t pid, int sig, int terminal)
{
    if (terminal >= 0)
        give_terminal(terminal, getpgrp());
    raise(sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU ? sig : SIGSTOP);
    terminal = held_terminal();
    if (terminal >= 0) {
        give_terminal(terminal, pid);
    } else if (sig == SIGTTIN || sig == SIGTTOU) {
        // It will stop again; this keeps that from spinning when nothing
        // stops tremo (a process group with no shell above it).
        const timespec pause{0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    set_running_child(pid, terminal);
    kill(-pid, SIGCONT);
    return terminal;
}

// Waits until the program has ended, following its stops, and leaves it
// unreaped, so that its number is not taken by another process while an
// ending signal may still be passed to its group.
int wait_for_end(pid_t pid, int terminal)
{
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOWAIT) < 0) {
            if (errno == EINTR)
                continue;
            return terminal;
        }
        if (info.si_code != CLD_STOPPED)
            return terminal;
        siginfo_t taken{};
        waitid(P_PID, static_cast<id_t>(pid), &taken, WSTOPPED);
        terminal = follow_stop(pid, info.si_status, terminal);
    }
}

}  // namespace

bool run_command(const cmdline& c)
{
    fflush(stdout);
    const char* prog = c.words.at(0).c_str();
    fds files;
    for (const output_file& o : c.outputs) {
        const int fd = open(o.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (o.append ? O_APPEND : O_TRUNC), 0666);
        if (fd < 0) {
            fprintf(stderr, "tremo: cannot open %s for writing: %s\n", o.path.c_str(), strerror(errno));
            return false;
        }
        files.list.push_back(fd);
    }

    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    if (!files.list.empty())
        posix_spawn_file_actions_adddup2(&acts, files.list.back(), 1);

    // The ending signals wait until the child is known, so that they reach
    // it too; the child starts with the mask tremo had, in a process group
    // of its own, which also takes in whatever it starts. While it runs it
    // has the terminal's foreground, if tremo had it, as a shell gives it
    // to a job: the keys that signal go to it, and it may use the terminal.
    sigset_t ending, old;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &old);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigmask(&attr, &old);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& w : c.words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, prog, &acts, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&acts);
    int terminal = -1;
    if (err == 0) {
        terminal = held_terminal();
        if (terminal >= 0) {
            give_terminal(terminal, pid);
            // Had it used the terminal before it was given, it stopped.
            kill(-pid, SIGCONT);
        }
        set_running_child(pid, terminal);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (err != 0) {
        fprintf(stderr, "tremo: cannot start %s: %s\n", prog, strerror(err));
        return false;
    }

    terminal = wait_for_end(pid, terminal);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    set_running_child(0, -1);
    if (terminal >= 0)
        give_terminal(terminal, getpgrp());
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFEXITED(status)) {
        fprintf(stderr, "tremo: %s ended with status %d\n", prog, WEXITSTATUS(status));
    } else {
        fprintf(stderr, "tremo: %s ended by signal %d\n", prog, WTERMSIG(status));
        // The interrupt key reached only the program, which held the
        // terminal: it was meant for tremo too.
        if (terminal >= 0 && WTERMSIG(status) == SIGINT)
            raise(SIGINT);
    }
    return false;
}
