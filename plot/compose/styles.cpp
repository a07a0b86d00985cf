// Plot styles: the dispatch of one data point by plot type, and the bar,
// tick and error-bar styles.
#include <cmath>
#include <cstdio>

#include "devcoord.h"
#include "device.h"
#include "plot.h"
#include "program.h"

namespace {

// x of the previous bar: each bar spans from there to its own x.
float prevbar;

// Starts a segment at (x, y) after a dot there, so that the following
// dcont cuts the segment against its own start rather than against the
// last point of the previous tick or bar.
void start_at(float x, float y)
{
    xlast = x;
    ylast = y;
    firstpt = 0;
}

}  // namespace

void dgeneral(double x, double y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const plotrec* p = plot_glob;
    if (pdebug)
        printf("dgeneral(%g, %g) %s\n", static_cast<double>(fx), static_cast<double>(fy), type_name(p->type));
    switch (p->type) {
    case type_con: dcont(fx, fy); break;
    case type_pnt: dpoint(fx, fy); break;
    case type_bar: dbar(fx, fy); break;
    case type_tic: dtic(fx, fy); break;
    case type_res: drcont(fx, fy); break;
    case type_wra: dwrap(fx, fy); break;
    case type_noc: dcontn(fx, fy); break;
    default: break;  // NOP, and types without a style: only the symbol
    }
    if (p->symbol)
        dlabel(fx, fy, p->symbol);
}

void dgeneral_run(const float* x, const float* y, int32_t n)
{
    const plotrec* p = plot_glob;
    if (p->type == type_con && !p->symbol && !pdebug) {
        dcont_run(x, y, n);
        return;
    }
    for (int32_t k = 0; k < n; k++)
        dgeneral(x[k], y[k]);
}

namespace {

// The x the reader makes up for the point of index k: the index as a real,
// scaled unless it is the missing value.
struct index_x {
    float mult, add, usym;

    float operator()(int64_t k) const
    {
        const auto v = static_cast<float>(k);
        return v == usym ? v : v * mult + add;
    }
};

// What the foot (x, barbase) of the point of index k is to the bar and tic
// styles when its y is missing: which branch of index_x gave x, where x lies
// against the missing value and the data box, and the device x of the foot
// when it is a valid point. For each of these the indices that share a
// value form one stretch: within a branch x follows the index in one
// direction, and each field follows x so.
struct foot {
    int8_t branch, side, where;
    bool valid;
    int64_t dev;

    bool operator==(const foot&) const = default;
};

int8_t sign(float a, float b) { return static_cast<int8_t>((a > b) - (a < b)); }

foot foot_of(const index_x& at, int64_t k)
{
    const plotrec* p = plot_glob;
    const float x = at(k), base = p->barbase;
    foot f{};
    f.branch = sign(static_cast<float>(k), at.usym);
    f.side = sign(x, at.usym);
    f.where = x < p->DXA ? -1 : x > p->DXZ ? 1 : 0;
    f.valid = valid(x, base);
    if (f.valid) {
        double mx = x, my = base;
        dtom(&mx, &my);
        const auto fx = static_cast<float>(mx), fy = static_cast<float>(my);
        // A position that is not finite is not sent.
        f.dev = std::isfinite(fx) && std::isfinite(fy) ? mtodev(fx, fy).x : fx > 0 ? INT64_MAX : INT64_MIN;
    }
    return f;
}

// What a bar or tic of index k with a missing y draws depends on its foot
// and, for a bar, on the previous one.
struct footkey {
    foot prev, here;
    bool operator==(const footkey&) const = default;
};

footkey key_of(const index_x& at, int64_t k)
{
    const bool bar = plot_glob->type == type_bar;
    return {bar ? foot_of(at, k - 1) : foot{}, foot_of(at, k)};
}

// The map from data x to the device is monotonic: no limit or scale that
// is not finite.
bool finite_map(const index_x& at)
{
    const plotrec* p = plot_glob;
    const float s = (p->PXZ - p->PXA) / (p->DXZ - p->DXA);
    return std::isfinite(at.mult) && std::isfinite(at.add) && std::isfinite(p->DXA) && std::isfinite(p->DXZ) &&
           std::isfinite(p->PXA) && std::isfinite(s) && std::isfinite(dev_xsca);
}

}  // namespace

bool dgeneral_runs_missing()
{
    const plotrec* p = plot_glob;
    if (p->trans != 0 || pdebug)
        return false;
    switch (p->type) {
    case type_bar: return !p->symbol && !this_program.editor;
    case type_tic: return true;
    default: return false;
    }
}

// A point of a run whose key is that of the point before it draws what that
// point drew, all at one device address (a tic; a bar whose two feet are
// alike): drawn again, it shows nothing new and leaves the terminal
// holding the same bytes, and the next point drawn depends on it only
// through its key. So of each stretch of equal keys only the first point
// is drawn, the stretch's end found by halving, and the run's last point,
// which leaves the exact state.
void dgeneral_missing(int64_t first, int64_t last, float mult, float add)
{
    const float usym = plot_glob->usym;
    const index_x at{mult, add, usym};
    const bool bar = plot_glob->type == type_bar;
    auto draw = [&](int64_t k) {
        if (bar && k > first)
            prevbar = at(k - 1);
        dgeneral(at(k), usym);
    };
    if (!dgeneral_runs_missing() || !finite_map(at)) {
        for (int64_t k = first; k <= last; k++)
            dgeneral(at(k), usym);
        return;
    }
    draw(first);
    for (int64_t k = first + 1; k <= last;) {
        draw(k);
        const footkey key = key_of(at, k);
        int64_t lo = k, hi = last;  // the stretch of key ends between lo and hi
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (key_of(at, mid) == key)
                lo = mid;
            else
                hi = mid - 1;
        }
        if (lo == last && lo > k)
            draw(last);
        k = lo + 1;
    }
}

void dbar(double x, double y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (firstpt)
        prevbar = fx - 1;
    plotbox(1, prevbar, plot_glob->barbase, fx, fy);
    firstpt = 0;
    prevbar = fx;
}

void dtic(double x, double y)
{
    const float fx = static_cast<float>(x), base = plot_glob->barbase;
    dmove(fx, base);
    start_at(fx, base);
    dcont(fx, y);
    lastok = 0;
}

void debar(double x, double y, double z)
{
    const plotrec* p = plot_glob;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    const float w = (p->DXZ - p->DXA) / (p->PXZ - p->PXA) * p->ebarwid * 0.5f;
    lastok = currok;
    currok = valid(fx, fy);
    if (!currok)
        return;
    const float top = fy + fz, bot = fy - fz;
    dmove(fx - w, top);
    start_at(fx - w, top);
    dcont(fx + w, top);
    dcont(fx, top);
    dcont(fx, bot);
    dcont(fx - w, bot);
    dcont(fx + w, bot);
}
