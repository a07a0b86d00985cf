// Drawing in data space: the mapping to millimetres, the point state of a
// line sequence, clipping at the data box, and the line and dot styles.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "devcoord.h"
#include "device.h"
#include "mapwerk.h"
#include "plot.h"

int32_t lastok, currok, firstpt = 1;
double xlast, ylast;
int32_t kk_lastok, kk_currok, x_las = 32767, y_las = 32767;

namespace {

// RES style: the point held back and the last point sent, in mm.
int32_t hold, sent;
float xhold, yhold, xsent, ysent;

float f(double v) { return static_cast<float>(v); }

}  // namespace

bool valid(float x, float y)
{
    const plotrec* p = plot_glob;
    return x != p->usym && y != p->usym && p->DXA <= x && x <= p->DXZ && p->DYA <= y && y <= p->DYZ;
}

namespace {

bool missing(float x, float y) { return x == plot_glob->usym || y == plot_glob->usym; }

}  // namespace

void dtom(double* x, double* y)
{
    const plotrec* p = plot_glob;
    if (p->trans == 0) {
        const float sx = (p->PXZ - p->PXA) / (p->DXZ - p->DXA);
        const float sy = (p->PYZ - p->PYA) / (p->DYZ - p->DYA);
        *x = p->PXA + (*x - p->DXA) * sx;
        *y = p->PYA + (*y - p->DYA) * sy;
        return;
    }
    float pt[2] = {f(*x), f(*y)};
    int32_t forward = 1;
    mwtran_(&forward, pt);
    *x = pt[0];
    *y = pt[1];
}

float dtomx(double x, double y)
{
    dtom(&x, &y);
    return f(x);
}

float dtomy(double x, double y)
{
    dtom(&x, &y);
    return f(y);
}

namespace {

// Whether a data point has a finite image: a transformation may have none
// for it, and such a point then counts as invalid.
bool mappable(double x, double y)
{
    dtom(&x, &y);
    return std::isfinite(x) && std::isfinite(y);
}

void mpoint_at(double x, double y)
{
    dtom(&x, &y);
    mpoint(f(x), f(y));
}

void mcont_at(double x, double y)
{
    dtom(&x, &y);
    mcont(f(x), f(y));
}

}  // namespace

void dpoint(double x, double y)
{
    const float fx = f(x), fy = f(y);
    lastok = currok;
    currok = valid(fx, fy) && mappable(fx, fy);
    if (currok)
        mpoint_at(fx, fy);
}

void dmove(double x, double y) { dpoint(x, y); }

void dcontn(double x, double y)
{
    const float fx = f(x), fy = f(y);
    lastok = currok;
    currok = valid(fx, fy) && mappable(fx, fy);
    if (!currok)
        return;
    if (lastok)
        mcont_at(fx, fy);
    else
        mpoint_at(fx, fy);
}

void clip(double ax, double ay, double* px, double* py)
{
    const plotrec* p = plot_glob;
    const double xa = p->DXA, xz = p->DXZ, ya = p->DYA, yz = p->DYZ;
    if ((*px < xa && ax < xa) || (*px > xz && ax > xz) || (*py < ya && ay < ya) || (*py > yz && ay > yz))
        return;
    if (*px == ax) {
        *py = std::min(std::max(*py, ya), yz);
        return;
    }
    if (*py == ay) {
        *px = std::min(std::max(*px, xa), xz);
        return;
    }
    if (*px < xa || *px > xz) {
        const double m = (*py - ay) / (*px - ax), b = *py - *px * m;
        *px = std::min(std::max(*px, xa), xz);
        *py = *px * m + b;
    }
    if (*py < ya || *py > yz) {
        const double m = (*py - ay) / (*px - ax), b = *py - *px * m;
        const double yc = std::min(std::max(*py, ya), yz);
        *px = (yc - b) / m;
        *py = yc;
    }
}

