// The dispatcher: initialisation, the forward mapping into the plot window
// and its numerical inverse, over the table of 31 transformations.
#include <cmath>
#include <cstdio>
#include <limits>

#include "mwcore.h"
#include "traceid.h"

namespace mw {

constexpr trrow tr[ntrans] = {
    {0, "user", user, iuser},
    {1, "linlin", linlin, ilinlg},
    {2, "linlog", linlog, ilinlg},
    {3, "linln", linln, ilinlg},
    {4, "loglin", loglin, ilinlg},
    {5, "loglog", loglog, ilinlg},
    {6, "logln", logln, ilinlg},
    {7, "lnlin", lnlin, ilinlg},
    {8, "lnlog", lnlog, ilinlg},
    {9, "lnln", lnln, ilinlg},
    {10, "polar", polar, ipolar},
    {11, "npolar", npolar, ipolar},
    {12, "wulff", wulff, ipolar},
    {13, "schmidt", schmid, ipolar},
    {14, "mercator", mercat, imerca},
    {15, "miller", miller, imerca},
    {16, "transvers", transv, imerca},
    {17, "utm", utm, iutm},
    {18, "areaequal", areaeq, iareae},
    {19, "distequal", disteq, iareae},
    {20, "gnomonic", gnomon, ignomo},
    {21, "orthograp", orthog, iareae, orthog_hidden},
    {22, "perspect", perspe, iareae, perspe_hidden},
    {23, "stereo", stereo, iareae},
    {24, "lambert", lamber, ilambe},
    {25, "ptolemy", ptolem, iptole},
    {26, "kavraisky", ptolem, ikavra},
    {27, "albers", albers, ialber},
    {28, "polyconic", polyco, iutm},
    {29, "sinusoida", sinuso, imerca},
    {30, "newpole", newpl, none},
};

// Each row carries its own number and the name the keywords know it by.
constexpr bool table_matches_names()
{
    for (int32_t i = 0; i < ntrans; i++)
        if (tr[i].num != i || trans_names[i] != tr[i].name)
            return false;
    return true;
}
static_assert(table_matches_names());

namespace {

int32_t current() { return plot_glob->trans; }

[[noreturn]] void fatal(const char* routine, const char* message)
{
    kerror = 2;
    mwerr_(&kerror, routine, "%s", message);
}

void initialise(int32_t code)
{
    const plotrec* p = plot_glob;
    const int32_t t = current();
    if (t < 0 || t >= ntrans)
        fatal("mwtran", "Illegal transformation of");
    mapdigc = code > 3 ? 1 : 0;
    const int32_t inverted = (p->MXA > p->MXZ) + (p->MYA > p->MYZ) + (p->PXA > p->PXZ) + (p->PYA > p->PYZ) +
                             (p->DXA > p->DXZ) + (p->DYA > p->DYZ);
    if (inverted != 0)
        fatal("mwtran", "Plot space NOT initialized properly for this many elements");
    tr[t].init(tri.c0, tri.c1, tri.c2);
    ktrflg = 0;
}

// A double in single precision; beyond its range the value becomes an
// infinity of the same sign (not-a-number stays as it is).
float to_f32(double v)
{
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return static_cast<float>(std::copysign(HUGE_VAL, v));
    return static_cast<float>(v);
}

// The point in the transformation's plane, then scaled into the window.
void forward(float* pt)
{
    double p[2] = {pt[0], pt[1]};
    mw_forward(p);
    pt[0] = to_f32(tri.c0[0] + (p[0] - tri.c1[0]) * tri.c2[0]);
    pt[1] = to_f32(tri.c0[1] + (p[1] - tri.c1[1]) * tri.c2[1]);
}

void transformed(const double* v, double* out)
{
    out[0] = v[0];
    out[1] = v[1];
    mw_forward(out);
}

// A bracket is narrow enough at 1e-5 data units, or when halving it no
// longer changes it (large values whose spacing exceeds 1e-5).
bool settled(double low, double high)
{
    const double mid = (high + low) / 2;
    return std::fabs(high - low) < 1e-5 || mid == low || mid == high;
}

// Searches the data point whose image is the given plot point, axis by
// axis: widen a bracket from the data space, then bisect.
void inverse(float* pt)
{
    const plotrec* p = plot_glob;
    const double t[2] = {(pt[0] - tri.c0[0]) / tri.c2[0] + tri.c1[0], (pt[1] - tri.c0[1]) / tri.c2[1] + tri.c1[1]};
    double low[2] = {p->DXA, p->DYA}, high[2] = {p->DXZ, p->DYZ};
    for (int32_t n = 1;; n++) {
        double fl[2], fh[2];
        transformed(low, fl);
        transformed(high, fh);
        int32_t sides = 0;
        for (int a = 0; a < 2; a++) {
            const double w = high[a] - low[a];
            const bool rising = fl[a] < fh[a];
            if (rising ? t[a] < fl[a] : t[a] > fl[a])
                low[a] -= 0.25 * w;
            else
                sides++;
            if (rising ? t[a] > fh[a] : t[a] < fh[a])
                high[a] += 0.25 * (high[a] - low[a]);
            else
                sides++;
        }
        if (n > 50)
            fatal("mwtran", "Unable to get inverse of transformation ");
        if (sides == 4)
            break;
    }
    double rl[2];
    transformed(low, rl);
    for (int a = 0; a < 2; a++)
        rl[a] -= t[a];
    double mid[2] = {low[0], low[1]};
    for (;;) {
        int32_t converged = 0;
        for (int a = 0; a < 2; a++) {
            if (settled(low[a], high[a]))
                converged++;
            else
                mid[a] = (high[a] + low[a]) / 2;
        }
        if (converged == 2)
            break;
        double rm[2];
        transformed(mid, rm);
        for (int a = 0; a < 2; a++) {
            rm[a] -= t[a];
            if (settled(low[a], high[a]))
                continue;
            if (rl[a] * rm[a] > 0) {
                low[a] = mid[a];
                rl[a] = rm[a];
            } else {
                high[a] = mid[a];
            }
        }
    }
    pt[0] = to_f32((high[0] + low[0]) / 2);
    pt[1] = to_f32((high[1] + low[1]) / 2);
}

}  // namespace

void mw_forward(double* p)
{
    const int32_t t = current();
    if (t >= 0 && t < ntrans)
        tr[t].forward(p);
}

}  // namespace mw

