// The fast connect over a run of points (x0 + k, y[k]): each valid point's
// device address, and the points drawn, those whose address lies `fast`
// units or more from the last one drawn in x or in y. On one thread as it
// goes (kkthin, with which kkrun draws), or in two steps for several
// threads (kk_address on any thread, then kkthin_addressed in order).
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "devcoord.h"

// One axis of the fast connect: the device address of a value, and the
// values whose address lies within `fast` units of the last one drawn.
struct kkaxis {
    float a, p, b, c, s;   // address = trunc((p + (v - a) * b / c) * s)
    float lo = 1, hi = 0;  // values known to be within reach (empty: lo > hi)

    int32_t address(float v) const { return to_dev((p + (v - a) * b / c) * s); }

    // Every step of the address is monotonic in v, so the values whose
    // address is within reach form an interval. Its ends are estimated by
    // inverting the formula and then checked with the exact address; a
    // value between two checked ends is within reach as well. When the
    // check fails the interval stays empty and every value is computed.
    void reach(int32_t last, int64_t step)
    {
        lo = 1;
        hi = 0;
        // With a non-finite factor the address may jump (0 times infinity).
        const bool finite = std::isfinite(a) && std::isfinite(p) && std::isfinite(b) && std::isfinite(c) &&
                            std::isfinite(s);
        if (step <= 0 || !finite || b == 0 || s == 0)
            return;
        auto value = [&](double addr) { return static_cast<float>(a + (addr / s - p) * c / b); };
        const double inner = static_cast<double>(step) - 1.01;
        float v0 = value(last - inner), v1 = value(last + inner);
        if (v0 > v1)
            std::swap(v0, v1);
        const auto within = [&](float v) { return v == v && std::abs(static_cast<int64_t>(address(v)) - last) < step; };
        if (within(v0) && within(v1)) {
            lo = v0;
            hi = v1;
        }
    }
    bool near(float v) const { return lo <= v && v <= hi; }

    // With finite factors, b, c and s not 0, every step of the address is
    // monotonic in v over all reals, infinities included: values between
    // two of one address have that address.
    bool monotonic() const
    {
        return std::isfinite(a) && std::isfinite(p) && std::isfinite(b) && std::isfinite(c) && std::isfinite(s) &&
               b != 0 && c != 0 && s != 0;
    }
};

// The mapping of a fast line, as the plot record and the device give it
// when the line starts, and the thinning distance.
struct kkmap {
    float usym, dxa, dxz, dya, dyz;
    kkaxis ax, ay;
    int64_t step;
};
kkmap kk_map();

// What a fast line carries from point to point: whether the previous and
// the current point are valid, and the last address drawn. Two states that
// agree in curr, xl and yl draw the same from there on (last is replaced
// before it is used).
struct kkstate {
    int32_t last, curr, xl, yl;
};
inline bool same_course(const kkstate& a, const kkstate& b) { return a.curr == b.curr && a.xl == b.xl && a.yl == b.yl; }

// Whether the point (x, y) is valid: not missing, inside the data box.
inline int32_t kk_valid(const kkmap& m, float x, float y)
{
    return (x != m.usym) & (y != m.usym) & (m.dxa <= x) & (x <= m.dxz) & (m.dya <= y) & (y <= m.dyz);
}

// The steps of kkcont for one valid or invalid point, on the state in
// last .. yl and the reach of the last address drawn in ax, ay.
template <class Draw>
[[gnu::always_inline]] inline void kk_point(const kkmap& m, int32_t k, float x, float y, int32_t ok, kkaxis& ax,
                                            kkaxis& ay, int32_t& last, int32_t& curr, int32_t& xl, int32_t& yl,
                                            Draw& draw)
{
    last = curr;
    curr = ok;
    if (!curr)
        return;
    if (ax.near(x) && ay.near(y))
        return;
    const int32_t ix = ax.address(x), iy = ay.address(y);
    if (std::abs(static_cast<int64_t>(ix) - xl) < m.step && std::abs(static_cast<int64_t>(iy) - yl) < m.step)
        return;
    draw(k, ix, iy, last != 0);
    xl = ix;
    yl = iy;
    ax.reach(xl, m.step);
    ay.reach(yl, m.step);
}

