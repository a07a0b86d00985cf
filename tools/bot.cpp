// bot: the bottle utility that ibconv runs after a conversion. With -n it
// prints the one-line summary of each bottle named. It only reads them.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "about.h"
#include "date.h"
#include "zaruri.h"

namespace {

const char usage[] = "usage: bot -n bottle ...\n";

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
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("bot", usage);
    case lone::version: return show_version("bot");
    case lone::none: break;
    }
    if (argc < 3 || strcmp(argv[1], "-n") != 0) {
        fputs(usage, stdout);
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
