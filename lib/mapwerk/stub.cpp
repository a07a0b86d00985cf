// Replacement entry points for programs built without the transformation
// package: a transformation ends the program; scale forcing does nothing.
#include <cstdio>
#include <cstdlib>

#include "mapwerk.h"

namespace {

[[noreturn]] void not_linked()
{
    fprintf(stderr, "Error: mwtran routines not linked in\n");
    exit(1);
}

}  // namespace

void mwtran_(int32_t*, float*) { not_linked(); }
double earthdist(double, double, double, double) { not_linked(); }
void mw_init() {}
bool mw_hidden(double, double) { return false; }
void mw_horizon(double vx, double vy, double, double, double* x, double* y)
{
    *x = vx;
    *y = vy;
}
void forcescale(float, int32_t) {}
void distscale(float, float, float, float, float) {}
void dumpscale() {}
