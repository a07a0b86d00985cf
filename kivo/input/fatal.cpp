// The input layer's fatal exit.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "input.h"

namespace {

void plain_exit(const char* fmt, va_list ap)
{
    vprintf(fmt, ap);
    printf("\n");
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
