// bot: the bottle utility that ibconv runs after a conversion. With -n it
// prints the one-line summary of each bottle named.
#include <cstdio>
#include <cstring>

#include "date.h"
#include "zaruri.h"

int main(int argc, char** argv)
{
    if (argc < 3 || strcmp(argv[1], "-n") != 0) {
        printf("usage: bot -n bottle ...\n");
        return 1;
    }
    dtoa_fmt = 1;
    int status = 0;
    for (int i = 2; i < argc; i++) {
        bhandle* h = bopen(argv[i]);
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
