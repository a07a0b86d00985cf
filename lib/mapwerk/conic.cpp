// Conic map projections: the Lambert conformal conic, the simple conics of
// Ptolemy and Kavraisky and the Albers equal-area conic, with the helpers
// of the ellipsoidal cones.
//
// A forward routine turns (longitude, latitude) in degrees into the
// projection's plane. A point without a finite position there leaves as
// not-a-number in both coordinates, for the drawing layer to skip. An
// initialisation whose constants have no finite value is a fatal error.
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "mwcore.h"

namespace mw {

namespace {

// Constants of the last initialisation, read by the forward routines.

// Lambert conformal conic: cone constant, mean factor, radius of φ0.
double lam_n, lam_f, lam_rho0;

// Ptolemy and Kavraisky: cone constant, radius of the equator and of φ0.
double con_n, con_rhoe, con_rho0;

// Albers: series at e, q of both parallels, area constant, cone constant,
// radius term of the lower parallel, radius of φ0.
double alb_q, alb_q1, alb_q2, alb_s, alb_n, alb_g, alb_rho0;

void need_cone(const char* routine, std::initializer_list<double> v)
{
    if (!all_finite(v)) {
        kerror = 2;
        mwerr_(&kerror, routine, "No finite cone for standard parallels %g and %g, central latitude %g", mc.stanpar[0],
               mc.stanpar[1], mc.cent[1]);
    }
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

double radcur(double lat) { return mc.er * mc.er * sq(std::cos(lat)) / (1 - mc.ecc * mc.ecc * sq(std::sin(lat))); }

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
    if (!all_finite({con_n, con_rhoe, con_rho0})) {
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
