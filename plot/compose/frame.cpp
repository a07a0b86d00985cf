// The frame around the data box with its two axes, and the plot title.
#include "plot.h"

void frame()
{
    fra_box();
    xaxis();
    yaxis();
}

// Under a transformation the box edges are curves: the axes draw them.
void fra_box()
{
    const plotrec* p = plot_glob;
    if (p->trans == 0)
        plotbox(1, p->DXA, p->DYA, p->DXZ, p->DYZ);
}

// The title starts at the left edge of the plot window, half a character
// above its top (the room the top margin keeps when a title is held).
void title(const char* s)
{
    if (!s)
        return;
    const plotrec* p = plot_glob;
    const float up = drawopt.title_ ? p->charyz / 2 : 0;
    mlabel(p->PXA, p->PYZ + up, s);
}
