// Drawing in data space: the mapping to millimetres, the point state of a
// line sequence, clipping at the data box, and the line and dot styles.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "devcoord.h"
#include "device.h"
#include "kkthin.h"
#include "linemap.h"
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
        const linmap m(p);
        *x = m.mapx(*x);
        *y = m.mapy(*y);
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

bool in_window(float x, float y)
{
    const plotrec* p = plot_glob;
    return std::min(p->PXA, p->PXZ) - window_slack <= x && x <= std::max(p->PXA, p->PXZ) + window_slack &&
           std::min(p->PYA, p->PYZ) - window_slack <= y && y <= std::max(p->PYA, p->PYZ) + window_slack;
}

namespace {

// Whether a data point has a finite image: a transformation may have none
// for it, and such a point then counts as invalid.
bool mappable(double x, double y)
{
    dtom(&x, &y);
    return std::isfinite(x) && std::isfinite(y);
}

// Under a transformation a point of the data box may map outside the plot
// window (an edge of 0 or below on a log axis, a projection's far side):
// the pen cuts every line at the window and leaves out dots beyond it. It
// keeps the last position given and whether the beam is there.
struct winpen {
    float x = 0, y = 0;
    bool at = false;
};
winpen pen;

// Liang-Barsky: cuts the segment to the window, leaving an end that lies
// inside as it is; false when nothing of it is inside.
bool cut(float& x0, float& y0, float& x1, float& y1)
{
    const plotrec* p = plot_glob;
    const float wxa = std::min(p->PXA, p->PXZ) - window_slack, wxz = std::max(p->PXA, p->PXZ) + window_slack;
    const float wya = std::min(p->PYA, p->PYZ) - window_slack, wyz = std::max(p->PYA, p->PYZ) + window_slack;
    const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    double t0 = 0, t1 = 1;
    const double pq[4][2] = {{-dx, x0 - static_cast<double>(wxa)},
                             {dx, wxz - static_cast<double>(x0)},
                             {-dy, y0 - static_cast<double>(wya)},
                             {dy, wyz - static_cast<double>(y0)}};
    for (const auto& e : pq) {
        if (e[0] == 0) {
            if (e[1] < 0)
                return false;
            continue;
        }
        const double t = e[1] / e[0];
        if (e[0] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // A cut segment that only grazes the window (less than a tenth of a
    // device unit inside it) leaves nothing.
    if ((t0 > 0 || t1 < 1) && (t1 - t0) * std::hypot(dx, dy) < 0.01)
        return false;
    const float ax = x0, ay = y0;
    if (t1 < 1) {
        x1 = f(ax + t1 * dx);
        y1 = f(ay + t1 * dy);
    }
    if (t0 > 0) {
        x0 = f(ax + t0 * dx);
        y0 = f(ay + t0 * dy);
    }
    return true;
}

void put_point(float x, float y)
{
    if (plot_glob->trans == 0) {
        mpoint(x, y);
        return;
    }
    pen = {x, y, in_window(x, y)};
    if (pen.at)
        mpoint(x, y);
}

void put_cont(float x, float y)
{
    if (plot_glob->trans == 0) {
        mcont(x, y);
        return;
    }
    const winpen from = pen;
    float ax = from.x, ay = from.y, bx = x, by = y;
    pen = {x, y, false};
    if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by)))
        return;
    if (!cut(ax, ay, bx, by))
        return;
    // A line that comes back into the window starts with a dot there.
    if (!from.at || ax != from.x || ay != from.y)
        mpoint(ax, ay);
    mcont(bx, by);
    pen.at = bx == x && by == y;
}

void mpoint_at(double x, double y)
{
    dtom(&x, &y);
    put_point(f(x), f(y));
}

void mcont_at(double x, double y)
{
    dtom(&x, &y);
    put_cont(f(x), f(y));
}

// The last data point given to a drawing routine: where a segment across
// the horizon of an orthographic or perspective view starts.
double xprev, yprev;

void given(float x, float y)
{
    xprev = x;
    yprev = y;
}

bool hidden(double x, double y) { return plot_glob->trans != 0 && mw_hidden(x, y); }

