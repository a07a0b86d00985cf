// pbdecode: decodes one pseudo-binary sample word: four printable characters
// of six bits each, forming a signed 24-bit number.
#include <cstdio>
#include <cstring>

#include "about.h"

namespace {
const char usage[] = "usage: pbdecode text   (text of four characters or more)\n";
}

int main(int argc, char** argv)
{
    check_output_at_exit("pbdecode");
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("pbdecode", usage);
    case lone::version: return show_version("pbdecode");
    case lone::none: break;
    }
    if (argc != 2 || strlen(argv[1]) < 4) {
        fputs(usage, stderr);
        return 1;
    }
    const auto* c = reinterpret_cast<const unsigned char*>(argv[1]);
    long value = 0;
    for (int i = 0; i < 4; i++)
        value = value << 6 | (c[i] & 63);
    if (c[0] & 32)
        value -= 1L << 24;
    printf("%s\n", argv[1]);
    printf("%ld\n", value);
    return 0;
}