void dcont(double x, double y)
{
    const float fx = f(x), fy = f(y);
    lastok = currok;
    currok = valid(fx, fy);
    // A point without a finite image breaks the line like a missing one.
    const bool unmapped = currok && !mappable(fx, fy);
    if (unmapped)
        currok = 0;
    if (currok) {
        if (lastok) {
            mcont_at(fx, fy);
        } else if (firstpt != 0) {
            mpoint_at(fx, fy);
        } else {
            clip(fx, fy, &xlast, &ylast);
            mpoint_at(xlast, ylast);
            mcont_at(fx, fy);
        }
    } else if (unmapped || missing(fx, fy)) {
        firstpt = 2;
    } else if (lastok) {
        double cx = fx, cy = fy;
        clip(xlast, ylast, &cx, &cy);
        mcont_at(cx, cy);
    } else if (firstpt == 0) {
        double cx = fx, cy = fy;
        clip(fx, fy, &xlast, &ylast);
        clip(xlast, ylast, &cx, &cy);
        const plotrec* p = plot_glob;
        if (p->DXA <= cx && cx <= p->DXZ && p->DYA <= cy && cy <= p->DYZ) {
            mpoint_at(xlast, ylast);
            mcont_at(cx, cy);
        }
    }
    firstpt = firstpt == 2 ? 1 : 0;
    xlast = fx;
    ylast = fy;
}

void dwrap(double x, double y)
{
    const plotrec* p = plot_glob;
    const float fx = f(x), fy = f(y);
    if ((p->DYA <= fy && fy <= p->DYZ) || missing(fx, fy)) {
        dcont(fx, fy);
        return;
    }
    const float h = p->DYZ - p->DYA;
    const float q = (fy - p->DYA) / h;
    // A quotient without an integer part (infinite, not a number) has no
    // fold; such a point is drawn as given and cut like any other.
    if (!(std::fabs(q) < 2147483520.0f)) {
        dcont(fx, fy);
        return;
    }
    int32_t k = static_cast<int32_t>(q);
    if (k <= 0)
        k -= 1;
    dcont(fx, fy - h * static_cast<float>(k));
}

void dflush()
{
    if (hold) {
        if (sent)
            mcont(xhold, yhold);
        else
            mpoint(xhold, yhold);
    }
    hold = sent = 0;
}

void drcont(double x, double y)
{
    const float fx = f(x), fy = f(y);
    const float r = plot_glob->resol;
    lastok = currok;
    currok = valid(fx, fy) && mappable(fx, fy);
    if (!currok) {
        dflush();
        return;
    }
    const float mx = dtomx(fx, fy), my = dtomy(fx, fy);
    if (lastok && std::fabs(mx - xsent) <= r && std::fabs(my - ysent) <= r)
        return;
    if (hold) {
        const float dx = mx - xsent, dy = my - ysent, hx = xhold - xsent, hy = yhold - ysent;
        const float dx1 = dx == 0 ? 1 : dx, dy1 = dy == 0 ? 1 : dy;
        const float ex = dx * (hy / dy1) - hx, ey = dy * (hx / dx1) - hy;
        if (!(sent && std::fabs(ex) <= r && std::fabs(ey) <= r)) {
            dflush();
            xsent = xhold;
            ysent = yhold;
            sent = 1;
        }
    }
    xhold = mx;
    yhold = my;
    hold = 1;
}

void newdplot()
{
    dflush();
    lastok = 0;
    currok = 0;
    firstpt = 1;
    if (plot_glob->trans != 0)
        mw_init();
}

void kkcont(float x, float y)
{
    const plotrec* p = plot_glob;
    kk_lastok = kk_currok;
    kk_currok = valid(x, y);
    if (!kk_currok)
        return;
    const int32_t ix = to_dev((p->PXA + (x - p->DXA) * (p->PXZ - p->PXA) / (p->DXZ - p->DXA)) * dev_xsca);
    const int32_t iy = to_dev((p->PYA + (y - p->DYA) * (p->PYZ - p->PYA) / (p->DYZ - p->DYA)) * dev_ysca);
    if (std::abs(static_cast<int64_t>(ix) - x_las) < run.fast && std::abs(static_cast<int64_t>(iy) - y_las) < run.fast)
        return;
    if (kk_lastok)
        cont(ix, iy);
    else
        point(ix, iy);
    x_las = ix;
    y_las = iy;
}

namespace {

// One axis of the fast connect: the device address of a value, and the
// values whose address lies within `fast` units of the last one drawn.
struct kkaxis {
    float a, p, b, c, s;  // address = trunc((p + (v - a) * b / c) * s)
    float lo = 1, hi = 0;  // values known to be within reach (empty: lo > hi)

    int32_t address(float v) const { return to_dev((p + (v - a) * b / c) * s); }