// The steps of kkcont for the n points (x0 + k, ys[k]) from state s, which
// it leaves as the last point left it; draw (k, ix, iy, cont) for each
// point drawn, cont when it joins the point before. x0 and x0 + n lie in
// 32 bits. A point whose x and y both lie within the reach of the last
// drawn address is skipped without computing its address.
template <class Draw>
void kkthin(const kkmap& m, kkstate& s, int64_t x0, const float* ys, int32_t n, Draw&& draw)
{
    kkaxis ax = m.ax, ay = m.ay;
    int32_t last = s.last, curr = s.curr, xl = s.xl, yl = s.yl;
    ax.reach(xl, m.step);
    ay.reach(yl, m.step);
    // Validity of each point of a chunk of up to 1024, in a loop of fixed
    // length without branches (points past the chunk are marked invalid).
    constexpr int32_t chunk = 1024, group = 32;
    unsigned char ok[chunk];
    float yv[chunk];
    for (int32_t k0 = 0; k0 < n; k0 += chunk) {
        const int32_t len = std::min(chunk, n - k0);
        for (int32_t k = 0; k < chunk; k++)
            yv[k] = k < len ? ys[k0 + k] : m.usym;
        const auto base = static_cast<int32_t>(x0 + k0);
        for (int32_t k = 0; k < chunk; k++)
            ok[k] = static_cast<unsigned char>(kk_valid(m, static_cast<float>(base + k), yv[k]));
        for (int32_t k = 0; k < len; k++) {
            // A group of points that are all valid and within reach of the
            // last drawn address only leaves the point state valid: it is
            // checked in one pass of fixed length, without branches, and
            // skipped whole.
            if (k % group == 0 && k + group <= len) {
                const float xlo = ax.lo, xhi = ax.hi, ylo = ay.lo, yhi = ay.hi;
                int skip = 1;
                for (int32_t j = 0; j < group; j++) {
                    const auto x = static_cast<float>(base + k + j);
                    const float y = yv[k + j];
                    skip &= ok[k + j] & (xlo <= x) & (x <= xhi) & (ylo <= y) & (y <= yhi);
                }
                if (skip) {
                    last = curr = 1;
                    k += group - 1;
                    continue;
                }
            }
            kk_point(m, k0 + k, static_cast<float>(base + k), yv[k], ok[k], ax, ay, last, curr, xl, yl, draw);
        }
    }
    s = {last, curr, xl, yl};
}

// What the fast path does for every sample on its threads is built by GCC
// for the AVX2 instructions as well, taken where the processor has them:
// the same operations, eight points at a time instead of four. Not in Clang
// 14, whose link-time optimisation loses the clones, nor under the
// sanitizers, whose checks in the choosing function run before they are
// set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) && \
    !defined(__SANITIZE_ADDRESS__)
#define KK_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KK_CLONES
#endif

// The fast connect in two steps, for several threads: the addresses of a
// run of points worked out ahead (on any thread), then the thinning on
// them (in order), which mostly reads one summary of a group of points.
// That needs a mapping whose addresses of valid points lie well inside 32
// bits (kk_addressable): no valid point's address is then kk_invalid, and
// none needs the pinning of to_dev.
constexpr int32_t kk_group = 40;
constexpr int32_t kk_invalid = INT32_MIN;
constexpr uint8_t kk_gap = 255;

// A group of kk_group points in one cache line: the extremes of the
// addresses of its valid points, the greatest ones negated, so that one
// comparison of four lanes tells whether all lie within reach (xmax_neg is
// INT32_MIN, never within reach, unless all points are valid); and each
// point's y address as its offset from ymin (kk_gap for a point that is
// not valid). A wide group, whose points have more than one x address or y
// offsets beyond 254, has its points' addresses in the run's side arrays
// ix and iy from `side` on instead (kk_invalid in iy for a point that is
// not valid); side is -1 for the others.
struct alignas(64) kkgroup {
    int32_t xmin, ymin, xmax_neg, ymax_neg;
    int32_t side;
    uint8_t dy[kk_group];
};
static_assert(sizeof(kkgroup) == 64, "one cache line");

inline bool kk_addressable(const kkmap& m)
{
    const auto bounded = [](const kkaxis& x) {
        return x.monotonic() && (std::fabs(double{x.p}) + std::fabs(double{x.b})) * std::fabs(double{x.s}) < 0x1p30;
    };
    return bounded(m.ax) && bounded(m.ay);
}

// The groups of the n points (x0 + k, ys[k]) in order, group g of points
// 40 g .. 40 g + 39 (a block of 1000 points is 25 groups), the addresses
// of the wide ones into the side arrays from `used` on, which it raises; a
// last group of fewer points counts as not all valid.
void kk_address(const kkmap& m, int64_t x0, const float* ys, int32_t n, kkgroup* groups, int32_t* ix, int32_t* iy,
                int32_t& used);

