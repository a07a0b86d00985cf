// The plot run: one plot of the cycle's input, from the scan and the layout
// of the plot window through the device, the frame and title, the data and
// the queued drawings to the hard copy.
#include <cmath>
#include <cstdint>

#include "device.h"
#include "input.h"
#include "linepar.h"
#include "mapwerk.h"
#include "plot.h"

namespace {

// The word read as z by zstring; z is the word's index, truncated.
const char* z_word(float z)
{
    if (!(z > -1 && z < 2147483520.0f))
        return nullptr;
    return zword(static_cast<int32_t>(z));
}

// What a point's z sets before it is drawn, when z is read.
void take_z(float z)
{
    plotrec* g = plot_glob;
    if (!run.zin)
        return;
    if (run.zsymsiz) {
        g->charxz = g->charyz = z;
        g->softlt = 1;
    }
    if (run.zstring)
        g->symbol = z_word(z);
}

// Whether the drawing pass hands each run of points with a missing y to
// dgeneral_missing whole: bars (without symbols) and tics at the index of
// a bottle, which draw at the foot of every such point.
bool draws_runs()
{
    if (run.in_type != 2 || !bp || run.xin || run.flip || !dgeneral_runs_missing())
        return false;
    if (plot_glob->type == type_bar && run.zstring)
        return false;
    return std::isfinite(run.xmult) && std::isfinite(run.xadd);
}

// The drawing pass in runs: the points of consecutive indices whose y is
// missing, with those the reader skipped between them, are drawn as one
// run. Each point's z takes effect before it is drawn; for a run, the z of
// its last point.
void draw_in_runs()
{
    const float usym = plot_glob->usym;
    int64_t first = -1, last = -1;  // the run not drawn yet, none when first < 0
    float z = 1;                    // the z of its last point
    static pointblock b;
    for (int32_t n; (n = getpoints(b)) > 0;) {
        for (int32_t k = 0; k < n; k++) {
            if (b.y[k] == usym) {
                if (first < 0)
                    first = b.index[k];
                last = b.index[k];
                z = b.z[k];
                continue;
            }
            if (first >= 0) {
                take_z(z);
                dgeneral_missing(first, last, run.xmult, run.xadd);
                first = -1;
            }
            take_z(b.z[k]);
            dgeneral(b.x[k], b.y[k]);
        }
    }
    if (first >= 0) {
        take_z(z);
        dgeneral_missing(first, last, run.xmult, run.xadd);
    }
}

// The drawing pass, and with zebar the error-bar pass, over the points.
void draw_data()
{
    rew_get();
    newdplot();
    float x, y, z;
    if (run.zin == 0 && fast_path()) {
        botfast();
        return;
    }
    if (draws_runs()) {
        draw_in_runs();
    } else if (run.zin == 0) {
        static pointblock b;
        // A long bottle's line: the recorded stretch on several threads.
        const plotrec* g = plot_glob;
        const linestretch s = g->type == type_con && !g->symbol ? line_stretch() : linestretch{};
        if (s.threads > 1) {
            for (int32_t n; (n = getpoints_before(b, s.from)) > 0;)
                dgeneral_run(b.x, b.y, n);
            if (xindex == s.from && cache_passed())
                skip_points_to(par_line(s));
        }
        for (int32_t n; (n = getpoints(b)) > 0;)
            dgeneral_run(b.x, b.y, n);
    } else {
        while (xget(&x) && yget(&y) && zget(&z)) {
            take_z(z);
            dgeneral(x, y);
        }
    }
    if (run.zin && run.zebar) {
        rew_get();
        newdplot();
        while (xget(&x) && yget(&y) && zget(&z))
            debar(x, y, z);
    }
}

// Whether the scan and the drawing of this plot may skip the stretches of
// a bottle outside its recorded samples. There every value read from the
// bottle is missing, so each point is missing; the x made up as the index
// is not, but the scan does not use it while both x edges are fixed and no
// fixed width is centred on the points, and under flip it becomes y. A
// run of missing points leaves the same state behind after one point as
// after many, and draws no more than its first and last, in every style
// but bars and tics with the index as x: those draw from the base line at
// each index, and are skipped only where the drawing pass hands the run to
// dgeneral_missing whole. A bar with a missing x starts the next one at
// that x, unless a symbol makes each bar the first of its sequence. A
// missing point with a symbol draws nothing under a transformation too;
// bars, which start the projection anew at each point there, are left
// alone. The point trace prints every point.
bool may_skip_outside()
{
    const plotrec* g = plot_glob;
    if (run.in_type != 2 || !bp || pdebug)
        return false;
    if (!run.dxa_is_set || !run.dxz_is_set)
        return false;
    if (!run.xin && (run.flip || run.horz != 0))
        return false;
    const bool symbols = g->symbol || run.zstring;
    switch (g->type) {
    // clang-format off
    case type_nop: case type_con: case type_pnt: case type_res: case type_wra: case type_noc: return true;
    // clang-format on
    case type_tic: return run.xin != 0 || draws_runs();
    case type_bar: return !symbols && (run.xin ? g->trans == 0 : draws_runs());
    default: return false;
    }
}

}  // namespace

