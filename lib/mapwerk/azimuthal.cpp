// Polar family (polar coordinates and the two nets for directional data)
// and the azimuthal map projections of a sphere.
//
// A point without a finite image (gnomonic 90 degrees or more from the
// centre, a perspective view from an elevation that has no horizon) leaves
// the forward routine as not-a-number in both coordinates; the drawing
// layer skips such points.
#include <cmath>
#include <limits>

#include "mwcore.h"

namespace mw {

namespace {

// Angular distance psi of the point from the map centre and azimuth alpha
// seen from the centre (radians, clockwise from north); the point's first
// coordinate becomes the longitude difference.
void azmcon(double* p, double* psi, double* alpha);

// Constants of the azimuthal initialisations, read by the forward routines
// until the next initialisation.
double theta0;   // colatitude of the map centre
double A, B;     // cos theta0 and sin theta0: sin and cos of the central latitude
double h;        // horizon angle of the perspective view
double sinphi0;  // sine and cosine of the central latitude, gnomonic
double cosphi0;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The point at radius r in direction alpha (clockwise from north).
void place(double* p, double r, double alpha)
{
    p[0] = r * std::sin(alpha);
    p[1] = r * std::cos(alpha);
    finite_or_nan(p);
}

}  // namespace

// ---- Polar family --------------------------------------------------------

void ipolar(double* shift, double* origin, double* gain) { mscale(1, shift, origin, gain); }

// (angle counter-clockwise from the x axis in degrees, radius).
void polar(double* p)
{
    const double a = p[0] * DEG, r = p[1];
    p[0] = r * std::cos(a);
    p[1] = r * std::sin(a);
    finite_or_nan(p);
}

// (azimuth clockwise from north in degrees, radius).
void npolar(double* p)
{
    p[0] = 90 - p[0];
    polar(p);
}

// Equal-angle net: (azimuth, dip); dip 0 on the unit circle, 90 at the centre.
void wulff(double* p)
{
    const double dip = limit(p[1], 0, 90);
    p[1] = std::tan((45 - dip / 2) * DEG);
    npolar(p);
}

// Equal-area net: as the equal-angle net with sin for tan.
void schmid(double* p)
{
    const double dip = limit(p[1], 0, 90);
    p[1] = std::sin((45 - dip / 2) * DEG);
    npolar(p);
}

// ---- Azimuthal maps ------------------------------------------------------

void iareae(double* shift, double* origin, double* gain)
{
    mapcom();
    theta0 = HALFPI - DEG * mc.cent[1];
    A = std::cos(theta0);
    B = std::sin(theta0);
    // An elevation ratio of -1 or between -1 and 0 has no horizon: h is NaN.
    h = mc.elev != 0 ? std::acos(1 / mc.elev) : NaN;
    mscale(2, shift, origin, gain);
}

namespace {

void azmcon(double* p, double* psi, double* alpha)
{
    if (p[0] == mc.cent[0] && p[1] == mc.cent[1]) {
        *psi = 0;
        *alpha = 0;
        return;
    }
    const double dl = (p[0] - mc.cent[0]) * DEG;
    p[0] = dl;
    const double theta = HALFPI - DEG * p[1];
    const double ct = std::cos(theta), st = std::sin(theta);
    const double cpsi = limit(A * ct + st * B * std::cos(std::fabs(dl)), -1, 1);
    *psi = std::acos(cpsi);
    if (std::fabs(dl) < 1e-5) {
        // On the central meridian (or a hair's breadth off it): straight
        // above or below the centre, so meridian lines draw without jumps.
        *alpha = theta < theta0 ? 0 : PI_R;
    } else if (std::fabs(theta0 - PI_R) < 3e-5) {
        // Centred on the south pole: the azimuth is the longitude difference.
        *alpha = dl;
    } else {
        const double spsi = std::sin(*psi);
        if (spsi == 0) {
            *alpha = PI_R - std::fabs(dl);
        } else {
            *alpha = std::acos(limit((ct - cpsi * A) / (spsi * B), -1, 1));
            if (dl < 0)
                *alpha = TWOPI - *alpha;
        }
    }
}

}  // namespace

// Lambert azimuthal equal-area.
void areaeq(double* p)
{
    double psi, alpha;
    azmcon(p, &psi, &alpha);
    place(p, 2 * std::sin(psi / 2), alpha);
}

// Azimuthal equidistant.
void disteq(double* p)
{
    double psi, alpha;
    azmcon(p, &psi, &alpha);
    place(p, psi, alpha);
}

// Orthographic; points beyond the horizon land on the rim.
void orthog(double* p)
{
    double psi, alpha;
    azmcon(p, &psi, &alpha);
    place(p, std::sin(limit(psi, -HALFPI, HALFPI)), alpha);
}

// Beyond the horizon: more than 90 degrees from the centre.
bool orthog_hidden(const double* p)
{
    double q[2] = {p[0], p[1]}, psi, alpha;
    azmcon(q, &psi, &alpha);
    return psi > HALFPI;
}

// Vertical perspective from mc.elev earth radii; points beyond the horizon are
// drawn on the horizon circle.
void perspe(double* p)
{
    double psi, alpha;
    azmcon(p, &psi, &alpha);
    if (std::isnan(h)) {
        p[0] = p[1] = NaN;
        return;
    }
    const double q = psi > h ? h : psi;
    const double l = mc.er * std::sqrt(mc.elev * mc.elev + 1 - 2 * mc.elev * std::cos(q));  // viewer to point
    const double s = mc.er * std::sin(q);
    // Distance of the point from the viewer along the view axis; zero when
    // the viewer stands on the surface (elevation ratio 0).
    const double along = std::sqrt(l * l - s * s);
    if (!(along > 0)) {
        p[0] = p[1] = NaN;
        return;
    }
    const double beta = std::atan(s / along);  // angle at the viewer
    place(p, std::tan(beta) * mc.er * (mc.elev + 1), alpha);
}

// Beyond the horizon: more than h from the centre; a view without a
// horizon has no image at all.
bool perspe_hidden(const double* p)
{
    double q[2] = {p[0], p[1]}, psi, alpha;
    azmcon(q, &psi, &alpha);
    return psi > h;
}

// Stereographic, with a correction for the ellipsoid.
void stereo(double* p)
{
    const double dl = (p[0] - mc.cent[0]) * DEG, phi = p[1] * DEG;
    const double es = mc.ecc * std::sin(std::fabs(phi));
    const double f = std::pow((1 - es) / (1 + es), mc.ecc / 2);
    const double sp = std::sin(phi), cp = std::cos(phi), cdl = std::cos(dl);
    const double k = 1 + sp * A + cp * B * cdl;
    if (!(k > 0)) {
        p[0] = p[1] = NaN;
        return;
    }
    p[0] = cp * f * std::sin(dl) / k;
    p[1] = (sp * B - cp * A * cdl) * f / k;
    finite_or_nan(p);
}

// ---- Gnomonic ------------------------------------------------------------

void ignomo(double* shift, double* origin, double* gain)
{
    mapcom();
    cosphi0 = std::cos(mc.cent[1] * DEG);
    sinphi0 = std::sin(mc.cent[1] * DEG);
    mscale(2, shift, origin, gain);
}

// Only the hemisphere around the centre has an image.
void gnomon(double* p)
{
    const double dl = (p[0] - mc.cent[0]) * DEG, phi = p[1] * DEG;
    const double sp = std::sin(phi), cp = std::cos(phi), cdl = std::cos(dl);
    const double cpsi = sp * sinphi0 + cp * cosphi0 * cdl;
    if (!(cpsi > 0)) {
        p[0] = p[1] = NaN;
        return;
    }
    p[0] = std::sin(dl) * cp / cpsi;
    p[1] = (sp * cosphi0 - sinphi0 * cp * cdl) / cpsi;
    finite_or_nan(p);
}

}  // namespace mw
