// The passes over the input: each point's x, y and z with the layout, flip,
// scaling and point limit applied, fetched from the cache or the input.
#include <algorithm>
#include <bit>
#include <cstring>

#include "input.h"
#include "plot.h"
#include "scaled.h"

int32_t xindex, in_get;
int32_t at_begin;
int32_t skip_outside;
int32_t r_save;
float v_save;

namespace {

// One raw binary element of in_type 3..7, big-endian; 0 at the end of the
// input or at a partial last element.
int32_t getbinary(float* v)
{
    static constexpr size_t width[] = {1, 2, 4, 4, 8};
    const size_t w = width[run.in_type - 3];
    unsigned char b[8];
    if (fread(b, 1, w, fp) != w)
        return 0;
    uint64_t u = 0;
    for (size_t i = 0; i < w; i++)
        u = u << 8 | b[i];
    switch (run.in_type) {
    case 3: *v = static_cast<int8_t>(u); break;
    case 4: *v = static_cast<int16_t>(u); break;
    case 5: *v = static_cast<float>(static_cast<int32_t>(u)); break;
    case 6: {
        const uint32_t u32 = static_cast<uint32_t>(u);
        float f;
        memcpy(&f, &u32, sizeof f);
        *v = f;
        break;
    }
    default: {
        double d;
        memcpy(&d, &u, sizeof d);
        *v = static_cast<float>(d);
        break;
    }
    }
    return 1;
}

// Scales a value that was read; a missing value passes unscaled so that the
// drawing layer still recognises it.
void scale(int32_t r, float* v, float mult, float add)
{
    if (r && *v != plot_glob->usym)
        *v = *v * mult + add;
}

// The stretches of plot indices that lie outside the bottle's recorded
// samples: [0, lead) before the first sample and [trail, end) after the
// last. They are worked out once per pass.
struct unrecorded {
    bool on = false;
    int64_t lead = 0, trail = 0, end = 0;
};
unrecorded gap;

// The bottle's samples as single reals, fetched a block at a time: the
// block holds the samples of plot indices first .. first + n - 1. It is
// fetched anew at the start of every pass.
struct sampleblock {
    int64_t first = 0;
    int32_t n = 0;
    float v[1024];
};
sampleblock sblock;

float sample_at(int32_t index)
{
    if (index < sblock.first || index - sblock.first >= sblock.n) {
        sblock.first = index;
        sblock.n = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(sizeof sblock.v / sizeof *sblock.v),
                                                          int64_t{INT32_MAX} - index + 1));
        bread1n(bp, run.begdate, index, sblock.n, sblock.v);
    }
    return sblock.v[index - sblock.first];
}

void plan_skip()
{
    gap = unrecorded{};
    if (!skip_outside || !bp || run.in_type != 2)
        return;
    const int64_t s0 = bsamnum(bp, run.begdate);
    gap.end = run.numpts == -1 ? INT32_MAX : run.numpts;
    gap.lead = std::clamp<int64_t>(-s0, 0, gap.end);
    gap.trail = std::clamp<int64_t>(bot_nsam(bp) - s0, 0, gap.end);
    gap.on = true;
}

// Moves xindex over the inside of an unrecorded stretch: only its first and
// its last index are visited. Which indices are skipped depends on the index
// alone, so every pass of a plot, from the bottle or from the cache, visits
// the same ones.
void skip_unrecorded()
{
    const int64_t i = xindex;
    if (i > 0 && i < gap.lead - 1)
        xindex = static_cast<int32_t>(gap.lead - 1);
    else if (i > gap.trail && i < gap.end - 1)
        xindex = static_cast<int32_t>(gap.end - 1);
}

// Set when a pass has ended inside getpoints, which then makes no further
// reads: the loop it stands for stops at the first failed read.
bool pass_ended;

// The end of the run of indices from xindex that xget visits one after
// the other, without a skip over an unrecorded stretch: the first later
// index that skip_unrecorded would move.
int64_t run_end()
{
    int64_t e = INT64_MAX;
    if (!skip_outside || !gap.on)
        return e;
    const int64_t next = int64_t{xindex} + 1;
    if (next > 0 && next < gap.lead - 1)
        e = next;
    const int64_t t = std::max(next, gap.trail + 1);
    if (t < gap.end - 1)
        e = std::min(e, t);
    return e;
}

// The index at which bottle_points stops (getpoints_before).
int64_t points_stop = INT64_MAX;

