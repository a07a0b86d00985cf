// Drawing in millimetre space and in plot-window fractions, the
// space-independent entry points, and the layered open and close of a plot.
#include <cmath>
#include <cstdint>

#include "device.h"
#include "plot.h"

namespace {

// Device offsets of the four device windows; other window values count as 0.
constexpr int32_t wind_x[4] = {0, 5000, 0, 0};
constexpr int32_t wind_y[4] = {0, 0, 0, 0};

int32_t window() { return (plot_glob->window >= 0 && plot_glob->window < 4) ? plot_glob->window : 0; }

// Truncates toward zero; values without a device address (not a number,
// beyond 32 bits) are pinned so that the conversion is always defined.
int32_t to_dev(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    if (v <= -2147483520.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t devx(float x) { return to_dev(x * dev_xsca + static_cast<float>(wind_x[window()])); }
int32_t devy(float y) { return to_dev(y * dev_ysca + static_cast<float>(wind_y[window()])); }

float pfx(float fx) { return plot_glob->PXA + (plot_glob->PXZ - plot_glob->PXA) * fx; }
float pfy(float fy) { return plot_glob->PYA + (plot_glob->PYZ - plot_glob->PYA) * fy; }

// Linear data-to-millimetre mapping.
float dmx(float x)
{
    const plotrec* p = plot_glob;
    const float s = (p->PXZ - p->PXA) / (p->DXZ - p->DXA);
    return static_cast<float>(p->PXA + (static_cast<double>(x) - p->DXA) * s);
}
float dmy(float y)
{
    const plotrec* p = plot_glob;
    const float s = (p->PYZ - p->PYA) / (p->DYZ - p->DYA);
    return static_cast<float>(p->PYA + (static_cast<double>(y) - p->DYA) * s);
}

// Converts a point of any space to millimetres; false for an unknown space.
bool to_mm(int32_t space, float& x, float& y)
{
    switch (space) {
    case 0: return true;
    case 1: x = dmx(x); y = dmy(y); return true;
    case 2: x = pfx(x); y = pfy(y); return true;
    default: return false;
    }
}

}  // namespace

void mpoint(float x, float y) { point(devx(x), devy(y)); }
void mmove(float x, float y) { move(devx(x), devy(y)); }
void mcont(float x, float y) { cont(devx(x), devy(y)); }

void ppoint(float fx, float fy) { mpoint(pfx(fx), pfy(fy)); }
void pmove(float fx, float fy) { mmove(pfx(fx), pfy(fy)); }
void pcont(float fx, float fy) { mcont(pfx(fx), pfy(fy)); }

void gmove(int32_t space, float x, float y)
{
    if (to_mm(space, x, y))
        mmove(x, y);
}

void gcont(int32_t space, float x, float y)
{
    if (to_mm(space, x, y))
        mcont(x, y);
}

// Terminal characters at the point; the stroke font comes with the lettering.
void glabel(int32_t space, float x, float y, const char* s)
{
    if (!to_mm(space, x, y))
        return;
    mmove(x, y);
    label(s);
}

void plotbox(int32_t space, float x0, float y0, float x1, float y1)
{
    gmove(space, x0, y0);
    gcont(space, x1, y0);
    gcont(space, x1, y1);
    gcont(space, x0, y1);
    gcont(space, x0, y0);
}

void newdplot() {}

void dopenpl()
{
    if (!plot_glob)
        dinit();
    mopenpl();
    newdplot();
    plotrec* p = plot_glob;
    if (p->DXA >= p->DXZ)
        p->DXZ = p->DXA + 1;
    if (p->DYA >= p->DYZ)
        p->DYZ = p->DYA + 1;
}

void dclosepl() { mclosepl(); }

void popenpl()
{
    if (!plot_glob)
        new_glob();
    dopenpl();
}

void pclosepl()
{
    mmove(0, 0);
    dclosepl();
}
