// The package's fatal error.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "mapwerk.h"

void mwerr_(int32_t*, const char* routine, const char* fmt, ...)
{
    mw_close();
    fprintf(stderr, "Mapwerk error in %s: ", routine);
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    fprintf(stderr, "\n");
    exit(1);
}