// The segment from A to B, after a dot at A when `fresh`. A view with a
// horizon folds the far side onto its rim, so only the part of the segment
// on the near side is drawn: nothing when both ends lie beyond the horizon,
// up to the rim (or from a dot on it) when one does.
void segment(double ax, double ay, double bx, double by, bool fresh)
{
    const bool ha = hidden(ax, ay), hb = hidden(bx, by);
    if (ha && hb)
        return;
    if (ha) {
        mw_horizon(bx, by, ax, ay, &ax, &ay);
        fresh = true;
    } else if (hb) {
        mw_horizon(ax, ay, bx, by, &bx, &by);
    }
    if (fresh)
        mpoint_at(ax, ay);
    mcont_at(bx, by);
}

// The dot that starts a line; a start beyond the horizon leaves it to the
// segment that comes back across it.
void start_dot(double x, double y)
{
    if (!hidden(x, y))
        mpoint_at(x, y);
}

}  // namespace

void dpoint(double x, double y)
{
    const float fx = f(x), fy = f(y);
    lastok = currok;
    currok = valid(fx, fy) && mappable(fx, fy);
    if (currok) {
        mpoint_at(fx, fy);
        given(fx, fy);
    }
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
        segment(xprev, yprev, fx, fy, false);
    else
        start_dot(fx, fy);
    given(fx, fy);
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
            segment(xprev, yprev, fx, fy, false);
        } else if (firstpt != 0) {
            start_dot(fx, fy);
        } else {
            clip(fx, fy, &xlast, &ylast);
            segment(xlast, ylast, fx, fy, true);
        }
    } else if (unmapped || missing(fx, fy)) {
        firstpt = 2;
    } else if (lastok) {
        double cx = fx, cy = fy;
        clip(xlast, ylast, &cx, &cy);
        segment(xprev, yprev, cx, cy, false);
    } else if (firstpt == 0) {
        double cx = fx, cy = fy;
        clip(fx, fy, &xlast, &ylast);
        clip(xlast, ylast, &cx, &cy);
        const plotrec* p = plot_glob;
        if (p->DXA <= cx && cx <= p->DXZ && p->DYA <= cy && cy <= p->DYZ)
            segment(xlast, ylast, cx, cy, true);
    }
    given(fx, fy);
    firstpt = firstpt == 2 ? 1 : 0;
    xlast = fx;
    ylast = fy;
}

namespace {

// The end of a run of points that went out as one: the point state that
// dcont leaves after the last of them.
void ran_to(float x, float y)
{
    lastok = 1;
    given(x, y);
    xlast = x;
    ylast = y;
}

}  // namespace

namespace {

// linemapper's work, for the processor at hand (mapping is most of the
// general path's work per point on a long bottle).
KK_CLONES bool map_line(const linmap& data, const devmap& dev, const float* x, const float* y, int32_t n, int32_t* ax,
                        int32_t* ay, int32_t& m)
{
    constexpr int32_t chunk = 256;
    float mx[chunk], my[chunk];
    int32_t ok[chunk];
    m = 0;
    for (int32_t k0 = 0; k0 < n; k0 += chunk) {
        const int32_t c = n - k0 < chunk ? n - k0 : chunk;
        const bool all = c == chunk ? data(x + k0, y + k0, chunk, mx, my, ok) : data(x + k0, y + k0, c, mx, my, ok);
        if (!all)
            return false;
        m += dev.turned ? dev.addresses<true>(mx, my, c, ax + m, ay + m)
                        : dev.addresses<false>(mx, my, c, ax + m, ay + m);
    }
    return true;
}

}  // namespace

bool linemapper::operator()(const float* x, const float* y, int32_t n, int32_t* ax, int32_t* ay, int32_t& m) const
{
    return map_line(data, dev, x, y, n, ax, ay, m);
}

std::optional<linemapper> line_mapper()
{
    if (plot_glob->trans != 0)
        return std::nullopt;
    return linemapper{linmap(plot_glob), current_map()};
}

bool line_under_way() { return plot_glob->trans == 0 && currok && firstpt == 0; }

void line_ran_to(float x, float y) { ran_to(x, y); }

