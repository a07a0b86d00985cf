// Plot styles: the dispatch of one data point by plot type, and the bar,
// tick and error-bar styles.
#include <cstdio>

#include "plot.h"

namespace {

// x of the previous bar: each bar spans from there to its own x.
float prevbar;

// Starts a segment at (x, y) after a dot there, so that the following
// dcont cuts the segment against its own start rather than against the
// last point of the previous tick or bar.
void start_at(float x, float y)
{
    xlast = x;
    ylast = y;
    firstpt = 0;
}

}  // namespace

void dgeneral(double x, double y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const plotrec* p = plot_glob;
    if (pdebug)
        printf("dgeneral(%g, %g) %s\n", static_cast<double>(fx), static_cast<double>(fy), type_name(p->type));
    switch (p->type) {
    case type_con: dcont(fx, fy); break;
    case type_pnt: dpoint(fx, fy); break;
    case type_bar: dbar(fx, fy); break;
    case type_tic: dtic(fx, fy); break;
    case type_res: drcont(fx, fy); break;
    case type_wra: dwrap(fx, fy); break;
    case type_noc: dcontn(fx, fy); break;
    default: break;  // NOP, and types without a style: only the symbol
    }
    if (p->symbol)
        dlabel(fx, fy, p->symbol);
}

void dgeneral_run(const float* x, const float* y, int32_t n)
{
    const plotrec* p = plot_glob;
    if (p->type == type_con && !p->symbol && !pdebug) {
        dcont_run(x, y, n);
        return;
    }
    for (int32_t k = 0; k < n; k++)
        dgeneral(x[k], y[k]);
}

void dbar(double x, double y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (firstpt)
        prevbar = fx - 1;
    plotbox(1, prevbar, plot_glob->barbase, fx, fy);
    firstpt = 0;
    prevbar = fx;
}

void dtic(double x, double y)
{
    const float fx = static_cast<float>(x), base = plot_glob->barbase;
    dmove(fx, base);
    start_at(fx, base);
    dcont(fx, y);
    lastok = 0;
}

void debar(double x, double y, double z)
{
    const plotrec* p = plot_glob;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    const float w = (p->DXZ - p->DXA) / (p->PXZ - p->PXA) * p->ebarwid * 0.5f;
    lastok = currok;
    currok = valid(fx, fy);
    if (!currok)
        return;
    const float top = fy + fz, bot = fy - fz;
    dmove(fx - w, top);
    start_at(fx - w, top);
    dcont(fx + w, top);
    dcont(fx, top);
    dcont(fx, bot);
    dcont(fx - w, bot);
    dcont(fx + w, bot);
}
