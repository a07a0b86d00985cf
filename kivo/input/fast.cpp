// The fast path for long bottles: the bottle is read in blocks of 1000
// samples in its own type, for the y scan and for the drawing, which goes
// straight to the device with thinning by device resolution. This is the
// walk on one thread; fastpar.cpp does the same on several.
#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "device.h"
#include "extent.h"
#include "fastpar.h"
#include "input.h"
#include "plot.h"
#include "tofloat.h"

namespace {

constexpr int32_t block = fast_block;

// One block in the bottle's own type, and its samples as single reals.
union {
    int16_t i[block];
    int32_t l[block];
    float f[block];
    double d[block];
} buf;
float ys[block];

template <class T>
const float* to_float(const T* v, int32_t n)
{
    samples_to_float(v, n, ys);
    return ys;
}

// Calls visit (i0, y, n) for the blocks of samples from block `from` of
// the walk to numpts - 1: y holds the n samples from index i0 as single
// reals. The walk ends at the bottle's last sample: past it every sample
// is missing, which neither the scan nor the drawing uses, so a far end
// date costs nothing.
template <class Visit>
void walk(bool trace, Visit visit, int64_t from = 0)
{
    const int32_t type = bot_type(bp), nsam = bot_nsam(bp);
    const double ivl = bot_ivl(bp);
    for (int64_t i0 = first_index() + from * block; i0 < run.numpts; i0 += block) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(run.numpts - i0, block));
        const double t = run.begdate + static_cast<double>(i0) * plot_glob->tgrain;
        if (bsamnum(bp, t) >= nsam)
            break;
        if (trace) {
            printf("fast begpt=%ld numpts=%ld nleft=%ld n=%d ", static_cast<long>(i0), static_cast<long>(run.numpts),
                   static_cast<long>(run.numpts - i0), n);
            printf("begdate=%f enddate=%f invl=%f\n", run.begdate, run.enddate, ivl);
        }
        bread(bp, t, n, &buf);
        switch (type) {
        case BINT: visit(i0, to_float(buf.i, n), n); break;
        case BLONG: visit(i0, to_float(buf.l, n), n); break;
        case BFLOAT: visit(i0, buf.f, n); break;
        case BDOUBLE:
            // The reduced bottle library has no double samples.
            if (bntypes > BDOUBLE)
                visit(i0, to_float(buf.d, n), n);
            break;
        default: break;
        }
    }
}

}  // namespace

bool fast_path()
{
    const plotrec* g = plot_glob;
    // Its addresses are those of an upright picture.
    return run.in_type == 2 && run.zin == 0 && g->type == type_con && g->trans == 0 && run.slow == 0 &&
           g->xchgxy == 0 && !dev_turned;
}

void prvfast()
{
    if (!bp || run.auto_ == 0)
        return;
    if (run.dxa_is_set && run.dxz_is_set && run.dya_is_set && run.dyz_is_set)
        return;

    extent s;
    int32_t hist[median_bins] = {};
    // The sum only where the centring uses it, the histogram only for the
    // median.
    const bool sum = run.average != 0 && run.vert != 0, histogram = run.med_hi > run.med_lo;
    const float usym = plot_glob->usym;
    // On several threads unless the blocks are traced; on one when they
    // could not read a block, which reads it again and reports it.
    const fastwalk w = fast_walk();
    const int32_t threads = debug ? 1 : fast_threads(w.nblocks);
    if (threads <= 1 || !par_scan(w, threads, sum, histogram ? hist : nullptr, s)) {
        s = {};
        std::fill(hist, hist + median_bins, 0);
        walk(debug != 0, [&](int64_t, const float* y, int32_t n) {
            s.take(y, n, usym, false, sum);
            if (histogram)
                add_histogram(hist, y, n, usym);
        });
    }
    if (s.n == 0)
        return;

    plotrec* g = plot_glob;
    if (run.vert == 0) {
        fit_y(s.min, s.max);
    } else {
        const float mid = centre_y(s.sum, s.n, s.min, s.max, hist);
        g->DYA = mid - 0.5f * run.vert;
        g->DYZ = mid + 0.5f * run.vert;
    }
}

void botfast()
{
    if (!bp)
        return;
    // A new fast line.
    kk_lastok = 0;
    kk_currok = 0;
    // On several threads; from a block they could not read on one, which
    // reads it again and reports it.
    const fastwalk w = fast_walk();
    const int32_t threads = fast_threads(w.nblocks);
    const int64_t from = threads > 1 ? par_draw(w, threads) : 0;
    const auto draw = [](int64_t i0, const float* y, int32_t n) { kkrun(i0, y, n); };
    if (from < w.nblocks)
        walk(false, draw, from);
}
