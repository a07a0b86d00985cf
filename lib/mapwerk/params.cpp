// State that the plot program shares with the package, in the package and
// in its replacement alike: the map parameters set by keywords, the
// distance-scale points, and the hooks the plot layers fill in.
#include "mapwerk.h"

float trans[9] = {999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999};
int32_t settrans[9];
float dsca_x0, dsca_y0, dsca_x1, dsca_y1;

namespace {

void identity(double*, double*) {}
void nothing() {}

}  // namespace

void (*mw_dtom)(double* x, double* y) = identity;
void (*mw_close)() = nothing;