// getpoints for a bottle read along its indices: x is the index, z is 1,
// and y the sample, all scaled as xget, yget and zget scale them. Each run
// of consecutive indices is taken from the sample block in one loop.
int32_t bottle_points(pointblock& b)
{
    const float usym = plot_glob->usym;
    const float xmult = run.xmult, xadd = run.xadd, ymult = run.ymult, yadd = run.yadd;
    float z = 1.0f;
    scale(1, &z, run.zmult, run.zadd);
    int32_t n = 0;
    while (n < pointblock::size) {
        if (skip_outside && gap.on)
            skip_unrecorded();
        if ((run.numpts != -1 && xindex >= run.numpts) || xindex == INT32_MAX) {
            in_get = 0;
            pass_ended = true;
            break;
        }
        if (xindex >= points_stop)
            break;
        int64_t end = std::min<int64_t>(run_end(), int64_t{xindex} + (pointblock::size - n));
        end = std::min(end, points_stop);
        end = std::min<int64_t>(end, run.numpts != -1 ? run.numpts : INT32_MAX);
        while (xindex < end) {
            sample_at(xindex);
            const int32_t i0 = xindex;
            const auto m = static_cast<int32_t>(std::min<int64_t>(end, sblock.first + sblock.n) - i0);
            const float* __restrict v = sblock.v + (i0 - sblock.first);
            putcache_n(v, m);
            // The block and the samples do not overlap; the loop is done
            // several values at a time.
            float* __restrict bx = b.x + n;
            float* __restrict by = b.y + n;
            float* __restrict bz = b.z + n;
            int32_t* __restrict bi = b.index + n;
            for (int32_t k = 0; k < m; k++) {
                const float x = static_cast<float>(i0 + k), y = v[k];
                bx[k] = scaled(x, usym, xmult, xadd);
                by[k] = scaled(y, usym, ymult, yadd);
                bz[k] = z;
                bi[k] = i0 + k;
            }
            n += m;
            xindex = i0 + m;
        }
        at_begin = 0;
        in_get = 2;
    }
    return n;
}

}  // namespace

void ini_get()
{
    at_begin = 1;
    cache_once = 0;
    rew_get();
}

void ini_get_once()
{
    at_begin = 1;
    cache_once = 1;
    rew_get();
}

void rew_get()
{
    if (at_begin)
        ini_cache();
    else
        rew_cache();
    if (fp == stdin) {
        if (!at_begin && !usecache)
            ierr("Cache exceeded for stdin");
    } else if (fp && run.in_type != 2) {
        fseek(fp, run.seek > 0 && !stdin_copy ? run.seek : 0, SEEK_SET);
    }
    ascii_rewind();
    xindex = 0;
    sblock.n = 0;
    pass_ended = false;
    plan_skip();
}

bool reads_bottle_points() { return !usecache && run.in_type == 2 && bp && !run.xin && !run.flip && !run.zin; }

int32_t getpoints_before(pointblock& b, int64_t stop)
{
    if (pass_ended)
        return 0;
    points_stop = stop;
    const int32_t n = bottle_points(b);
    points_stop = INT64_MAX;
    return n;
}

void skip_points_to(int64_t at)
{
    xindex = static_cast<int32_t>(at);
    at_begin = 0;
    in_get = 2;
}

int32_t getpoints(pointblock& b)
{
    if (pass_ended)
        return 0;
    if (reads_bottle_points())
        return bottle_points(b);
    int32_t n = 0;
    while (n < pointblock::size && xget(&b.x[n]) && yget(&b.y[n]) && zget(&b.z[n]))
        b.index[n++] = xindex - 1;
    if (n < pointblock::size)
        pass_ended = true;
    return n;
}

int32_t get(float* v)
{
    at_begin = 0;
    if (usecache)
        return getcache(v);
    int32_t r;
    switch (run.in_type) {
    case 1: r = fp && getascii(v) == 1; break;
    case 2:
        if (!bp)
            return 0;
        *v = sample_at(xindex);
        r = 1;
        break;
    // clang-format off
    case 3: case 4: case 5: case 6: case 7: r = fp && getbinary(v); break;
    // clang-format on
    default: ierr("kivoplot: illegal in_type");
    }
    if (!r)
        return 0;
    putcache(*v);
    return 1;
}

int32_t xget(float* v)
{
    in_get = 0;
    int32_t r;
    if (skip_outside && gap.on)
        skip_unrecorded();
    // xindex stops short of overflow on an endless input.
    if ((run.numpts != -1 && xindex >= run.numpts) || xindex == INT32_MAX) {
        r = 0;
    } else {
        if (run.xin) {
            r = get(v);
        } else {
            *v = static_cast<float>(xindex);
            r = 1;
        }
        xindex++;
    }
    if (run.flip) {
        // The first value of the point becomes y, the next one x.
        r_save = r;
        v_save = *v;
        r = get(v);
    }
    scale(r, v, run.xmult, run.xadd);
    return r;
}

int32_t yget(float* v)
{
    in_get = 1;
    xindex--;  // a bottle read uses the point's own index
    int32_t r;
    if (run.flip) {
        *v = v_save;
        r = r_save;
    } else {
        r = get(v);
    }
    scale(r, v, run.ymult, run.yadd);
    xindex++;
    return r;
}

int32_t zget(float* v)
{
    in_get = 2;
    int32_t r;
    if (run.zin) {
        r = get(v);
    } else {
        *v = 1.0f;
        r = 1;
    }
    scale(r, v, run.zmult, run.zadd);
    return r;
}
