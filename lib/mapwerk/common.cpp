// Shared machinery of the package: the parameter fill, frame sampling and
// uniform scaling, map constants, and the small helpers of several
// families.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "mwcore.h"

namespace mw {

triple tri;
double fram[4];
int32_t initialized;
int32_t ktrflg, kerror, mapdigc;
mapconst mc;

namespace {

bool filled;

// Corners (rows 0..3) and edge midpoints (4..7) of the data space, as
// indexes into DXA, DXZ, DYA, DYZ.
constexpr int32_t s[8][4] = {{0, 0, 2, 2}, {0, 0, 3, 3}, {1, 1, 2, 2}, {1, 1, 3, 3},
                             {0, 0, 2, 3}, {0, 1, 3, 3}, {1, 1, 2, 3}, {0, 1, 2, 2}};

float edge(int32_t i)
{
    const plotrec* p = plot_glob;
    const float e[4] = {p->DXA, p->DXZ, p->DYA, p->DYZ};
    return e[i];
}

void sample(int32_t row)
{
    const int32_t* r = s[row];
    minmax((edge(r[0]) + edge(r[1])) / 2, (edge(r[2]) + edge(r[3])) / 2);
}

bool unset(int32_t slot) { return trans[slot] == plot_glob->usym; }

double slot_or(int32_t slot, double dflt) { return unset(slot) ? dflt : trans[slot]; }

double d(float v) { return static_cast<double>(v); }

}  // namespace

void mw_space_init()
{
    if (filled)
        return;
    const plotrec* p = plot_glob;
    for (int32_t i = 0; i < 9; i++)
        if (!settrans[i])
            trans[i] = p->usym;
    if (debug) {
        printf("kivo_init: PS = %g %g %g %g\n", d(p->MXA), d(p->MXZ), d(p->MYA), d(p->MYZ));
        printf("kivo_init: SS = %g %g %g %g\n", d(p->PXA), d(p->PXZ), d(p->PYA), d(p->PYZ));
        printf("kivo_init: DS = %g %g %g %g\n", d(p->DXA), d(p->DXZ), d(p->DYA), d(p->DYZ));
    }
    filled = true;
}

double limit(double x, double low, double high)
{
    if (x < low)
        x = low;
    if (x > high)
        x = high;
    return x;
}

double noneg(double x)
{
    if (x > 0)
        return x;
    if (x <= 0)
        return 1.0;
    kerror = 2;
    mwerr_(&kerror, "mwtran", "Can not take log of number <= 0. trans=");
}

double sign(double x) { return x < 0 ? -1.0 : 1.0; }

// A sample without a finite image (a projection's point at infinity) does
// not widen the frame.
void minmax(float x, float y)
{
    double p[2] = {x, y};
    mw_forward(p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        return;
    if (!initialized) {
        fram[0] = fram[1] = p[0];
        fram[2] = fram[3] = p[1];
        initialized = 1;
        return;
    }
    fram[0] = std::min(fram[0], p[0]);
    fram[1] = std::max(fram[1], p[0]);
    fram[2] = std::min(fram[2], p[1]);
    fram[3] = std::max(fram[3], p[1]);
}

void mscale(int32_t type, double* shift, double* origin, double* gain)
{
    plotrec* p = plot_glob;
    initialized = 0;
    switch (type) {
    case 0:
        for (int32_t r = 0; r < 4; r++)
            sample(r);
        break;
    case 1:
        for (const float y : {p->DYA, p->DYZ}) {
            minmax(p->DXA, y);
            // Every multiple of 90 degrees inside the angle range; a range
            // too wide to step through is sampled at its ends only.
            const double first = 90 * std::floor(d(p->DXA) / 90) + 90;
            if ((d(p->DXZ) - first) / 90 < 100000)
                for (double x = first; x < p->DXZ; x += 90)
                    minmax(static_cast<float>(x), y);
            minmax(p->DXZ, y);
        }
        break;
    case 2:
        for (int32_t r = 0; r < 8; r++)
            sample(r);
        if (p->DXA < mc.cent[0] && mc.cent[0] < p->DXZ)
            minmax(static_cast<float>(mc.cent[0]), p->DYA);
        minmax(static_cast<float>(mc.cent[0]), p->DYZ);
        break;
    default: kerror = 2; mwerr_(&kerror, "mscale", "Illegal scale type");
    }
    if (!initialized || fram[0] == fram[1] || fram[2] == fram[3]) {
        kerror = 2;
        mwerr_(&kerror, "mscale", "Divide by zero in scaling type");
    }
    if (mapdigc) {
        setplot(static_cast<float>(fram[0]), static_cast<float>(fram[1]), static_cast<float>(fram[2]),
                static_cast<float>(fram[3]));
        mapdigc = 0;
    }
    if (type == 1 || type == 2) {
        const double k = std::min((p->PXZ - p->PXA) / (fram[1] - fram[0]), (p->PYZ - p->PYA) / (fram[3] - fram[2]));
        shift[0] = (d(p->PXA) + d(p->PXZ)) / 2 - k * (fram[0] + fram[1]) / 2;
        shift[1] = (d(p->PYA) + d(p->PYZ)) / 2 - k * (fram[2] + fram[3]) / 2;
        origin[0] = origin[1] = 0;
        gain[0] = gain[1] = k;
    }
}

void mapcom()
{
    const plotrec* p = plot_glob;
    mapconst m;
    m.cent[0] = slot_or(0, (d(p->DXA) + d(p->DXZ)) / 2);
    m.cent[1] = slot_or(1, (d(p->DYA) + d(p->DYZ)) / 2);
    m.stanpar[0] = slot_or(2, p->DYA + (p->DYZ - p->DYA) / 6);
    m.stanpar[1] = slot_or(3, p->DYA + 5 * (p->DYZ - p->DYA) / 6);
    m.ma = slot_or(4, 6378388.0);
    m.mb = slot_or(5, 6356911.9462);
    m.spole = unset(6) ? 1.0 : -1.0;
    m.elev = slot_or(7, 1.0) + 1.0;
    m.er = slot_or(8, 3437.9768);
    m.ecc = std::sqrt((m.ma * m.ma - m.mb * m.mb) / (m.ma * m.ma));
    mc = m;
}

void finite_or_nan(double* p)
{
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        p[0] = p[1] = std::numeric_limits<double>::quiet_NaN();
}

bool all_finite(std::initializer_list<double> v)
{
    for (const double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

void need_centre(const char* routine)
{
    if (!all_finite({mc.cent[0], mc.cent[1]})) {
        kerror = 2;
        mwerr_(&kerror, routine, "Map centre %g %g is not finite", mc.cent[0], mc.cent[1]);
    }
}

double dlon(double lon) { return (lon - mc.cent[0]) * DEG; }

}  // namespace mw