void dcont_run(const float* xs, const float* ys, int32_t n)
{
    const plotrec* p = plot_glob;
    if (p->trans != 0) {
        for (int32_t k = 0; k < n; k++)
            dcont(xs[k], ys[k]);
        return;
    }
    // A valid point with a finite image after another, on a line under way,
    // is a segment from the last point: mapped as dtom maps it and sent as
    // mcont_at sends it. Such points go out together; every other point
    // goes through dcont, after those before it.
    const linmap map(p);
    constexpr int32_t chunk = 256;
    float mx[chunk], my[chunk];
    int32_t ok[chunk];
    for (int32_t k0 = 0; k0 < n; k0 += chunk) {
        const int32_t c = n - k0 < chunk ? n - k0 : chunk;
        const float* cx = xs + k0;
        const float* cy = ys + k0;
        const bool all = c == chunk ? map(cx, cy, chunk, mx, my, ok) : map(cx, cy, c, mx, my, ok);
        if (all && currok && firstpt == 0) {
            mcont_run(mx, my, c);
            ran_to(cx[c - 1], cy[c - 1]);
            continue;
        }
        int32_t s = 0;  // the points s .. k-1 wait to go out together
        bool on_line = currok && firstpt == 0;
        for (int32_t k = 0; k < c; k++) {
            if (on_line && ok[k])
                continue;
            if (k > s) {
                mcont_run(mx + s, my + s, k - s);
                ran_to(cx[k - 1], cy[k - 1]);
            }
            dcont(cx[k], cy[k]);
            s = k + 1;
            on_line = currok && firstpt == 0;
        }
        if (c > s) {
            mcont_run(mx + s, my + s, c - s);
            ran_to(cx[c - 1], cy[c - 1]);
        }
    }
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
            put_cont(xhold, yhold);
        else
            put_point(xhold, yhold);
    }
    hold = sent = 0;
}

namespace {

// One point (mm) of a RES line; `joined` when it continues the line.
void res_point(float mx, float my, bool joined)
{
    const float r = plot_glob->resol;
    if (joined && std::fabs(mx - xsent) <= r && std::fabs(my - ysent) <= r)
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

void res_point_at(double x, double y, bool joined) { res_point(dtomx(x, y), dtomy(x, y), joined); }

}  // namespace

void drcont(double x, double y)
{
    const float fx = f(x), fy = f(y);
    lastok = currok;
    currok = valid(fx, fy) && mappable(fx, fy);
    if (!currok) {
        dflush();
        return;
    }
    // Across the horizon of a view that has one, the line runs to the rim
    // and breaks there, and comes back from the rim.
    const bool prev_hidden = lastok && hidden(xprev, yprev);
    if (hidden(fx, fy)) {
        if (lastok && !prev_hidden) {
            double rx, ry;
            mw_horizon(xprev, yprev, fx, fy, &rx, &ry);
            res_point_at(rx, ry, true);
        }
        dflush();
    } else {
        if (prev_hidden) {
            double rx, ry;
            mw_horizon(fx, fy, xprev, yprev, &rx, &ry);
            res_point_at(rx, ry, false);
        }
        res_point_at(fx, fy, lastok != 0);
    }
    given(fx, fy);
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
    if (std::abs(static_cast<int64_t>(ix) - x_las) < devopt.fast &&
        std::abs(static_cast<int64_t>(iy) - y_las) < devopt.fast)
        return;
    if (kk_lastok)
        cont(ix, iy);
    else
        point(ix, iy);
    x_las = ix;
    y_las = iy;
}

kkmap kk_map()
{
    const plotrec* p = plot_glob;
    return {p->usym,
            p->DXA,
            p->DXZ,
            p->DYA,
            p->DYZ,
            {p->DXA, p->PXA, p->PXZ - p->PXA, p->DXZ - p->DXA, dev_xsca},
            {p->DYA, p->PYA, p->PYZ - p->PYA, p->DYZ - p->DYA, dev_ysca},
            devopt.fast};
}

// kkthin with the fast line's state in the globals, drawing as it goes.
void kkrun(int64_t x0, const float* ys, int32_t n)
{
    if (x0 < INT32_MIN || x0 + n > INT32_MAX) {
        for (int32_t k = 0; k < n; k++)
            kkcont(static_cast<float>(x0 + k), ys[k]);
        return;
    }
    kkstate s{kk_lastok, kk_currok, x_las, y_las};
    kkthin(kk_map(), s, x0, ys, n, [](int32_t, int32_t ix, int32_t iy, bool joined) {
        if (joined)
            cont(ix, iy);
        else
            point(ix, iy);
    });
    kk_lastok = s.last;
    kk_currok = s.curr;
    x_las = s.xl;
    y_las = s.yl;
}