// The steps of kkcont for the n points whose groups (and side arrays)
// kk_address made, from state s; draw (k, ix, iy, cont) as kkthin. A group
// of valid points whose addresses all lie within reach of the last one
// drawn leaves the state valid and is skipped on its summary.
template <class Draw>
void kkthin_addressed(const kkmap& m, kkstate& s, const kkgroup* groups, const int32_t* ix, const int32_t* iy,
                      int32_t n, Draw&& draw)
{
    const int64_t step = m.step;
    int32_t last = s.last, curr = s.curr, xl = s.xl, yl = s.yl;
    // Within reach of the last address drawn: lo < address < hi, in 32
    // bits (no valid point's address is at either end of them).
    const auto bound = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    int32_t xlo, xhi, ylo, yhi;
    // The four lanes a group's extremes must all exceed: xmin > xlo, ymin >
    // ylo, -xmax > -xhi, -ymax > -yhi.
    using lanes = int32_t __attribute__((vector_size(16)));
    lanes reach;
    const auto moved = [&] {
        xlo = bound(xl - step);
        xhi = bound(xl + step);
        ylo = bound(yl - step);
        yhi = bound(yl + step);
        reach = lanes{xlo, ylo, -xhi, -yhi};
    };
    moved();
    const auto drawn = [&](int32_t k, int32_t x, int32_t y, bool joined) {
        draw(k, x, y, joined);
        xl = x;
        yl = y;
        moved();
    };
    const kkgroup* g = groups;
    for (int32_t g0 = 0; g0 < n; g0 += kk_group, g++) {
        lanes ext;
        memcpy(&ext, g, sizeof ext);
        const lanes in = ext > reach;
        uint64_t h[2];
        memcpy(h, &in, sizeof h);
        if ((h[0] & h[1]) == ~uint64_t{0}) {
            last = curr = 1;
            continue;
        }
        const int32_t len = std::min(kk_group, n - g0);
        if (g->side >= 0) {
            const int32_t *gx = ix + g->side, *gy = iy + g->side;
            for (int32_t j = 0; j < len; j++) {
                last = curr;
                curr = gy[j] != kk_invalid;
                if (curr && !(gx[j] > xlo && gx[j] < xhi && gy[j] > ylo && gy[j] < yhi))
                    drawn(g0 + j, gx[j], gy[j], last != 0);
            }
            continue;
        }
        // One x address: the valid points drawn are those out of reach in
        // x (the first one only: it brings x within reach), or whose offset
        // from ymin is not within (ylo - ymin, yhi - ymin). All points are
        // marked in a loop of fixed length, several at a time, for every
        // state the group goes through.
        const uint8_t* dy = g->dy;
        const int32_t before = curr;
        const auto first = [&](int32_t from) {
            // A valid offset d (0 .. 254) is out of reach when d < lo or
            // d >= hi.
            const auto lo = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{ylo} - g->ymin + 1, 0, kk_gap - 1));
            const auto hi = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{yhi} - g->ymin, 0, kk_gap));
            const uint8_t xout = !(g->xmin > xlo && g->xmin < xhi);
            alignas(8) uint8_t out[kk_group];
            for (int32_t j = 0; j < kk_group; j++) {
                const uint8_t d = dy[j];
                out[j] = static_cast<uint8_t>((d != kk_gap) & (xout | (d < lo) | (d >= hi)));
            }
            // The first marked point from `from` on, eight at a time.
            if constexpr (std::endian::native == std::endian::little) {
                for (int32_t w = from & ~7; w < len; w += 8) {
                    uint64_t v;
                    memcpy(&v, out + w, 8);
                    if (w < from)
                        v &= ~uint64_t{0} << 8 * (from - w);
                    if (v)
                        return std::min(len, w + std::countr_zero(v) / 8);
                }
                return len;
            }
            int32_t j = from;
            while (j < len && !out[j])
                j++;
            return j;
        };
        for (int32_t j = first(0); j < len; j = first(j + 1))
            drawn(g0 + j, g->xmin, g->ymin + dy[j], j > 0 ? dy[j - 1] != kk_gap : before != 0);
        curr = dy[len - 1] != kk_gap;
        last = len > 1 ? dy[len - 2] != kk_gap : before;
    }
    s = {last, curr, xl, yl};
}
