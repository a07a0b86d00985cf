// The fast connect over a run of points (x0 + k, y[k]): each valid point's
// device address, and the points drawn, those whose address lies `fast`
// units or more from the last one drawn in x or in y, from a state that is
// given and handed back, so that a run can be thinned apart from the
// globals of kkcont. kkrun draws with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
