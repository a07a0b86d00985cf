// The addresses and group summaries of the fast connect in two steps,
// worked out on the fast path's threads: the bulk of its work per sample.
#include "kkthin.h"

KK_CLONES void kk_address(const kkmap& m, int64_t x0, const float* ys, int32_t n, kkgroup* groups, int32_t* ix,
                          int32_t* iy, int32_t& used)
{
    const kkaxis ax = m.ax, ay = m.ay;
    const float usym = m.usym, dxa = m.dxa, dxz = m.dxz, dya = m.dya, dyz = m.dyz;
    // The address before truncation of a valid value, else of the axis's
    // origin: in range either way.
    const auto at = [](const kkaxis& x, float v, int32_t ok) {
        const float u = ok ? v : x.a;
        return (x.p + (u - x.a) * x.b / x.c) * x.s;
    };
    for (int32_t g0 = 0; g0 < n; g0 += kk_group) {
        const int32_t len = std::min(kk_group, n - g0);
        const auto base = static_cast<int32_t>(x0 + g0);
        const auto xa = static_cast<float>(base), xz = static_cast<float>(base + len - 1);
        kkgroup& g = groups[g0 / kk_group];
        // In loops of fixed length without branches, so that the compiler
        // works on several points at a time; a last group of fewer points
        // filled up with missing ones on a copy.
        float last[kk_group];
        const float* y = ys + g0;
        if (len < kk_group) {
            std::fill(last + len, last + kk_group, usym);
            memcpy(last, y, sizeof(float) * static_cast<size_t>(len));
            y = last;
        }
        int32_t gx[kk_group], gy[kk_group], ok[kk_group];
        // Where x has one address along the group and lies in the box, and
        // the missing value is not among its x, only y varies.
        const int32_t ia = ax.address(xa);
        const bool flat = len == kk_group && ia == ax.address(xz) && dxa <= xa && xz <= dxz &&
                          !(xa <= usym && usym <= xz);
        int32_t all = 1, xmin = ia, xmax = ia, ymin, ymax;
        if (flat) {
            for (int32_t j = 0; j < kk_group; j++) {
                const float v = y[j];
                ok[j] = (v != usym) & (dya <= v) & (v <= dyz);
                gy[j] = static_cast<int32_t>(at(ay, v, ok[j]));
            }
            // The extremes, right when all points are valid.
            int32_t lo = gy[0], hi = gy[0];
            for (int32_t j = 0; j < kk_group; j++) {
                lo = gy[j] < lo ? gy[j] : lo;
                hi = gy[j] > hi ? gy[j] : hi;
                all &= ok[j];
            }
            ymin = lo;
            ymax = hi;
        } else {
            for (int32_t j = 0; j < kk_group; j++) {
                const auto x = static_cast<float>(base + j);
                const float v = y[j];
                ok[j] = (x != usym) & (v != usym) & (dxa <= x) & (x <= dxz) & (dya <= v) & (v <= dyz);
                gx[j] = static_cast<int32_t>(at(ax, x, ok[j]));
                gy[j] = static_cast<int32_t>(at(ay, v, ok[j]));
                all &= ok[j];
            }
        }
        all &= len == kk_group;
        bool any = true;
        if (!all || !flat) {
            // The extremes of the valid points' addresses.
            any = false;
            xmin = ymin = INT32_MAX;
            xmax = ymax = INT32_MIN;
            for (int32_t j = 0; j < len; j++) {
                if (!ok[j])
                    continue;
                any = true;
                xmin = std::min(xmin, flat ? ia : gx[j]);
                xmax = std::max(xmax, flat ? ia : gx[j]);
                ymin = std::min(ymin, gy[j]);
                ymax = std::max(ymax, gy[j]);
            }
        }
        g.xmin = xmin;
        g.ymin = ymin;
        g.xmax_neg = all ? -xmax : INT32_MIN;
        g.ymax_neg = any ? -ymax : INT32_MIN;
        g.side = -1;
        if (!any || xmin != xmax || int64_t{ymax} - ymin >= kk_gap) {
            g.side = used;
            for (int32_t j = 0; j < len; j++) {
                ix[used + j] = flat ? ia : gx[j];
                iy[used + j] = ok[j] ? gy[j] : kk_invalid;
            }
            used += len;
        } else if (all) {
            for (int32_t j = 0; j < kk_group; j++)
                g.dy[j] = static_cast<uint8_t>(gy[j] - ymin);
        } else {
            for (int32_t j = 0; j < kk_group; j++)
                g.dy[j] = ok[j] ? static_cast<uint8_t>(gy[j] - ymin) : kk_gap;
        }
    }
}
