// The value cache: every value fetched in the first pass of a plot run, so
// that later passes need not read the input again (and standard input can
// be read more than once). Standard input's values past the cache go on to
// a temporary file (spool.cpp), so that it can be of any length; other
// inputs past the cache are read again instead.
#include <cerrno>

#include "input.h"

float cache[max_cache];
int32_t cindex, chigh, cfail, usecache;
int32_t cache_once;

namespace {

// The values past the cache: `spilled` written in the first pass, read back
// in order by later passes from `spill_at` on. The file is made at the first
// overflow and kept for the program's later plot runs.
FILE* spill;
int64_t spilled, spill_at;

// Past the cache, standard input is kept unless no later pass follows.
bool keeps_all() { return fp == stdin && !cache_once; }

void spill_n(const float* v, int32_t n)
{
    if (!spill) {
        spill = fdopen(spool_open(), "w+");
        if (!spill)
            spool_failed("open", errno);
    }
    if (fwrite(v, sizeof *v, static_cast<size_t>(n), spill) != static_cast<size_t>(n))
        spool_failed("write", errno);
    spilled += n;
}

}  // namespace

void ini_cache()
{
    usecache = 0;
    chigh = 0;
    cindex = 0;
    cfail = 0;
    spilled = 0;
    spill_at = 0;
    // A new first pass writes from the start (after reads, a stream must be
    // positioned before it is written).
    if (spill && fseeko(spill, 0, SEEK_SET) != 0)
        spool_failed("rewind", errno);
}

// Later passes read the cache, unless the first pass overflowed it.
void rew_cache()
{
    usecache = cfail ? 0 : 1;
    chigh = cindex;
    cindex = 0;
    spill_at = 0;
    // A failed write shows at the latest when the rest of the file is
    // written out here.
    if (spilled && (fflush(spill) != 0 || fseeko(spill, 0, SEEK_SET) != 0))
        spool_failed("write", errno);
}

void putcache(float v)
{
    if (cindex >= max_cache) {
        if (keeps_all())
            spill_n(&v, 1);
        else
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
    if (m < n) {
        if (keeps_all())
            spill_n(v + m, n - m);
        else
            cfail = 1;
    }
}

int32_t getcache(float* v)
{
    if (cindex < chigh) {
        *v = cache[cindex++];
        return 1;
    }
    if (spill_at >= spilled)
        return 0;
    if (fread(v, sizeof *v, 1, spill) != 1)
        spool_failed("read", ferror(spill) ? errno : EIO);
    spill_at++;
    return 1;
}
