// The value cache: every value fetched in the first pass of a plot run, so
// that later passes need not read the input again (and standard input can
// be read more than once).
#include "input.h"

float cache[max_cache];
int32_t cindex, chigh, cfail, usecache;

void ini_cache()
{
    usecache = 0;
    chigh = 0;
    cindex = 0;
    cfail = 0;
}

// Later passes read the cache, unless the first pass overflowed it.
void rew_cache()
{
    usecache = cfail ? 0 : 1;
    chigh = cindex;
    cindex = 0;
}

void putcache(float v)
{
    if (cindex >= max_cache) {
        cfail = 1;
        return;
    }
    cache[cindex++] = v;
}

void putcache_n(const float* v, int32_t n)
{
    const int32_t room = max_cache - cindex;
    const int32_t m = n < room ? n : room;
    for (int32_t k = 0; k < m; k++)
        cache[cindex + k] = v[k];
    cindex += m;
    if (m < n)
        cfail = 1;
}

int32_t getcache(float* v)
{
    if (cindex >= chigh)
        return 0;
    *v = cache[cindex++];
    return 1;
}
