// The show of the keywords show and s: a bottle's summary line, or the
// system's description of any other file.
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include "input.h"
#include "plot.h"

extern char** environ;

namespace {

// Runs the file-type utility on the name as its one argument, without a
// shell, and waits for it. A failure to run it is ignored.
void describe(const char* name)
{
    fflush(stdout);
    char prog[] = "file";
    char* argv[] = {prog, const_cast<char*>(name), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0)
        return;
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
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
    } else {
        describe(run.file);
    }
}