    // Every step of the address is monotonic in v, so the values whose
    // address is within reach form an interval. Its ends are estimated by
    // inverting the formula and then checked with the exact address; a
    // value between two checked ends is within reach as well. When the
    // check fails the interval stays empty and every value is computed.
    void reach(int32_t last, int64_t step)
    {
        lo = 1;
        hi = 0;
        // With a non-finite factor the address may jump (0 times infinity).
        const bool finite = std::isfinite(a) && std::isfinite(p) && std::isfinite(b) && std::isfinite(c) &&
                            std::isfinite(s);
        if (step <= 0 || !finite || b == 0 || s == 0)
            return;
        auto value = [&](double addr) { return static_cast<float>(a + (addr / s - p) * c / b); };
        const double inner = static_cast<double>(step) - 1.01;
        float v0 = value(last - inner), v1 = value(last + inner);
        if (v0 > v1)
            std::swap(v0, v1);
        const auto within = [&](float v) {
            return v == v && std::abs(static_cast<int64_t>(address(v)) - last) < step;
        };
        if (within(v0) && within(v1)) {
            lo = v0;
            hi = v1;
        }
    }
    bool near(float v) const { return lo <= v && v <= hi; }
};

}  // namespace

// The same steps as kkcont, point by point, with the record's fields and the
// fast-line state held in locals for the run (the device calls read none of
// them). A point whose x and y both lie within the reach of the last drawn
// address is skipped without computing its address.
void kkrun(int64_t x0, const float* ys, int32_t n)
{
    if (x0 < INT32_MIN || x0 + n > INT32_MAX) {
        for (int32_t k = 0; k < n; k++)
            kkcont(static_cast<float>(x0 + k), ys[k]);
        return;
    }
    const plotrec* p = plot_glob;
    const float usym = p->usym, dxa = p->DXA, dxz = p->DXZ, dya = p->DYA, dyz = p->DYZ;
    kkaxis ax{p->DXA, p->PXA, p->PXZ - p->PXA, p->DXZ - p->DXA, dev_xsca};
    kkaxis ay{p->DYA, p->PYA, p->PYZ - p->PYA, p->DYZ - p->DYA, dev_ysca};
    const int64_t step = run.fast;
    int32_t last = kk_lastok, curr = kk_currok, xl = x_las, yl = y_las;
    ax.reach(xl, step);
    ay.reach(yl, step);
    // Validity of each point of a run of up to 1024, in a loop of fixed
    // length without branches (points past the run are marked invalid).
    constexpr int32_t run = 1024, group = 32;
    unsigned char ok[run];
    float yv[run];
    for (int32_t k0 = 0; k0 < n; k0 += run) {
        const int32_t m = std::min(run, n - k0);
        for (int32_t k = 0; k < run; k++)
            yv[k] = k < m ? ys[k0 + k] : usym;
        const auto base = static_cast<int32_t>(x0 + k0);
        for (int32_t k = 0; k < run; k++) {
            const auto x = static_cast<float>(base + k);
            const float y = yv[k];
            ok[k] = (x != usym) & (y != usym) & (dxa <= x) & (x <= dxz) & (dya <= y) & (y <= dyz);
        }
        for (int32_t k = 0; k < m; k++) {
            // A group of points that are all valid and within reach of the
            // last drawn address only leaves the point state valid: it is
            // checked in one pass of fixed length, without branches, and
            // skipped whole.
            if (k % group == 0 && k + group <= m) {
                const float xlo = ax.lo, xhi = ax.hi, ylo = ay.lo, yhi = ay.hi;
                int skip = 1;
                for (int32_t j = 0; j < group; j++) {
                    const auto x = static_cast<float>(base + k + j);
                    const float y = yv[k + j];
                    skip &= ok[k + j] & (xlo <= x) & (x <= xhi) & (ylo <= y) & (y <= yhi);
                }
                if (skip) {
                    last = curr = 1;
                    k += group - 1;
                    continue;
                }
            }
            last = curr;
            curr = ok[k];
            if (!curr)
                continue;
            const auto x = static_cast<float>(base + k);
            const float y = yv[k];
            if (ax.near(x) && ay.near(y))
                continue;
            const int32_t ix = ax.address(x), iy = ay.address(y);
            if (std::abs(static_cast<int64_t>(ix) - xl) < step && std::abs(static_cast<int64_t>(iy) - yl) < step)
                continue;
            if (last)
                cont(ix, iy);
            else
                point(ix, iy);
            xl = ix;
            yl = iy;
            ax.reach(xl, step);
            ay.reach(yl, step);
        }
    }
    kk_lastok = last;
    kk_currok = curr;
    x_las = xl;
    y_las = yl;
}
