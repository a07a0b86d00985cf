// Shared steps of the package's tests.
#pragma once

#include <cstdint>

#include "mwcore.h"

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
