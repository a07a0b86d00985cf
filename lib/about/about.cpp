#include "about.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef KIVO_VERSION
#error "KIVO_VERSION must be defined by the build"
#endif

const char toolkit_version[] = KIVO_VERSION;

lone lone_word(int argc, char** argv)
{
    if (argc != 2)
        return lone::none;
    if (strcmp(argv[1], "--help") == 0)
        return lone::help;
    if (strcmp(argv[1], "--version") == 0)
        return lone::version;
    return lone::none;
}

int show_version(const char* program, const char* own)
{
    printf("%s (kivo toolkit) %s\n", program, toolkit_version);
    if (own)
        printf("kivo version %s\n", own);
    return end_output(program);
}

int show_usage(const char* program, const char* text)
{
    fputs(text, stdout);
    return end_output(program);
}

int end_output(const char* program)
{
    errno = 0;
    if (fflush(stdout) == 0 && !ferror(stdout))
        return 0;
    fprintf(stderr, "%s: can't write standard output: %s\n", program, strerror(errno ? errno : EIO));
    return 1;
}
