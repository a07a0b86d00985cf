// Cylindrical map projections: Mercator on the ellipsoid, Miller and the
// transverse Mercator on the sphere, and the transverse Mercator on the
// ellipsoid in zones (utm), whose zone initialisation the polyconic shares.
//
// A forward routine turns (longitude, latitude) in degrees into the
// projection's plane. A point without a finite position there leaves as
// not-a-number in both coordinates, for the drawing layer to skip. An
// initialisation whose constants have no finite value is a fatal error.
#include <cmath>
#include <limits>

#include "mwcore.h"

namespace mw {

zoneconst zc;

double arc(double u)
{
    return zc.arc_a * u - zc.arc_b * std::sin(2 * u) + zc.arc_c * std::sin(4 * u) - zc.arc_d * std::sin(6 * u) +
           zc.arc_e * std::sin(8 * u);
}

// ---- Mercator, Miller, transverse Mercator ----------------------------------

void imerca(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("imerca");
    mscale(2, shift, origin, gain);
}

void mercat(double* p)
{
    const double lat = limit(p[1], -89.9, 89.9);
    const double u = std::fabs(lat) * DEG;
    const double es = mc.ecc * std::sin(u);
    p[0] = dlon(p[0]);
    p[1] = sign(lat) * (std::log(std::tan(u / 2 + QUARTERPI)) + mc.ecc / 2 * std::log((1 - es) / (1 + es)));
    finite_or_nan(p);
}

void miller(double* p)
{
    const double lat = p[1];
    p[0] = dlon(p[0]);
    p[1] = sign(lat) * 1.25 * std::log(std::tan(0.4 * std::fabs(lat * DEG) + QUARTERPI));
    finite_or_nan(p);
}

void transv(double* p)
{
    const double dl = dlon(p[0]);
    const double phi = p[1] * DEG;
    const double b = std::cos(phi) * std::sin(dl);
    // B = ±1 are the poles of the transverse aspect, at infinity. With the
    // rounded degree factor the points 90 degrees off the centre on the
    // equator land a few units in the last place short of 1, so anything
    // that close counts as the pole.
    if (!(std::fabs(b) < 1 - 1e-12)) {
        p[0] = p[1] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    p[0] = 0.5 * std::log((b + 1) / (1 - b));
    // atan2(tan φ, cos |Δλ|) with both terms multiplied by cos φ, which
    // keeps a pole on its own side when φ comes out a hair beyond 90°.
    p[1] = std::atan2(std::sin(phi), std::cos(phi) * std::cos(std::fabs(dl)));
    finite_or_nan(p);
}

// ---- Transverse Mercator on the ellipsoid ------------------------------------

void iutm(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("iutm");
    zc.lamz = sign(mc.cent[0]) * (6 * std::trunc(std::fabs(mc.cent[0]) / 6) + 3);
    zc.ep2 = (mc.ma * mc.ma - mc.mb * mc.mb) / (mc.mb * mc.mb);
    zc.e2 = mc.ecc * mc.ecc;
    const double n = (mc.ma - mc.mb) / (mc.ma + mc.mb);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    zc.arc_a = mc.ma * (1 - n + 1.25 * (n2 - n3) + 1.265625 * (n4 - n5));
    zc.arc_b = 1.5 * mc.ma * (n - n2 + 0.875 * (n3 - n4) + 0.859375 * n5);
    zc.arc_c = 0.9375 * mc.ma * (n2 - n3 + 0.75 * (n4 - n5));
    zc.arc_d = 0.72916666667 * mc.ma * (n3 - n4 + 0.6875 * n5);
    zc.arc_e = 0.615234375 * mc.ma * (n4 - n5);
    zc.k0 = 0.9996;
    // The offset is the map's own image of (0, λ0); it only shifts the map.
    zc.xc = zc.yc = 0;
    double p[2] = {0, mc.cent[0]};
    if (plot_glob->trans == 28)
        polyco(p);
    else
        utm(p);
    zc.xc = p[0];
    zc.yc = p[1];
    if (!all_finite({zc.lamz, zc.ep2, zc.arc_a, zc.arc_b, zc.arc_c, zc.arc_d, zc.arc_e, zc.xc, zc.yc})) {
        kerror = 2;
        mwerr_(&kerror, "iutm", "No finite zone offset for central longitude %g", mc.cent[0]);
    }
    mscale(2, shift, origin, gain);
}

void utm(double* p)
{
    const double lon = p[0], lat = p[1];
    const double k0 = zc.k0, ep2 = zc.ep2, e2 = zc.e2;
    const double l = std::fabs(zc.lamz - lon) * DEG;
    const double u = std::fabs(lat) * DEG;
    const double s = std::sin(u), g = std::cos(u), t2 = sq(std::tan(u));
    const double nu = mc.ma / std::sqrt(1 - e2 * s * s);
    const double g2 = g * g, g3 = g2 * g, g5 = g3 * g2;

    const double n2 = k0 * nu / 2 * s * g;
    const double n4 = k0 * nu * s * g3 * (5 - t2 + 9 * ep2 * g2 + 4 * ep2 * ep2 * g2 * g2) / 24;
    const double n6 = k0 * std::pow(l, 6) * 0.0013888889 * nu * s * g5 *
                      (61 - 58 * t2 + t2 * t2 + 270 * ep2 * g2 - 330 * ep2 * s * s);
    const double e1 = k0 * nu * g;
    const double e3 = k0 * nu / 6 * g3 * (1 - t2 + ep2 * g2);
    const double e5 = k0 * std::pow(l, 5) * 0.0083333333 * nu * g5 *
                      (5 - 18 * t2 + t2 * t2 + 14 * ep2 * g2 - 58 * ep2 * s * s);

    p[0] = sign(lon - zc.lamz) * (e1 * l + e3 * l * l * l + e5) - zc.xc;
    p[1] = sign(lat) * (n2 * l * l + k0 * arc(u) + n4 * l * l * l * l + n6) - zc.yc;
    finite_or_nan(p);
}

}  // namespace mw
