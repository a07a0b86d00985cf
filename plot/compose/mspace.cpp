// Drawing in millimetre space and in plot-window fractions, the
// space-independent entry points, and the layered open and close of a plot.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "devcoord.h"
#include "device.h"
#include "linemap.h"
#include "plot.h"
#include "program.h"

namespace {

[[gnu::always_inline]] inline addr devxy(float x, float y) { return current_map()(x, y); }

float pfx(float fx) { return plot_glob->PXA + (plot_glob->PXZ - plot_glob->PXA) * fx; }
float pfy(float fy) { return plot_glob->PYA + (plot_glob->PYZ - plot_glob->PYA) * fy; }

// Equal (or crossed) limits are separated by 1, so that no plot maps a zero
// width. Beyond 2^24 a unit is lost in the rounding; there the step is
// relative.
void separate(float& a, float& z)
{
    if (a < z || !std::isfinite(a))
        return;
    z = a + 1;
    if (a < z)
        return;
    const float step = std::fabs(a) * 0x1p-20f;
    z = a + step;
    if (!(z <= FLT_MAX)) {
        z = a;
        a = z - step;
    }
}

}  // namespace

devmap current_map()
{
    const int32_t w = plot_glob->window;
    const devrow& row = dev_table()[dev_type];
    const int32_t k = w >= 0 && w < nwindows ? w : 0;
    return {dev_xsca, dev_ysca,  static_cast<float>(row.wind_x[k]), static_cast<float>(row.wind_y[k]),
            dev_foot, dev_turned};
}

devaddr mtodev(float x, float y)
{
    const addr a = devxy(x, y);
    return {a.x, a.y};
}

void separate_limits()
{
    plotrec* g = plot_glob;
    separate(g->DXA, g->DXZ);
    separate(g->DYA, g->DYZ);
}

// A position without a finite value (a projection's point at infinity) has
// no place on the screen and is not sent.
void mpoint(float x, float y)
{
    if (std::isfinite(x) && std::isfinite(y)) {
        const addr a = devxy(x, y);
        point(a.x, a.y);
    }
}
void mmove(float x, float y)
{
    if (std::isfinite(x) && std::isfinite(y)) {
        const addr a = devxy(x, y);
        move(a.x, a.y);
    }
}
void mcont(float x, float y)
{
    if (std::isfinite(x) && std::isfinite(y)) {
        const addr a = devxy(x, y);
        cont(a.x, a.y);
    }
}

namespace {

template <bool Turned>
void mcont_run_as(const devmap& map, const float* x, const float* y, int32_t n)
{
    constexpr int32_t chunk = 256;
    int32_t ax[chunk], ay[chunk];
    for (int32_t k0 = 0; k0 < n; k0 += chunk) {
        const int32_t c = n - k0 < chunk ? n - k0 : chunk;
        cont_run(ax, ay, map.addresses<Turned>(x + k0, y + k0, c, ax, ay));
    }
}

}  // namespace

void mcont_run(const float* x, const float* y, int32_t n)
{
    const devmap map = current_map();
    if (map.turned)
        mcont_run_as<true>(map, x, y, n);
    else
        mcont_run_as<false>(map, x, y, n);
}

void ppoint(float fx, float fy) { mpoint(pfx(fx), pfy(fy)); }
void pmove(float fx, float fy) { mmove(pfx(fx), pfy(fy)); }
void pcont(float fx, float fy) { mcont(pfx(fx), pfy(fy)); }

void gmove(int32_t space, float x, float y)
{
    switch (space) {
    case 0: mmove(x, y); break;
    case 1: dmove(x, y); break;
    case 2: pmove(x, y); break;
    default: break;
    }
}

void gcont(int32_t space, float x, float y)
{
    switch (space) {
    case 0: mcont(x, y); break;
    case 1: dcont(x, y); break;
    case 2: pcont(x, y); break;
    default: break;
    }
}

void glabel(int32_t space, float x, float y, const char* s)
{
    switch (space) {
    case 0: mclabel(x, y, s, true); break;
    case 1: dlabel(x, y, s); break;
    case 2: plabel(x, y, s); break;
    default: break;
    }
}

// The editor draws no boxes: its terminal only waits.
void plotbox(int32_t space, float x0, float y0, float x1, float y1)
{
    if (this_program.editor) {
        dev_wait(&devwaits::box);
        return;
    }
    newdplot();
    gmove(space, x0, y0);
    gcont(space, x1, y0);
    gcont(space, x1, y1);
    gcont(space, x0, y1);
    gcont(space, x0, y0);
}

void dopenpl()
{
    if (!plot_glob)
        dinit();
    mopenpl();
    newdplot();
    separate_limits();
}

void dclosepl()
{
    dflush();
    mclosepl();
}

void popenpl()
{
    if (!plot_glob)
        new_glob();
    dopenpl();
}

// The held point of a RES line goes out before the beam is parked.
void pclosepl()
{
    dflush();
    mmove(0, 0);
    dclosepl();
}