void fframe()
{
    plotrec* g = plot_glob;
    const float dxa = g->DXA, dxz = g->DXZ, dya = g->DYA, dyz = g->DYZ;
    // Relabel an axis to run from 0 to scale x width without moving the data.
    if (run.shorz != 0) {
        g->DXZ = run.shorz * (g->DXZ - g->DXA);
        g->DXA = 0;
    }
    if (run.svert != 0) {
        g->DYZ = run.svert * (g->DYZ - g->DYA);
        g->DYA = 0;
    }
    frame();
    g->DXA = dxa;
    g->DXZ = dxz;
    g->DYA = dya;
    g->DYZ = dyz;
}

void kivo_plot()
{
    plotrec* g = plot_glob;
    const bool input = input_open() != 0;

    skip_outside = input && may_skip_outside() ? 1 : 0;
    if (input) {
        ini_get();
        if (fast_path())
            prvfast();
        else
            preview();
    }

    if (g->type == type_bar)  // room for the first bar
        g->DXA -= 1;
    if (g->barbase == 0 && (g->DYA > 0 || g->DYZ < 0))
        g->barbase = g->DYA;

    if (run.label_) {
        // The given title moves inside the top left corner of the window.
        if (drawopt.title_)
            new_string(g->PXA + 2, g->PYZ - 1.5 * g->charyz, drawopt.title_, 0);
        drawopt.title_ = make_label();
    }

    // The frame is lettered at a fixed size, whatever the parameters say.
    const float charxz = g->charxz, charyz = g->charyz;
    g->charxz = std_charxz;
    g->charyz = std_charyz;
    if (run.plotset == 0)
        repartxy();

    // The forcing maps data to the window, so it gets separated limits too.
    separate_limits();
    if (run.fscale_ > 0)
        forcescale(run.fscale_, run.escale_);
    if (run.dscale_ > 0)
        distscale(dsca_x0, dsca_y0, dsca_x1, dsca_y1, run.dscale_);
    if (run.xscale_ > 0)
        distscale(g->DXA, g->DYA, g->DXZ, g->DYA, run.xscale_);
    if (run.yscale_ > 0)
        distscale(g->DXA, g->DYA, g->DXA, g->DYZ, run.yscale_);

    if (popened == 0) {
        popenpl();
        popened = 1;
    }
    if (run.dump)
        pdump();
    if (run.sscale_)
        dumpscale();
    if (run.erase_)
        erase();
    if (run.calib)
        calibrate();
    if (run.frame_)
        fframe();
    if (drawopt.title_)
        title(drawopt.title_);

    g->charxz = charxz;
    g->charyz = charyz;
    if (run.noplot_) {
        skip_outside = 0;
        return;
    }

    const int32_t softlt = g->softlt;
    if (run.ssoftlet)
        g->softlt = 1;

    if (input)
        draw_data();
    // A RES line ends with the data, not with whatever is drawn next.
    dflush();
    skip_outside = 0;

    // The z sizes of the data pass do not outlive the plot.
    g->charxz = charxz;
    g->charyz = charyz;
    g->softlt = softlt;
    if (run.ssoftlet)
        g->softlt = 1;
    doit();
    g->softlt = softlt;

    if (run.repro_)
        repro();
}
