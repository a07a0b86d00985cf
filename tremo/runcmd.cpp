#include "runcmd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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
    // it too; the child starts with the mask tremo had.
    sigset_t ending, old;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &old);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigmask(&attr, &old);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (const std::string& w : c.words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, prog, &acts, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&acts);
    if (err == 0)
        set_running_child(pid);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (err != 0) {
        fprintf(stderr, "tremo: cannot start %s: %s\n", prog, strerror(err));
        return false;
    }

    // Wait without reaping, so that the child's number is not taken by
    // another process while an ending signal may still be passed to it.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    set_running_child(0);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFEXITED(status))
        fprintf(stderr, "tremo: %s ended with status %d\n", prog, WEXITSTATUS(status));
    else
        fprintf(stderr, "tremo: %s ended by signal %d\n", prog, WTERMSIG(status));
    return false;
}
