// bot: the bottle utility that ibconv runs after a conversion. With -n it
// prints the one-line summary of each bottle named. It only reads them.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "date.h"
#include "zaruri.h"

namespace {

// Flushes and closes standard output; a write that failed on the way (a
// full disk, a closed pipe) makes the run fail.
int finish_output(int status)
{
    bool bad = ferror(stdout) != 0;
    errno = 0;
    if (fflush(stdout) != 0)
        bad = true;
    int err = errno;
    if (fclose(stdout) != 0) {
        bad = true;
        if (!err)
            err = errno;
    }
    if (!bad)
        return status;
    if (err)
        fprintf(stderr, "bot: can't write standard output: %s\n", strerror(err));
    else
        fprintf(stderr, "bot: can't write standard output\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || strcmp(argv[1], "-n") != 0) {
        printf("usage: bot -n bottle ...\n");
        return finish_output(1);
    }
    dtoa_fmt = 1;
    int status = 0;
    for (int i = 2; i < argc; i++) {
        bhandle* h = bopen_read(argv[i]);
        if (!h) {
            status = 1;
            continue;
        }
        printf("%s:", argv[i]);
        bshow(h);
        bclose(h);
    }
    return finish_output(status);
}
