// The crosshair reader: a terminal report turned into a time and a level
// through the plot parameter record that the last plot left behind, and the
// placing of the text cursor for the prompts.
#include <cmath>
#include <cstdio>

#include "date.h"
#include "device.h"
#include "kivoed.h"
#include "zaruri.h"

xhstate xh;

namespace {

constexpr int GS = 0x1d, US = 0x1f;

// Millimetres per terminal unit of the tek4014 screen, the editor's device.
constexpr float mm_per_x = 350.5f / 4095.0f;
constexpr float mm_per_y = 270.9f / 3116.0f;

}  // namespace

bool xhair(int16_t* x, int16_t* y)
{
    int32_t ix = 0, iy = 0;
    if (!crosshair(&ix, &iy))
        return false;
    *x = static_cast<int16_t>(ix);
    *y = static_cast<int16_t>(iy);
    return true;
}

bool doxh(int32_t flag, const char* valfile)
{
    if (!xhair(&xh.xhx, &xh.xhy))
        return false;
    const plotrec* p = plot_glob;
    xh.xhymm = static_cast<float>(xh.xhy) * mm_per_y - p->MYA;
    xh.xhym = xh.xhymm - p->PYA;
    xh.xhyd = (p->DYZ - p->DYA) * xh.xhym / (p->PYZ - p->PYA) + p->DYA;
    xh.xhxmm = static_cast<float>(xh.xhx) * mm_per_x - p->MXA;
    xh.xhxm = xh.xhxmm - p->PXA;
    xh.xhxdd = (p->DXZ - p->DXA) * xh.xhxm / (p->PXZ - p->PXA) + p->DXA;

    // The time falls on a whole multiple of the interval from the time origin.
    double t = xh.xhxdd * p->tgrain + p->tbase;
    t = std::floor(t / p->tgrain) * p->tgrain;
    xh.xhxdd = t;
    dtoa_fmt = 2;
    dtoa(t, xh.xhdate);
    dtoa_fmt = 1;
    if (flag)
        xh.xhyval = value_at(valfile, t);
    return true;
}

void doxhcl(int32_t y)
{
    fflush(dev_stream());
    putc(GS, stdout);
    fflush(stdout);
    move(0, y);
    fflush(dev_stream());
    putc(US, stdout);
    fflush(stdout);
}

float value_at(const char* name, double t)
{
    bhandle* h = bopen_read(name);
    if (!h)
        return plot_glob->usym;
    const float v = bread1(h, t, xh.xhlzero);
    bclose(h);
    return v;
}
