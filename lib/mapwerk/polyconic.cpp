// The polyconic projection on the ellipsoid, about the zone meridian of the
// transverse Mercator's zone initialisation (iutm), in units of 100 km.
//
// A point without a finite position leaves as not-a-number in both
// coordinates, for the drawing layer to skip.
#include <cmath>

#include "mwcore.h"

namespace mw {

void polyco(double* p)
{
    const double lon = p[0], lat = p[1];
    const double l = std::fabs(zc.lamz - lon) * DEG;
    const double u = std::fabs(lat) * DEG;
    double x, y;
    if (u == 0) {
        y = 0;
        x = l * mc.ma;
    } else {
        const double s = std::sin(u);
        const double nu = mc.ma / std::sqrt(1 - zc.e2 * s * s);
        const double e = l * s;
        const double k = nu * std::cos(u) / s;
        y = 2 * k * sq(std::sin(e / 2)) + arc(u);
        x = k * std::sin(e);
    }
    // Units of 100 km. The offset, itself a result of this routine, is taken
    // off before the division: a constant shift all the same.
    p[0] = (lon > zc.lamz ? x - zc.xc : -x - zc.xc) / 100000;
    p[1] = (lat < 0 ? -y - zc.yc : y - zc.yc) / 100000;
    finite_or_nan(p);
}

}  // namespace mw
