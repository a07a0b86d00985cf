// bot: the bottle utility that ibconv runs after a conversion. With -n it
// prints the one-line summary of each bottle named. It only reads them.
#include <cstdio>
#include <cstring>

#include "about.h"
#include "date.h"
#include "zaruri.h"

namespace {

const char usage[] = "usage: bot -n bottle ...\n";

}  // namespace

int main(int argc, char** argv)
{
    check_output_at_exit("bot");
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("bot", usage);
    case lone::version: return show_version("bot");
    case lone::none: break;
    }
    if (argc < 3 || strcmp(argv[1], "-n") != 0) {
        fputs(usage, stderr);
        return 1;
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
    return status;
}
