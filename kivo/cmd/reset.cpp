// The reset of the run state after every plot cycle, the argument state,
// the process-lifetime settings and the fatal exit.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "kivo.h"
#include "plot.h"

int32_t Argc;
char** Argv;
int32_t Argi;
const char* version = "29 Jan 87";

const char* host;
const char* server;
int32_t bin_out;

void kivo_init()
{
    init_doit();
    fresh_cycle();
    input_exit = kivocmd::verr;
}

void kivocmd::verr(const char* fmt, va_list ap)
{
    if (popened == 1)
        pclosepl();
    vfprintf(stderr, fmt, ap);
    fprintf(stderr, "\n");
    exit(1);
}

void kivocmd::err(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    verr(fmt, ap);
}
