// Shared steps of the package's tests.
#pragma once

#include <cstdint>

#include "mwcore.h"

// The tests reach the package's internals.
using namespace mw;

// The plot record, reset in place, as the plot program makes it for a tek4014 (the
// millimetre space, the missing value, no transformation), with the
// default plot window as data space; each test sets its own spaces.
inline void mw_record()
{
    make_glob();
    plotrec* p = plot_glob;
    *p = plotrec{};
    p->scale = 1;
    p->usym = 999999;
    setmill(0, 350.5f, 0, 270.9f);
    setplot(33.2f, 344.5f, 11.7f, 259.2f);
    setdata(33.2f, 344.5f, 11.7f, 259.2f);
}

// Transformation t over the data space [xa, xz] x [ya, yz], initialised.
inline void mw_use(int32_t t, float xa, float xz, float ya, float yz)
{
    plot_glob->trans = t;
    setdata(xa, xz, ya, yz);
    mw_init();
}

// A data point through the dispatcher into the plot window.
inline void mw_forward_pt(float x, float y, float& px, float& py)
{
    float pt[2] = {x, y};
    int32_t code = 1;
    mwtran_(&code, pt);
    px = pt[0];
    py = pt[1];
}
