// The show of the keywords show and s: a bottle's summary line, or the
// system's description of any other file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include "input.h"
#include "plot.h"

extern char** environ;

namespace {

// Runs the file-type utility on the name, without a shell, and waits for
// it. The name follows "--", so that one beginning with '-' is never taken
// as an option. With `in` not -1, that descriptor is the utility's standard
// input (the copy of standard input that stands in for it). A failure to
// run the utility is ignored; one that ran but failed (as on a write error
// of its own) ends the program with status 1.
void describe(const char* name, int in)
{
    check_stdout();
    char prog[] = "file";
    char dashes[] = "--";
    char* argv[] = {prog, dashes, const_cast<char*>(name), nullptr};
    posix_spawn_file_actions_t fa;
    if (posix_spawn_file_actions_init(&fa) != 0)
        return;
    pid_t pid;
    const bool spawned = (in < 0 || posix_spawn_file_actions_adddup2(&fa, in, 0) == 0) &&
                         posix_spawnp(&pid, prog, &fa, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    if (!spawned)
        return;
    int status = 0;
    pid_t w;
    while ((w = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (w == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        fprintf(stderr, "kivo: file(1) failed on \"%s\"\n", name);
        exit(1);
    }
}

}  // namespace

void kivo_show()
{
    if (!run.file)
        return;
    if (bopened && bp) {
        printf("%s: ", run.file);
        bshow(bp);
        check_stdout();
    } else {
        describe(run.file, stdin_copy && fp ? fileno(fp) : -1);
    }
}
