// peak PROGRAM [ARG ...]: runs the program and then writes "peak N KB" on
// standard error, N its peak resident memory as the kernel counts it. A
// child forked from a large process starts with that process's count, so
// a test measures a program through this small one.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs("usage: peak PROGRAM [ARG ...]\n", stderr);
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0)
        return 126;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid)
        return 126;
    fprintf(stderr, "peak %ld KB\n", ru.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
