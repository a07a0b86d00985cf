// Scale forcing (a fixed scale, map scale or paper length, reached by
// shrinking the plot window or the data space about its centre), the scale
// report, and great-circle geometry on a sphere.
#include <cmath>
#include <cstdio>

#include "mwcore.h"

using namespace mw;

namespace {

// Reference point of the great-circle routines.
double st0, ct0, phi0;

constexpr double RAD = 0.0174532925;
constexpr double EARTH_KM = 6378.163;

double d(float v) { return static_cast<double>(v); }

// The x millimetre position of a data point.
double mmx(double x, double y)
{
    mw_dtom(&x, &y);
    return static_cast<float>(x);
}

void print_plot(const char* what, float a, float b, float c, float e)
{
    if (debug)
        printf("%s %9g %9g %9g %9g\n", what, d(a), d(b), d(c), d(e));
}

}  // namespace

void pshrink(float f)
{
    const plotrec* p = plot_glob;
    print_plot("plot", p->PXA, p->PXZ, p->PYA, p->PYZ);
    const float hx = (p->PXZ - p->PXA) * (1 - f) * 0.5f;
    const float hy = (1 - f) * (p->PYZ - p->PYA) * 0.5f;
    setplot(p->PXA + hx, p->PXZ - hx, p->PYA + hy, p->PYZ - hy);
    print_plot("plot", p->PXA, p->PXZ, p->PYA, p->PYZ);
}

void dshrink(float f)
{
    const plotrec* p = plot_glob;
    print_plot("data", p->DXA, p->DXZ, p->DYA, p->DYZ);
    const float hx = (p->DXZ - p->DXA) * (1 - f) * 0.5f;
    const float hy = (1 - f) * (p->DYZ - p->DYA) * 0.5f;
    setdata(p->DXA + hx, p->DXZ - hx, p->DYA + hy, p->DYZ - hy);
    print_plot("data", p->DXA, p->DXZ, p->DYA, p->DYZ);
}

void refpt(double lat, double lon)
{
    st0 = std::cos(lat);
    ct0 = std::sin(lat);
    phi0 = lon;
}

void cvrtop(float x, float y, float* r, float* theta)
{
    *r = static_cast<float>(std::hypot(x, y));
    *theta = static_cast<float>(std::atan2(y, x));
}

void delaz(double lat, double lon, float* dist, float* az, float* baz)
{
    const double dl = lon - phi0;
    const double cf = std::cos(lat), sf = std::sin(lat), cd = std::cos(dl), sd = std::sin(dl);
    float r;
    cvrtop(static_cast<float>(sf * st0 - cf * ct0 * cd), static_cast<float>(cf * sd), &r, az);
    const double cosd = cd * cf * st0 + sf * ct0;
    *dist = static_cast<float>(std::atan2(r, cosd));
    float rb;
    cvrtop(static_cast<float>(cf * ct0 - sf * st0 * cd), static_cast<float>(-st0 * sd), &rb, baz);
    if (*az < 0)
        *az += 6.2831853f;
    if (*baz < 0)
        *baz += 6.2831853f;
}

double earthdist(double lon0, double lat0, double lon1, double lat1)
{
    refpt(lat0 * RAD, lon0 * RAD);
    float dist, az, baz;
    delaz(lat1 * RAD, lon1 * RAD, &dist, &az, &baz);
    return static_cast<double>(dist) * EARTH_KM;
}

void forcescale(float s, int32_t earth)
{
    const plotrec* p = plot_glob;
    for (int32_t pass = 5; pass >= 0; pass--) {
        if (p->trans != 0)
            mw_init();
        const double want = earth ? earthdist(p->DXA, p->DYA, p->DXZ, p->DYA) * 1000000 : d(p->DXZ - p->DXA);
        const double m = mmx(p->DXZ, p->DYA) - mmx(p->DXA, p->DYA);
        const double k = m > 0 ? want / m : 0;
        if (debug)
            printf("%s forcescale %d: m=%10g d=%10g s: %12g %12g\n", earth ? "E" : "A", pass, m, want, d(s), k);
        if (s == 0 || k == 0) {
            fprintf(stderr, "Forcescale error.\n");
            return;
        }
        if (k == s)
            return;
        if (k < s)
            pshrink(static_cast<float>(k / s));
        else
            dshrink(static_cast<float>(s / k));
    }
}

void distscale(float x0, float y0, float x1, float y1, float dd)
{
    const plotrec* p = plot_glob;
    for (int32_t pass = 5; pass >= 0; pass--) {
        if (p->trans != 0)
            mw_init();
        double ax = x0, ay = y0, bx = x1, by = y1;
        mw_dtom(&ax, &ay);
        mw_dtom(&bx, &by);
        const double q = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        const double m = std::sqrt(q);
        if (debug) {
            printf("%10g %10g %10g %10g\n", d(x0), d(y0), d(x1), d(y1));
            printf("%10g %10g %10g %10g %10g\n", ax, ay, bx, by, q);
            printf("distscale %d: %12g %12g\n", pass, d(dd), m);
        }
        if (dd == 0 || m == 0) {
            fprintf(stderr, "Distscale error.\n");
            return;
        }
        if (m == dd)
            return;
        if (m > dd)
            pshrink(static_cast<float>(dd / m));
        else
            dshrink(static_cast<float>(m / dd));
    }
}

void dumpscale()
{
    const plotrec* p = plot_glob;
    if (p->trans != 0)
        mw_init();
    double px0 = p->DXA, py0 = p->DYA, px1 = p->DXZ, py1 = p->DYZ;
    mw_dtom(&px0, &py0);
    mw_dtom(&px1, &py1);
    const double pdx = px1 - px0, pdy = py1 - py0;
    const double dx = d(p->DXZ - p->DXA), dy = d(p->DYZ - p->DYA);
    const double ex = earthdist(p->DXA, p->DYA, p->DXZ, p->DYA) * 1000000;
    const double ey = earthdist(p->DXA, p->DYA, p->DXA, p->DYZ) * 1000000;
    printf("space          xa         xz      delta");
    printf("               ya         yz      delta\n");
    printf("data:  %10g %10g %10g       %10g %10g %10g\n", d(p->DXA), d(p->DXZ), dx, d(p->DYA), d(p->DYZ), dy);
    printf("plot:  %10g %10g %10g       %10g %10g %10g\n", px0, px1, pdx, py0, py1, pdy);
    printf("\n");
    printf("absolute scale:            %12g", dx / pdx);
    printf("                           %12g\n", dy / pdy);
    printf("map scale:                 %12g", std::fabs(ex) / pdx);
    printf("                           %12g\n", std::fabs(ey) / pdy);
}
