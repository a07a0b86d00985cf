#include "child.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An unlinked temporary file, open for reading and writing.
int scratch_file()
{
    char templ[] = "/tmp/kivochild.XXXXXX";
    const int fd = mkstemp(templ);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    unlink(templ);
    return fd;
}

}  // namespace

child_result in_child(const std::function<void()>& body, const std::string& input)
{
    // Standard input comes from an unlinked temporary file: any size, and
    // the child may stop reading at any point. Standard error goes into
    // another, read once the child has ended.
    const int in = scratch_file();
    const int err = scratch_file();
    if (write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size()) || lseek(in, 0, SEEK_SET) != 0)
        throw std::runtime_error("cannot write the child's input");
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");

    fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in, 0);
        dup2(out[1], 1);
        dup2(err, 2);
        close(in);
        close(err);
        close(out[0]);
        close(out[1]);
        body();
        fflush(stdout);
        _exit(0);
    }
    close(in);
    close(out[1]);
    child_result r;
    char buf[65536];
    ssize_t k;
    while ((k = read(out[0], buf, sizeof buf)) != 0) {
        if (k > 0)
            r.out.append(buf, static_cast<size_t>(k));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    lseek(err, 0, SEEK_SET);
    while ((k = read(err, buf, sizeof buf)) > 0)
        r.err.append(buf, static_cast<size_t>(k));
    close(err);
    return r;
}
