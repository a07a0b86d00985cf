// The fix-it interpreter.
#include "fixit.h"

#include <cstdio>
#include <cstdlib>

void xhfixit(const char*, const char*, const char* line)
{
    printf("xhfixit: not yet: %s\n", line);
}
