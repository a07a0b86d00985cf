// The sinusoidal projection, in degrees, a pseudocylindrical equal-area map;
// its initialisation is Mercator's (imerca), which fits the sampled frame.
//
// A point without a finite position leaves as not-a-number in both
// coordinates, for the drawing layer to skip.
#include <cmath>

#include "mwcore.h"

namespace mw {

void sinuso(double* p)
{
    p[0] = (p[0] - mc.cent[0]) * std::cos(p[1] * DEG);
    finite_or_nan(p);
}

}  // namespace mw