using namespace mw;

void mwtran_(int32_t* direction, float* point)
{
    const int32_t code = *direction;
    if (debug)
        printf("mwtran(%u, %u) %d %g %g\n", trace_id(direction), trace_id(point), code, static_cast<double>(point[0]),
               static_cast<double>(point[1]));
    mw_space_init();
    if (ktrflg != 0 || code > 2)
        initialise(code);
    if (code == 1)
        forward(point);
    else if (code == 2)
        inverse(point);
}

namespace {

// The horizon test of the transformation in force, or none.
mw_hidden_fn horizon()
{
    const int32_t t = current();
    return t >= 0 && t < ntrans ? tr[t].hidden : nullptr;
}

// The horizon test on a package initialised as the forward mapping needs.
bool beyond(mw_hidden_fn hidden, double x, double y)
{
    mw_space_init();
    if (ktrflg != 0)
        initialise(1);
    const double p[2] = {x, y};
    return hidden(p);
}

}  // namespace

bool mw_hidden(double x, double y)
{
    const mw_hidden_fn hidden = horizon();
    return hidden && beyond(hidden, x, y);
}

void mw_horizon(double vx, double vy, double hx, double hy, double* x, double* y)
{
    const mw_hidden_fn hidden = horizon();
    // Bisection along the data-space segment, keeping the visible end: after
    // 60 halvings the bracket is far below a device unit on any map.
    double t0 = 0, t1 = 1;
    for (int32_t i = 0; hidden && i < 60; i++) {
        const double t = (t0 + t1) / 2;
        if (beyond(hidden, vx + t * (hx - vx), vy + t * (hy - vy)))
            t1 = t;
        else
            t0 = t;
    }
    *x = vx + t0 * (hx - vx);
    *y = vy + t0 * (hy - vy);
}

void mw_init()
{
    float scratch[2] = {0, 0};
    int32_t code = 3;
    mwtran_(&code, scratch);
}

namespace mw {

void iuser(double*, double*, double*) {}
void user(double*) {}

void none(double* shift, double* origin, double* gain)
{
    shift[0] = shift[1] = 0;
    origin[0] = origin[1] = 0;
    gain[0] = gain[1] = 1;
    fatal("refpt_", "mwtran routine not linked in.");
}

void newpl(double* p)
{
    if (p[0] != plot_glob->usym && p[1] != plot_glob->usym)
        fatal("newpol_", "mwtran routine not linked in.");
}

}  // namespace mw
