// The value cache: every value fetched in the first pass of a plot run, so
// that later passes need not read the input again (and standard input can
// be read more than once). Standard input's values past the cache go on to
// a temporary file (spool.cpp), so that it can be of any length; other
// inputs past the cache are read again instead.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "input.h"

float cache[max_cache];
int32_t cindex, chigh, cfail, usecache;
int32_t cache_once;

namespace {

// The values past the cache, in a temporary file made at the first overflow
// and kept for the program's later plot runs: `spilled` values written by
// the first pass, read back in order by later passes (`spill_at` is the
// next), a block at a time through `block`.
int spill_fd = -1;
int64_t spilled, spill_at;
float block[8192];
int32_t block_n, block_at;
bool writing;  // the block holds values not yet written

// Past the cache, standard input is kept unless no later pass follows.
bool keeps_all() { return fp == stdin && !cache_once; }

void write_block()
{
    const auto* p = reinterpret_cast<const char*>(block);
    size_t left = static_cast<size_t>(block_n) * sizeof *block;
    while (left > 0) {
        const ssize_t w = write(spill_fd, p, left);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            spool_failed("write", w < 0 ? errno : ENOSPC);
        p += w;
        left -= static_cast<size_t>(w);
    }
    block_n = 0;
}

void read_block(int32_t n)
{
    auto* p = reinterpret_cast<char*>(block);
    size_t left = static_cast<size_t>(n) * sizeof *block;
    while (left > 0) {
        const ssize_t r = read(spill_fd, p, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            spool_failed("read", r < 0 ? errno : EIO);
        p += r;
        left -= static_cast<size_t>(r);
    }
    block_n = n;
    block_at = 0;
}

void spill_n(const float* v, int32_t n)
{
    if (spill_fd < 0)
        spill_fd = spool_open();
    writing = true;
    spilled += n;
    while (n > 0) {
        const int32_t m = std::min(n, static_cast<int32_t>(sizeof block / sizeof *block) - block_n);
        memcpy(block + block_n, v, static_cast<size_t>(m) * sizeof *v);
        block_n += m;
        v += m;
        n -= m;
        if (block_n == sizeof block / sizeof *block)
            write_block();
    }
}

// Back to the start of the file, with an empty block.
void rewind_spill()
{
    if (spill_fd >= 0 && lseek(spill_fd, 0, SEEK_SET) != 0)
        spool_failed("rewind", errno);
    block_n = block_at = 0;
    spill_at = 0;
}

}  // namespace

void ini_cache()
{
    usecache = 0;
    chigh = 0;
    cindex = 0;
    cfail = 0;
    spilled = 0;
    writing = false;
    rewind_spill();
}

// Later passes read the cache, unless the first pass overflowed it.
void rew_cache()
{
    usecache = cfail ? 0 : 1;
    chigh = cindex;
    cindex = 0;
    if (writing) {
        write_block();
        writing = false;
    }
    rewind_spill();
}

bool cache_passed() { return cindex >= max_cache && cfail && !keeps_all(); }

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
    if (block_at == block_n)
        read_block(static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(sizeof block / sizeof *block), spilled - spill_at)));
    *v = block[block_at++];
    spill_at++;
    return 1;
}
