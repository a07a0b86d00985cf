// Cylindrical, conic and other map projections: Mercator, Miller and the
// transverse Mercator, the transverse Mercator and the polyconic on the
// ellipsoid, the Lambert conformal conic, the simple conics of Ptolemy and
// Kavraisky, the Albers equal-area conic and the sinusoidal projection.
//
// A forward routine turns (longitude, latitude) in degrees into the
// projection's plane. A point without a finite position there leaves as
// not-a-number in both coordinates, for the drawing layer to skip. An
// initialisation whose constants have no finite value is a fatal error.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "mwcore.h"

namespace mw {

namespace {

// Constants of the last initialisation, read by the forward routines.

// Transverse Mercator on the ellipsoid and polyconic.
double lamz;                               // zone meridian, degrees
double ep2;                                // second eccentricity squared
double e2;                                 // first eccentricity squared
double arc_a, arc_b, arc_c, arc_d, arc_e;  // meridian-arc coefficients
double k0;                                 // scale factor on the zone meridian
double xc, yc;                             // offset subtracted from every result

// Lambert conformal conic: cone constant, mean factor, radius of φ0.
double lam_n, lam_f, lam_rho0;

// Ptolemy and Kavraisky: cone constant, radius of the equator and of φ0.
double con_n, con_rhoe, con_rho0;

// Albers: series at e, q of both parallels, area constant, cone constant,
// radius term of the lower parallel, radius of φ0.
double alb_q, alb_q1, alb_q2, alb_s, alb_n, alb_g, alb_rho0;

bool finite(std::initializer_list<double> v)
{
    for (const double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

void need_centre(const char* routine)
{
    if (!finite({mc.cent[0], mc.cent[1]})) {
        kerror = 2;
        mwerr_(&kerror, routine, "Map centre %g %g is not finite", mc.cent[0], mc.cent[1]);
    }
}

void need_cone(const char* routine, std::initializer_list<double> v)
{
    if (!finite(v)) {
        kerror = 2;
        mwerr_(&kerror, routine, "No finite cone for standard parallels %g and %g, central latitude %g", mc.stanpar[0],
               mc.stanpar[1], mc.cent[1]);
    }
}

double sq(double x) { return x * x; }

double dlon(double lon) { return (lon - mc.cent[0]) * DEG; }

// Length of the meridian arc from the equator to latitude u (radians).
double arc(double u)
{
    return arc_a * u - arc_b * std::sin(2 * u) + arc_c * std::sin(4 * u) - arc_d * std::sin(6 * u) +
           arc_e * std::sin(8 * u);
}

}  // namespace

// ---- Helpers of the conics ------------------------------------------------

// The half angle is kept within [0, π/2]: the rounded degree factor puts
// the poles a hair beyond, where the tangent would change its sign. The
// pole of the aspect then gives a value near 0, the opposite pole infinity.
double eccsin(double lat)
{
    const double phi = lat * DEG;
    const double es = mc.ecc * std::sin(phi);
    const double half = limit(mc.spole * phi / 2 + QUARTERPI, 0, std::numbers::pi / 2);
    return std::pow((1 + es) / (1 - es), mc.ecc / 2) / std::tan(half);
}

double series(double x)
{
    const double x2 = x * x;
    return 1 + 2 * x2 / 3 + 3 * x2 * x2 / 5 + 4 * x2 * x2 * x2 / 7;
}

double radcur(double lat)
{
    return mc.er * mc.er * sq(std::cos(lat)) / (1 - mc.ecc * mc.ecc * sq(std::sin(lat)));
}

// ---- Cylindrical and pseudo-cylindrical -----------------------------------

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

void sinuso(double* p)
{
    p[0] = (p[0] - mc.cent[0]) * std::cos(p[1] * DEG);
    finite_or_nan(p);
}

// ---- Transverse Mercator on the ellipsoid and polyconic --------------------

void iutm(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("iutm");
    lamz = sign(mc.cent[0]) * (6 * std::trunc(std::fabs(mc.cent[0]) / 6) + 3);
    ep2 = (mc.ma * mc.ma - mc.mb * mc.mb) / (mc.mb * mc.mb);
    e2 = mc.ecc * mc.ecc;
    const double n = (mc.ma - mc.mb) / (mc.ma + mc.mb);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    arc_a = mc.ma * (1 - n + 1.25 * (n2 - n3) + 1.265625 * (n4 - n5));
    arc_b = 1.5 * mc.ma * (n - n2 + 0.875 * (n3 - n4) + 0.859375 * n5);
    arc_c = 0.9375 * mc.ma * (n2 - n3 + 0.75 * (n4 - n5));
    arc_d = 0.72916666667 * mc.ma * (n3 - n4 + 0.6875 * n5);
    arc_e = 0.615234375 * mc.ma * (n4 - n5);
    k0 = 0.9996;
    // The offset is the map's own image of (0, λ0); it only shifts the map.
    xc = yc = 0;
    double p[2] = {0, mc.cent[0]};
    if (plot_glob->trans == 28)
        polyco(p);
    else
        utm(p);
    xc = p[0];
    yc = p[1];
    if (!finite({lamz, ep2, arc_a, arc_b, arc_c, arc_d, arc_e, xc, yc})) {
        kerror = 2;
        mwerr_(&kerror, "iutm", "No finite zone offset for central longitude %g", mc.cent[0]);
    }
    mscale(2, shift, origin, gain);
}

void utm(double* p)
{
    const double lon = p[0], lat = p[1];
    const double l = std::fabs(lamz - lon) * DEG;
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

    p[0] = sign(lon - lamz) * (e1 * l + e3 * l * l * l + e5) - xc;
    p[1] = sign(lat) * (n2 * l * l + k0 * arc(u) + n4 * l * l * l * l + n6) - yc;
    finite_or_nan(p);
}

void polyco(double* p)
{
    const double lon = p[0], lat = p[1];
    const double l = std::fabs(lamz - lon) * DEG;
    const double u = std::fabs(lat) * DEG;
    double x, y;
    if (u == 0) {
        y = 0;
        x = l * mc.ma;
    } else {
        const double s = std::sin(u);
        const double nu = mc.ma / std::sqrt(1 - e2 * s * s);
        const double e = l * s;
        const double k = nu * std::cos(u) / s;
        y = 2 * k * sq(std::sin(e / 2)) + arc(u);
        x = k * std::sin(e);
    }
    // Units of 100 km. The offset, itself a result of this routine, is taken
    // off before the division: a constant shift all the same.
    p[0] = (lon > lamz ? x - xc : -x - xc) / 100000;
    p[1] = (lat < 0 ? -y - yc : y - yc) / 100000;
    finite_or_nan(p);
}

// ---- Lambert conformal conic ----------------------------------------------

void ilambe(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("ilambe");
    const double t0 = eccsin(std::fabs(mc.cent[1]));
    const double t1 = eccsin(std::fabs(mc.stanpar[0]));
    const double t2 = eccsin(std::fabs(mc.stanpar[1]));
    const double p1 = mc.stanpar[0] * DEG, p2 = mc.stanpar[1] * DEG;
    const double n1 = mc.er / std::sqrt(1 - sq(mc.ecc * std::sin(p1)));
    const double n2 = mc.er / std::sqrt(1 - sq(mc.ecc * std::sin(p2)));
    const double m1 = std::cos(p1), m2 = std::cos(p2);
    lam_n = std::fabs((std::log(m1) - std::log(m2) + std::log(n1) - std::log(n2)) / (std::log(t1) - std::log(t2)));
    lam_f = (n1 * m1 / (std::pow(t1, lam_n) * lam_n) + n2 * m2 / (std::pow(t2, lam_n) * lam_n)) / 2;
    lam_rho0 = std::pow(t0, lam_n) * lam_f;
    need_cone("ilambe", {lam_n, lam_f, lam_rho0});
    mscale(2, shift, origin, gain);
}

void lamber(double* p)
{
    const double lon = p[0];
    const double rho = std::fabs(std::pow(eccsin(p[1]), lam_n) * lam_f);
    double delta = std::fabs(lon - mc.cent[0]) * DEG;
    if (delta > PI_R)
        delta -= TWOPI;
    double x = rho * std::sin(lam_n * delta);
    if ((mc.spole < 0 && lon > mc.cent[0]) || (mc.spole > 0 && lon < mc.cent[0]))
        x = -x;
    p[0] = x;
    p[1] = lam_rho0 - rho * std::cos(lam_n * delta);
    finite_or_nan(p);
}

// ---- Simple equidistant conics ----------------------------------------------

void iptole(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("iptole");
    const double phi0 = mc.cent[1] * DEG;
    con_n = std::sin(phi0);
    con_rhoe = (1 / std::tan(phi0) + phi0) * mc.er;
    con_rho0 = con_rhoe - mc.er * phi0;
    if (!finite({con_n, con_rhoe, con_rho0})) {
        kerror = 2;
        mwerr_(&kerror, "iptole", "No finite cone for central latitude %g", mc.cent[1]);
    }
    mscale(2, shift, origin, gain);
}

void ikavra(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("ikavra");
    const double p1 = mc.stanpar[0] * DEG, p2 = mc.stanpar[1] * DEG;
    con_n = (std::cos(p1) - std::cos(p2)) / (p2 - p1);
    con_rhoe = mc.er / 2 * (std::cos(p1) / con_n + p1 + std::cos(p2) / con_n + p2);
    con_rho0 = con_rhoe - mc.er * mc.cent[1] * DEG;
    need_cone("ikavra", {con_n, con_rhoe, con_rho0});
    mscale(2, shift, origin, gain);
}

void ptolem(double* p)
{
    const double rho = con_rhoe - mc.er * p[1] * DEG;
    const double theta = con_n * dlon(p[0]);
    p[0] = rho * std::sin(theta);
    p[1] = con_rho0 - rho * std::cos(theta);
    finite_or_nan(p);
}

// ---- Albers equal-area conic ------------------------------------------------

void ialber(double* shift, double* origin, double* gain)
{
    mapcom();
    need_centre("ialber");
    const double u1 = std::fabs(mc.stanpar[0]) * DEG, u2 = std::fabs(mc.stanpar[1]) * DEG;
    const double ee = mc.ecc * mc.ecc;
    alb_q = series(mc.ecc);
    alb_q1 = series(mc.ecc * std::sin(u1)) * std::sin(u1) / alb_q;
    alb_q2 = series(mc.ecc * std::sin(u2)) * std::sin(u2) / alb_q;
    alb_s = mc.er * mc.er * (1 - ee) * (0.5 / (1 - ee) + 0.25 * std::log((1 + mc.ecc) / (1 - mc.ecc)) / mc.ecc);
    alb_n = (radcur(u1) - radcur(u2)) * 0.5 / ((alb_q2 - alb_q1) * alb_s);
    alb_g = radcur(u1) / (alb_n * alb_n);
    const double s0 = std::sin(std::fabs(mc.cent[1]) * DEG);
    const double q0 = s0 * series(mc.ecc * s0) / alb_q;
    alb_rho0 = std::sqrt(2 * alb_s * (alb_q1 - q0) / alb_n + alb_g);
    need_cone("ialber", {alb_q, alb_q1, alb_q2, alb_s, alb_n, alb_g, alb_rho0});
    mscale(2, shift, origin, gain);
}

void albers(double* p)
{
    const double lon = p[0], lat = p[1];
    // The hemisphere of the upper parallel counts as north.
    double s = std::sin(std::fabs(lat * DEG));
    if ((mc.stanpar[1] >= 0 && lat < 0) || (mc.stanpar[1] < 0 && lat > 0))
        s = -s;
    const double q = series(mc.ecc * s) * s / alb_q;
    const double rho = std::sqrt(2 * alb_s * (alb_q1 - q) / alb_n + alb_g);
    double delta = dlon(lon);
    if (std::fabs(delta) > PI_R)
        delta = sign(delta) * (TWOPI - std::fabs(delta));
    const double theta = std::fabs(delta) * alb_n;
    // A southern cone is the northern one of the mirrored latitudes, turned
    // back over the equator: north stays up and east to the right.
    const double x = rho * std::sin(theta), y = alb_rho0 - rho * std::cos(theta);
    p[0] = lon < mc.cent[0] ? -x : x;
    p[1] = mc.stanpar[1] >= 0 ? y : -y;
    finite_or_nan(p);
}

}  // namespace mw
