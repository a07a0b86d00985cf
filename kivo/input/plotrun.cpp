// The plot run: one plot of the cycle's input, from the layout of the plot
// window through the device, the frame and title, the data and the queued
// drawings to the hard copy.
#include "device.h"
#include "input.h"
#include "kivo.h"
#include "plot.h"

void fframe()
{
    plotrec* g = plot_glob;
    const float dxa = g->DXA, dxz = g->DXZ, dya = g->DYA, dyz = g->DYZ;
    // Relabel an axis to run from 0 to scale x width without moving the data.
    if (shorz != 0) {
        g->DXZ = shorz * (g->DXZ - g->DXA);
        g->DXA = 0;
    }
    if (svert != 0) {
        g->DYZ = svert * (g->DYZ - g->DYA);
        g->DYA = 0;
    }
    // Frame and axes for this data space: drawn here once the frame code exists.
    g->DXA = dxa;
    g->DXZ = dxz;
    g->DYA = dya;
    g->DYZ = dyz;
}

void kivo_plot()
{
    plotrec* g = plot_glob;

    // Scan: the first pass and auto-scaling of the data space go here.

    if (g->type == 3)  // BAR: room for the first bar
        g->DXA -= 1;
    if (g->barbase == 0 && (g->DYA > 0 || g->DYZ < 0))
        g->barbase = g->DYA;

    if (label_) {
        // The given title moves inside the top left corner of the window.
        if (title_)
            new_string(g->PXA + 2, g->PYZ - 1.5 * g->charyz, title_, 0);
        title_ = make_label();
    }

    // The frame is lettered at a fixed size, whatever the parameters say.
    const float charxz = g->charxz, charyz = g->charyz;
    g->charxz = 3.4f;
    g->charyz = 5.7f;
    if (plotset == 0)
        repartxy();

    // Scale forcing goes here.

    if (popened == 0) {
        popenpl();
        popened = 1;
    }
    if (dump)
        pdump();
    // The scale dump for sscale goes here.
    if (erase_)
        erase();
    if (calib)
        calibrate();
    if (frame_)
        fframe();
    // The title goes here.

    g->charxz = charxz;
    g->charyz = charyz;
    if (noplot_)
        return;

    const int32_t softlt = g->softlt;
    if (ssoftlet)
        g->softlt = 1;

    // The data pass goes here (the z sizes it sets are undone below).

    g->charxz = charxz;
    g->charyz = charyz;
    g->softlt = softlt;
    if (ssoftlet)
        g->softlt = 1;
    doit();
    g->softlt = softlt;

    if (repro_)
        repro();
}
