// Auto-scaling: one pass over the input fits the free edges of the data
// space to the data with a margin, or centres a fixed width or height on the
// mid-range, the mean or a histogram median.
#include <cmath>
#include <cstdio>

#include "extent.h"
#include "input.h"
#include "linepar.h"
#include "mapwerk.h"
#include "plot.h"

namespace {

// The margin rule of a log axis, on the logarithms: the free edges move to
// the extremes lo, hi (values as on_log gives them) and then out by the
// margin's fraction of the log range, so that they stay positive. A fixed
// edge scales as it is drawn (on_log) but keeps its value.
void fit_log(float& a, float& z, int32_t a_set, int32_t z_set, float lo, float hi, float margin)
{
    const double la = std::log10(a_set ? on_log(a) : lo), lz = std::log10(z_set ? on_log(z) : hi);
    const double w = lz - la;
    if (a_set == 0)
        a = static_cast<float>(std::pow(10.0, la - w * margin));
    if (z_set == 0)
        z = static_cast<float>(std::pow(10.0, lz + w * margin));
}

}  // namespace

int32_t median_bin(float y)
{
    // y lies in [med_lo, med_hi]; the quotient is at most 1 unless the range
    // overflows, which the clamp catches (also a not-a-number quotient).
    const float q = (y - run.med_lo) / (run.med_hi - run.med_lo) * 499;
    if (!(q > 0))
        return 0;
    if (q >= median_bins - 1)
        return median_bins - 1;
    return static_cast<int32_t>(q);
}

double median(const int32_t* hist)
{
    int64_t total = 0;
    for (int32_t k = 0; k < median_bins; k++)
        total += hist[k];
    const int64_t half = total / 2;
    int64_t cum = 0;
    int32_t k = 0;
    if (half > 0) {
        cum = hist[0];
        k = 1;
        while (cum < half && k < median_bins) {
            cum += hist[k];
            k++;
        }
    }
    const float width = (run.med_hi - run.med_lo) / 500;
    const float result = run.med_lo + width * static_cast<float>(k);
    if (debug) {
        printf("box size   half npts   upto   box   median\n");
        printf("%8g %11ld %6ld %5d %8g\n", static_cast<double>(width), static_cast<long>(half), static_cast<long>(cum),
               k, static_cast<double>(result));
    }
    return result;
}

float centre_y(float ysum, int64_t ny, float ymin, float ymax, const int32_t* hist)
{
    float mid;
    if (run.average)
        mid = ysum / static_cast<float>(ny);
    else if (run.med_hi > run.med_lo)
        mid = static_cast<float>(median(hist));
    else
        mid = (ymin + ymax) * 0.5f;
    if (debug)
        printf("mid y = %g\n", static_cast<double>(mid));
    return mid;
}

void fit_y(float ymin, float ymax)
{
    plotrec* g = plot_glob;
    if (run.dya_is_set == 0)
        g->DYA = ymin;
    if (run.dyz_is_set == 0)
        g->DYZ = ymax;
    const float h = g->DYZ - g->DYA;
    if (run.dya_is_set == 0)
        g->DYA -= h * run.ymargin;
    if (run.dyz_is_set == 0)
        g->DYZ += h * run.ymargin;
}

void preview()
{
    int32_t hist[median_bins] = {};
    if (run.auto_ == 0)
        return;
    if (run.dxa_is_set && run.dxz_is_set && run.dya_is_set && run.dyz_is_set)
        return;

    plotrec* g = plot_glob;
    const bool histogram = run.med_hi > run.med_lo;
    extent ex, ey, ez;
    const float usym = g->usym;
    // What the fitting below uses of each coordinate.
    const bool xlog = run.horz == 0 && log_axis(g->trans, 0), xsum_used = run.horz != 0 && run.average;
    const bool ylog = run.vert == 0 && log_axis(g->trans, 1), ysum_used = run.vert != 0 && run.average;
    const bool z_used = run.zebar && run.vert == 0;
    static pointblock b;
    const auto take = [&](int32_t n) {
        ex.take(b.x, n, usym, xlog, xsum_used);
        ey.take(b.y, n, usym, ylog, ysum_used);
        if (z_used)
            ez.take<false, false>(b.z, n, usym);
        if (histogram)
            add_histogram(hist, b.y, n, usym);
    };
    // A long bottle's recorded stretch on several threads, where what is
    // gathered does not depend on the order of the values.
    const linestretch s = !xlog && !ylog && !xsum_used && !ysum_used && !z_used ? line_stretch() : linestretch{};
    if (s.threads > 1) {
        for (int32_t n; (n = getpoints_before(b, s.from)) > 0;)
            take(n);
        if (xindex == s.from && cache_passed() && par_extents(s, ex, ey, histogram ? hist : nullptr))
            skip_points_to(s.to);
    }
    for (int32_t n; (n = getpoints(b)) > 0;)
        take(n);
    const float xmin = ex.min, xmax = ex.max, xsum = ex.sum, ymin = ey.min, ymax = ey.max, ysum = ey.sum;
    const float zmax = ez.max, lxmin = ex.lmin, lxmax = ex.lmax, lymin = ey.lmin, lymax = ey.lmax;
    const int64_t nx = ex.n, ny = ey.n, nz = ez.n;

    if (nx > 0) {
        if (xlog) {
            fit_log(g->DXA, g->DXZ, run.dxa_is_set, run.dxz_is_set, lxmin, lxmax, run.xmargin);
        } else if (run.horz == 0) {
            if (run.dxa_is_set == 0)
                g->DXA = xmin;
            if (run.dxz_is_set == 0)
                g->DXZ = xmax;
            const float w = g->DXZ - g->DXA;
            if (run.dxa_is_set == 0)
                g->DXA -= w * run.xmargin;
            if (run.dxz_is_set == 0)
                g->DXZ += w * run.xmargin;
        } else {
            // A fixed width overrides fixed edges.
            const float mid = run.average ? xsum / static_cast<float>(nx) : (xmin + xmax) * 0.5f;
            g->DXA = mid - 0.5f * run.horz;
            g->DXZ = mid + 0.5f * run.horz;
        }
    }
    if (ny > 0) {
        if (ylog) {
            fit_log(g->DYA, g->DYZ, run.dya_is_set, run.dyz_is_set, lymin, lymax, run.ymargin);
        } else if (run.vert == 0) {
            fit_y(ymin, ymax);
        } else {
            const float mid = centre_y(ysum, ny, ymin, ymax, hist);
            g->DYA = mid - 0.5f * run.vert;
            g->DYZ = mid + 0.5f * run.vert;
        }
    }
    // Error bars reach zmax beyond the points, outside the margins.
    if (z_used && nz > 0) {
        if (run.dya_is_set == 0)
            g->DYA -= zmax;
        if (run.dyz_is_set == 0)
            g->DYZ += zmax;
    }
}
