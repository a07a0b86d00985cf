// Axis transformations: linear, decimal-logarithmic and natural-logarithmic
// x and y in any combination, each axis scaled on its own.
#include <cmath>

#include "mwcore.h"

namespace mw {

namespace {

double lg(double v) { return std::log10(noneg(v)); }
double ln(double v) { return std::log(noneg(v)); }

}  // namespace

// clang-format off
void linlin(double*) {}
void linlog(double* p) { p[1] = lg(p[1]); }
void linln(double* p) { p[1] = ln(p[1]); }
void loglin(double* p) { p[0] = lg(p[0]); }
void loglog(double* p) { p[0] = lg(p[0]); p[1] = lg(p[1]); }
void logln(double* p) { p[0] = lg(p[0]); p[1] = ln(p[1]); }
void lnlin(double* p) { p[0] = ln(p[0]); }
void lnlog(double* p) { p[0] = ln(p[0]); p[1] = lg(p[1]); }
void lnln(double* p) { p[0] = ln(p[0]); p[1] = ln(p[1]); }
// clang-format on

void ilinlg(double* shift, double* origin, double* gain)
{
    const plotrec* p = plot_glob;
    mscale(0, shift, origin, gain);
    shift[0] = p->PXA;
    shift[1] = p->PYA;
    double lo[2] = {p->DXA, p->DYA}, hi[2] = {p->DXZ, p->DYZ};
    mw_forward(lo);
    mw_forward(hi);
    origin[0] = lo[0];
    origin[1] = lo[1];
    gain[0] = (p->PXZ - p->PXA) / (hi[0] - lo[0]);
    gain[1] = (p->PYZ - p->PYA) / (hi[1] - lo[1]);
}

}  // namespace mw
