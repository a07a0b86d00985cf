// What the scans gather of one coordinate a block at a time: the extremes
// and the count of the values that count, their sum, their extremes as a
// log axis scales them, and the histogram for the median. Both the general
// scan and the fast bottle scan take their blocks through it.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

#include "input.h"

namespace extent_detail {

// Float order as integer order, -0 and +0 alike: the extremes of a block
// are then integer extremes, which the compiler does several at a time.
inline int32_t order_key(float v)
{
    const auto b = std::bit_cast<int32_t>(v + 0.0f);
    return b ^ ((b >> 31) & INT32_MAX);
}
inline float from_key(int32_t k) { return std::bit_cast<float>(k ^ ((k >> 31) & INT32_MAX)); }

}  // namespace extent_detail

// Not missing and finite: infinities and not-a-number values never count.
inline bool counts(float v, float usym) { return (v != usym) & (v >= -FLT_MAX) & (v <= FLT_MAX); }

// A value of 0 or below is drawn where 1 is on a log axis, and scales as 1.
inline float on_log(float v) { return v > 0 ? v : 1; }

// The extremes are those of the values taken so far once the count is above
// 0; of equal values the first is kept, as a scan in order keeps it.
struct extent {
    float min = FLT_MAX, max = -FLT_MAX, sum = 0;
    float lmin = FLT_MAX, lmax = -FLT_MAX;
    int64_t n = 0;

    // The values v[0 .. count-1] in order; the sum and the log extremes
    // only with Sum and Log.
    template <bool Log, bool Sum>
    void take(const float* v, int32_t count, float usym)
    {
        using namespace extent_detail;
        if constexpr (Sum) {
            // A value that does not count adds 0: the sum, which starts at
            // +0, is never -0, so that leaves it as it is.
            float s = sum;
            for (int32_t k = 0; k < count; k++)
                s += counts(v[k], usym) ? v[k] : 0.0f;
            sum = s;
        }
        // Masks of all ones for a value that counts, and integer selects,
        // which the compiler does several at a time.
        int32_t ka = INT32_MAX, kz = INT32_MIN, la = INT32_MAX, lz = INT32_MIN, c = 0;
        for (int32_t k = 0; k < count; k++) {
            const float x = v[k];
            const int32_t u = -static_cast<int32_t>(counts(x, usym));
            const int32_t key = order_key(x);
            const int32_t lo = (key & u) | (INT32_MAX & ~u), hi = (key & u) | (INT32_MIN & ~u);
            ka = lo < ka ? lo : ka;
            kz = hi > kz ? hi : kz;
            c -= u;
            if constexpr (Log) {
                // Never 0, so that its extremes need no first_of.
                const int32_t lkey = order_key(on_log(x));
                const int32_t llo = (lkey & u) | (INT32_MAX & ~u), lhi = (lkey & u) | (INT32_MIN & ~u);
                la = llo < la ? llo : la;
                lz = lhi > lz ? lhi : lz;
            }
        }
        if (c == 0)
            return;
        const float a = first_of(v, count, usym, from_key(ka)), z = first_of(v, count, usym, from_key(kz));
        min = a < min ? a : min;
        max = z > max ? z : max;
        if constexpr (Log) {
            const float l0 = from_key(la), l1 = from_key(lz);
            lmin = l0 < lmin ? l0 : lmin;
            lmax = l1 > lmax ? l1 : lmax;
        }
        n += c;
    }

    void take(const float* v, int32_t count, float usym, bool log, bool summed)
    {
        if (log)
            summed ? take<true, true>(v, count, usym) : take<true, false>(v, count, usym);
        else
            summed ? take<false, true>(v, count, usym) : take<false, false>(v, count, usym);
    }

    // As if the values that o took were taken after these (the sum and
    // the log extremes are not merged).
    void merge(const extent& o)
    {
        if (o.n == 0)
            return;
        min = o.min < min ? o.min : min;
        max = o.max > max ? o.max : max;
        n += o.n;
    }

private:
    // The value of v[0 .. n-1] that a scan in order keeps as the extreme e:
    // e itself, or for a zero the first zero that counts, with its sign.
    static float first_of(const float* v, int32_t n, float usym, float e)
    {
        if (e != 0)
            return e;
        for (int32_t k = 0; k < n; k++)
            if (v[k] == 0 && v[k] != usym)
                return v[k];
        return e;
    }
};

// Counts the values of v[0 .. n-1] that count and lie within [med_lo,
// med_hi] into the median's histogram.
inline void add_histogram(int32_t* hist, const float* v, int32_t n, float usym)
{
    for (int32_t k = 0; k < n; k++)
        if (counts(v[k], usym) && run.med_lo <= v[k] && v[k] <= run.med_hi)
            hist[median_bin(v[k])]++;
}
