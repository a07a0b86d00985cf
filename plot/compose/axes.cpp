// The x and y axes: graded ticks on the edges of the data box, grid lines
// across it, and the numeric (or, on x, calendar) tick labels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "labtext.h"
#include "mapwerk.h"
#include "plot.h"

namespace {

// trunc toward zero, pinned to the 32-bit range (not a number gives 0).
int32_t trunc_i(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

struct mm {
    float x, y;
};

mm to_mm(double x, double y)
{
    dtom(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void segment(mm a, float x, float y)
{
    mmove(a.x, a.y);
    mcont(x, y);
}

int32_t highest(const int32_t* levels, int32_t n)
{
    int32_t top = 0;
    for (int32_t i = 0; i < n; i++)
        top = std::max(top, levels[i]);
    return n > 0 ? top : 0;
}

bool has_text(const char* s) { return s && *s; }

float length(const char* s) { return static_cast<float>(strlen(s)); }

double d(float v) { return static_cast<double>(v); }

void trace(const char* head, int32_t ztic, int32_t zlab, int32_t zchr, float a, float z, int32_t n)
{
    if (!pdebug)
        return;
    const plotrec* p = plot_glob;
    printf("%s\n", head);
    printf("%4d %6d %6d %6d %6g %6g %6g %6d\n", ztic, zlab, zchr, p->ticsep, d(p->tticfac), d(a), d(z), n);
}

}  // namespace

void xaxis()
{
    newdplot();
    const plotrec* p = plot_glob;
    const float w = p->PXZ - p->PXA;
    const int32_t ztic = std::min(trunc_i(d(w / static_cast<float>(p->ticsep))), maxtics);
    const int32_t zchr = trunc_i(d(w / p->charxz));
    const int32_t zlab = 99999;

    double locs[maxtics];
    int32_t levels[maxtics];
    const char* labels[maxtics];
    int32_t n = 0;
    if (p->taxis) {
        n = ttic(p->DXA, p->DXZ, locs, levels, labels, ztic, zlab, zchr, p->tgrain, p->tbase);
    } else {
        if (log_axis(p->trans, 0))
            n = logtic(p->DXA, p->DXZ, locs, levels, labels, ztic, zlab, zchr);
        if (n == 0)
            n = tic(p->DXA, p->DXZ, locs, levels, labels, ztic, zlab, zchr);
    }
    n = std::min(n, maxtics);
    trace("ztic   zlab   zchr   tsep   tfac    PXA    PXZ   ntic", ztic, zlab, zchr, p->PXA, p->PXZ, n);
    const int32_t maxlev = highest(levels, n);

    // Under a transformation the bottom and top edges follow the mapped
    // curve through the ticks.
    if (p->trans != 0) {
        for (const float y : {p->DYA, p->DYZ}) {
            dmove(p->DXA, y);
            for (int32_t i = 0; i < n; i++)
                dcont(locs[i], y);
            dcont(p->DXZ, y);
        }
    }

    // Labels centred under their ticks; labels that would overprint give
    // way: on a time axis to the coarser one. (The columns a label takes on
    // the screen are the same above and below the box.)
    const auto left = [&](int32_t i) { return to_mm(locs[i], p->DYA).x - 0.5f * length(labels[i]) * p->charxz; };
    if (p->taxis) {
        float x0[maxtics] = {}, x1[maxtics] = {};
        for (int32_t i = 0; i < n; i++) {
            if (!has_text(labels[i]))
                continue;
            const labplace l = mfit(left(i), p->PYA, labels[i]);
            x0[i] = l.x0;
            x1[i] = l.x1;
        }
        ttic_unclash(levels, labels, x0, x1, n);
    } else {
        // Numeric labels, centred on their ticks, never overprint.
        float lx[maxtics], ly[maxtics];
        for (int32_t i = 0; i < n; i++) {
            const mm B = to_mm(locs[i], p->DYA);
            lx[i] = B.x - (has_text(labels[i]) ? 0.5f * length(labels[i]) * p->charxz : 0);
            ly[i] = B.y;
        }
        lab_unclash(lx, ly, levels, labels, n, p->charxz, p->charyz);
    }

    const int32_t u = p->bothax % 10, h = p->bothax / 100 % 10;
    for (int32_t i = 0; i < n; i++) {
        const mm B = to_mm(locs[i], p->DYA), T = to_mm(locs[i], p->DYZ);
        const float len = static_cast<float>(levels[i]) * p->ticsiz;
        if (u & 1)
            segment(B, B.x, B.y - len);
        if (u & 2)
            segment(T, T.x, T.y + len);
        if (u & 4)
            segment(B, T.x, T.y);
        if (!has_text(labels[i]))
            continue;
        const float x0 = 0.5f * length(labels[i]) * p->charxz;
        if (h & 1)
            mlabel(B.x - x0, B.y - static_cast<float>(std::min(maxlev, 2)) * p->ticsiz - p->charyz, labels[i]);
        if (h & 2)
            mlabel(T.x - x0, T.y + static_cast<float>(maxlev) * p->ticsiz + p->charyz, labels[i]);
    }
    lab_release();
}

void yaxis()
{
    newdplot();
    const plotrec* p = plot_glob;
    const float h = p->PYZ - p->PYA;
    const int32_t ztic = std::min(trunc_i(d(h / static_cast<float>(p->ticsep))), maxtics);
    int32_t zlab = trunc_i(d(h / (1.5f * p->charyz)));
    if (zlab <= 4)
        zlab = 5;
    const int32_t zchr = 99999;

    double locs[maxtics];
    int32_t levels[maxtics];
    const char* labels[maxtics];
    // Log labels keep their own forms; linear ones line up at the point.
    int32_t n = log_axis(p->trans, 1) ? logtic(p->DYA, p->DYZ, locs, levels, labels, ztic, zlab, zchr) : 0;
    if (n == 0) {
        n = tic(p->DYA, p->DYZ, locs, levels, labels, ztic, zlab, zchr);
        lineupdp(labels, n);
    }
    {
        float lx[maxtics], ly[maxtics];
        const float out = static_cast<float>(highest(levels, n)) * p->ticsiz;
        for (int32_t i = 0; i < n; i++) {
            const mm L = to_mm(p->DXA, locs[i]);
            lx[i] = L.x - out - (has_text(labels[i]) ? length(labels[i]) * p->charxz : 0);
            ly[i] = L.y;
        }
        lab_unclash(lx, ly, levels, labels, n, p->charxz, p->charyz);
    }
    trace("ztic   zlab   zchr   tsep   tfac    PYA    PYZ   ntic", ztic, zlab, zchr, p->PYA, p->PYZ, n);
    const int32_t maxlev = highest(levels, n);

    if (p->trans != 0) {
        for (const float x : {p->DXA, p->DXZ}) {
            dmove(x, p->DYA);
            for (int32_t i = 0; i < n; i++)
                dcont(x, locs[i]);
            dcont(x, p->DYZ);
        }
    }

    const int32_t t = p->bothax / 10 % 10, m = p->bothax / 1000 % 10;
    const float out = static_cast<float>(maxlev) * p->ticsiz;
    for (int32_t i = 0; i < n; i++) {
        const mm L = to_mm(p->DXA, locs[i]), R = to_mm(p->DXZ, locs[i]);
        const float len = static_cast<float>(levels[i]) * p->ticsiz;
        if (t & 1)
            segment(L, L.x - len, L.y);
        if (t & 2)
            segment(R, R.x + len, R.y);
        if (t & 4)
            segment(L, R.x, R.y);
        if (!has_text(labels[i]))
            continue;
        // Right-aligned against the longest ticks on the left, left-aligned
        // on the right.
        if (m & 1)
            mlabel(L.x - out - length(labels[i]) * p->charxz, L.y, labels[i]);
        if (m & 2)
            mlabel(R.x + out, R.y, labels[i]);
    }
    lab_release();
}
