#include "about.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#ifndef KIVO_VERSION
#error "KIVO_VERSION must be defined by the build"
#endif

const char toolkit_version[] = KIVO_VERSION;

namespace {

// The program the check at exit speaks for; null until it is set.
const char* checked_program;
// Whether a failure of standard output has been reported.
bool reported;

void close_output()
{
    errno = 0;
    bool bad = ferror(stdout) != 0;
    if (fflush(stdout) != 0)
        bad = true;
    int err = errno;
    // A standard output that was never open fails to close, which matters
    // only when something was to be written to it.
    if (fclose(stdout) != 0 && (bad || errno != EBADF)) {
        bad = true;
        if (!err)
            err = errno;
    }
    if (!bad || reported)
        return;
    output_failed(checked_program, err);
    // exit is running: the status can only be set by ending here, after the
    // other streams are written out as exit would.
    fflush(nullptr);
    _exit(1);
}

}  // namespace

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
    return output_failed(program, errno);
}

int output_failed(const char* program, int err)
{
    if (!reported && err)
        fprintf(stderr, "%s: can't write standard output: %s\n", program, strerror(err));
    else if (!reported)
        fprintf(stderr, "%s: can't write standard output\n", program);
    reported = true;
    return 1;
}

void output_reported() { reported = true; }

void check_output_at_exit(const char* program)
{
    if (checked_program)
        return;
    checked_program = program;
    atexit(close_output);
}
