// The calibration picture: the millimetre space, the plot space with its
// frame and diagonals, the margins as text, and a character cell, so that
// the device's scale can be checked with a ruler.
#include <cstdio>

#include "device.h"
#include "plot.h"

void calibrate()
{
    plotrec* g = plot_glob;
    // From here on the data are millimetres inside the plot space.
    g->DXA = g->PXA;
    g->DXZ = g->PXZ;
    g->DYA = g->PYA;
    g->DYZ = g->PYZ;
    const float cx = (g->DXA + g->DXZ) / 2, cy = (g->DYA + g->DYZ) / 2;
    const float x0 = g->PXA + 10;

    plotbox(0, g->MXA, g->MYA, g->MXZ, g->MYZ);
    frame();
    dmove(g->DXA, g->DYA);
    dcont(g->DXZ, g->DYZ);
    dmove(g->DXA, g->DYZ);
    dcont(g->DXZ, g->DYA);
    dlabel(cx, cy, "O");

    const auto d = [](float v) { return static_cast<double>(v); };
    char text[160];
    mlabel(x0, g->PYZ - g->charyz, "                xa       xz       yz       yz");
    snprintf(text, sizeof text, "plotbox:  %8g %8g %8g %8g", d(g->PXA), d(g->PXZ), d(g->PYA), d(g->PYZ));
    mlabel(x0, g->PYZ - 2 * g->charyz, text);
    snprintf(text, sizeof text, "margin:   %8g %8g %8g %8g", d(XA_MARG()), d(XZ_MARG()), d(YA_MARG()), d(YZ_MARG()));
    mlabel(x0, g->PYZ - 3 * g->charyz, text);
    snprintf(text, sizeof text, "screen:   %8g %8g %8g %8g", d(g->MXA), d(g->MXZ), d(g->MYA), d(g->MYZ));
    mlabel(x0, g->PYZ - 4 * g->charyz, text);

    plotbox(0, x0, cy, x0 + g->charxz, cy + g->charyz);
    plotbox(0, x0, cy, x0 - g->charxz, cy - g->charyz);
    mlabel(x0 + g->charxz / 2, cy + g->charyz / 2, "X");
}
