// The inside of the transformation package: the table of transformations,
// the scaling triple, the frame extent, the map constants and the shared
// helpers used by the initialisation and forward routines of every family.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mapwerk.h"

// Everything here is internal to the package (and its tests).
namespace mw {

// An initialisation fills the scaling triple it is given (the dispatcher
// passes tri's c0, c1, c2 as shift, origin and gain); a forward routine
// maps one point (x then y; longitude then latitude for maps, degrees) in
// place into the transformation's own plane.
using mw_init_fn = void (*)(double* shift, double* origin, double* gain);
using mw_fwd_fn = void (*)(double* p);
// Whether a data point lies beyond the horizon of a view that has one.
using mw_hidden_fn = bool (*)(const double* p);

struct trrow {
    int32_t num;
    const char* name;
    mw_fwd_fn forward;
    mw_init_fn init;
    mw_hidden_fn hidden = nullptr;  // set for the views with a horizon only
};
extern const trrow tr[ntrans];

// The scaling triple of the transformation in force, which its
// initialisation fills: plot = c0 + (p - c1) * c2, per axis.
struct triple {
    double c0[2], c1[2], c2[2];
};
extern triple tri;
// Extent of the sampled frame: x min, x max, y min, y max.
extern double fram[4];
extern int32_t initialized;
extern int32_t ktrflg, kerror, mapdigc;

// Map constants derived from the parameter vector by mapcom: the centre
// (longitude, latitude), the standard parallels, the ellipsoid's axes and
// eccentricity, the pole flag, the viewer's elevation (earth radii from the
// centre) and the earth radius.
struct mapconst {
    double cent[2] = {0, 0};
    double stanpar[2] = {0, 0};
    double ma = 0, mb = 0, ecc = 0, spole = 0, elev = 0, er = 0;
};
extern mapconst mc;

// Rounded constants the routines use.
constexpr double DEG = 0.017453293;
constexpr double HALFPI = 1.570796327;
constexpr double PI_R = 3.141592654;
constexpr double TWOPI = 6.283185308;
constexpr double QUARTERPI = 0.785398164;

void mw_space_init();
void mscale(int32_t type, double* shift, double* origin, double* gain);
void minmax(float x, float y);
void mapcom();
double limit(double x, double low, double high);
double noneg(double x);
double sign(double x);

// The forward routine of the transformation in force (the record's trans).
void mw_forward(double* p);

// Both coordinates become not-a-number unless both are finite, so that a
// point is either placed or not at all.
void finite_or_nan(double* p);

// Helpers of the map projections: whether every value is finite; a fatal
// error of the routine unless the map centre is finite; a longitude's
// difference from the central meridian, in radians; a square.
bool all_finite(std::initializer_list<double> v);
void need_centre(const char* routine);
double dlon(double lon);
inline double sq(double x) { return x * x; }

// Constants of the zone initialisation iutm, read by utm and polyco: the
// zone meridian (degrees), the second and first eccentricity squared, the
// meridian-arc coefficients, the scale factor on the zone meridian and the
// offset subtracted from every result.
struct zoneconst {
    double lamz = 0, ep2 = 0, e2 = 0;
    double arc_a = 0, arc_b = 0, arc_c = 0, arc_d = 0, arc_e = 0;
    double k0 = 0, xc = 0, yc = 0;
};
extern zoneconst zc;
// Length of the meridian arc from the equator to latitude u (radians).
double arc(double u);

// Helpers of the conics on the ellipsoid: the conformal latitude's
// eccentricity factor, the authalic series and the radius of curvature.
double eccsin(double lat);
double series(double x);
double radcur(double lat);

// ---- Families: initialisation and forward routines ----------------------
// Hooks (0) and the axis transformations (1..9).
void iuser(double* shift, double* origin, double* gain);
void user(double* p);
void ilinlg(double* shift, double* origin, double* gain);
void linlin(double* p);
void linlog(double* p);
void linln(double* p);
void loglin(double* p);
void loglog(double* p);
void logln(double* p);
void lnlin(double* p);
void lnlog(double* p);
void lnln(double* p);

// Polar family (10..13) and azimuthal maps (18..23).
void ipolar(double* shift, double* origin, double* gain);
void polar(double* p);
void npolar(double* p);
void wulff(double* p);
void schmid(double* p);
void iareae(double* shift, double* origin, double* gain);
void areaeq(double* p);
void disteq(double* p);
void orthog(double* p);
void perspe(double* p);
bool orthog_hidden(const double* p);
bool perspe_hidden(const double* p);
void stereo(double* p);
void ignomo(double* shift, double* origin, double* gain);
void gnomon(double* p);

// Cylindrical maps (14..17).
void imerca(double* shift, double* origin, double* gain);
void mercat(double* p);
void miller(double* p);
void transv(double* p);
void iutm(double* shift, double* origin, double* gain);
void utm(double* p);

// Conic maps (24..27).
void ilambe(double* shift, double* origin, double* gain);
void lamber(double* p);
void iptole(double* shift, double* origin, double* gain);
void ikavra(double* shift, double* origin, double* gain);
void ptolem(double* p);
void ialber(double* shift, double* origin, double* gain);
void albers(double* p);

// The polyconic (28, initialised by iutm) and the pseudocylindrical
// sinusoidal (29, initialised by imerca).
void polyco(double* p);
void sinuso(double* p);

// Pole rotation (30): its routines are not linked in; both end with a
// fatal error.
void none(double* shift, double* origin, double* gain);
void newpl(double* p);

}  // namespace mw
