// The input layer's fatal exit.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "about.h"
#include "input.h"

namespace {

void plain_exit(const char* fmt, va_list ap)
{
    vfprintf(stderr, fmt, ap);
    fprintf(stderr, "\n");
}

}  // namespace

void (*input_exit)(const char* fmt, va_list ap) = plain_exit;

void ierr(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    input_exit(fmt, ap);
    va_end(ap);
    exit(1);
}

void out_failed(int e) { exit(output_failed("kivo", e)); }

void check_stdout()
{
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout))
        out_failed(errno ? errno : EIO);
}
