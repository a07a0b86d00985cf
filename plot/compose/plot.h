// Plot composition: the plot parameter record with its three coordinate
// spaces, drawing in millimetre, plot and data space, and the layered open
// and close of a plot.
#pragma once

#include <cstdint>

#include "record.h"

// What the keywords of one plot cycle ask of the drawing. The command layer
// sets it and resets it with the run state.
struct drawopts {
    const char* title_ = nullptr;  // title of the plot, null when none; a title takes a margin
    int32_t labhrs = 0;            // a time axis may label hours, minutes and seconds
};
extern drawopts drawopt;

// Last arguments of partx and party, for repartxy.
extern int32_t i_partx, n_partx, i_party, n_party;

// 1 once the plot device has been opened in this run.
extern int32_t popened;

// Derived margins in mm.
float TICMAX();
float FR_MARG();
float XA_MARG();
float XZ_MARG();
float YA_MARG();
float YZ_MARG();

void new_glob();
void pinit();
void dinit();
void partx(int32_t i, int32_t n);
void party(int32_t i, int32_t n);
void repartxy();
void pdump();
void ddump();
void mdump();

// Millimetre space.
void mpoint(float x, float y);
void mmove(float x, float y);
void mcont(float x, float y);
// mcont for each of the n positions (x[k], y[k]).
void mcont_run(const float* x, const float* y, int32_t n);

// Plot space: fractions 0..1 of the plot window.
void ppoint(float fx, float fy);
void pmove(float fx, float fy);
void pcont(float fx, float fy);

// Data space: mapped linearly to the plot window (or through the
// transformation package when `trans` is set), clipped at the data box.
void dtom(double* x, double* y);
float dtomx(double x, double y);
float dtomy(double x, double y);
bool valid(float x, float y);  // not missing and inside the closed data box
// Inside the plot window, give or take the rounding of a mapped edge
// (window_slack mm, far below a device unit): under a transformation
// nothing of the data is drawn beyond it.
constexpr float window_slack = 0.001f;
bool in_window(float x, float y);
void dpoint(double x, double y);                            // PNT: a dot per valid point
void dmove(double x, double y);                             // as dpoint: a line starts with a dot
void dcont(double x, double y);                             // CON: connected, cut at the data box
void dcont_run(const float* x, const float* y, int32_t n);  // dcont for each point
void dcontn(double x, double y);                            // NOC: connected, not cut
void clip(double ax, double ay, double* px, double* py);
void dwrap(double x, double y);   // WRA: y folded into the box
void drcont(double x, double y);  // RES: thinned to `resol` mm
void dflush();
void kkcont(float x, float y);  // fast path: straight to the device
// kkcont for n points (x0 + k, y[k]), k = 0 .. n-1, x0 + k in single precision.
void kkrun(int64_t x0, const float* y, int32_t n);

// Point state of the data-space routines.
extern int32_t lastok, currok, firstpt;
extern double xlast, ylast;
// The fast path's own point state and last device address.
extern int32_t kk_lastok, kk_currok, x_las, y_las;

// Lettering: terminal characters (softlt 0) or the stroke font.
// An axis label or title set at (x, y) mm as mlabel letters it: its start
// (the adjustment chardx, chardy included) moved inward just far enough that
// all its character cells lie on the screen (the terminal's cells of the
// device row, or the stroke font's of the record), the device columns
// [x0, x1) the cells take, and whether it lies so close to the edge that
// the terminal must get its address with the lowest bits.
struct labplace {
    float x, y;
    float x0, x1;
    bool exact;
};
labplace mfit(float x, float y, const char* s);
// Axis labels and titles: mclabel, not centred, at the position mfit gives.
void mlabel(float x, float y, const char* s);
void mclabel(float x, float y, const char* s, bool centred);
void dlabel(double x, double y, const char* s);
void plabel(float fx, float fy, const char* s);
void mlabsoft(float x, float y, char c, float dx, float dy);

// Plot styles: one point in the style of `type`, then its symbol.
void dgeneral(double x, double y);
// dgeneral for the n points (x[k], y[k]), with the same drawing and the
// same point state after it.
void dgeneral_run(const float* x, const float* y, int32_t n);
// A run of points whose y is the missing value, at the x that the reader
// makes up for the indices first .. last: the index as a real, times mult
// plus add unless it is the missing value. Drawn as dgeneral draws each in
// turn, with the same picture and point state after it. Where
// dgeneral_runs_missing holds, the work follows the device positions the
// run covers, not its length: the points that would add nothing to the
// picture are left out.
void dgeneral_missing(int64_t first, int64_t last, float mult, float add);
// Whether dgeneral_missing leaves such points out in the current style:
// BAR without a symbol and TIC, without a transformation or the point
// trace, and not in the editor, whose bars only wait.
bool dgeneral_runs_missing();
void dbar(double x, double y);
void dtic(double x, double y);
void debar(double x, double y, double z);

// Frame, axes, numeric ticks and the title. Tick arrays hold at most
// maxtics entries; labels are null or empty where a tick has none.
constexpr int32_t maxtics = 256;
void frame();
void fra_box();
void xaxis();
void yaxis();
void title(const char* s);
int32_t tic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t maxtic, int32_t zlab,
            int32_t zchr);
void tic_lab(double* locs, int32_t* levels, const char** labels, int32_t n, int32_t zlab, int32_t zchr);
void lineupdp(const char** labels, int32_t n);
// Ticks of a logarithmic axis over [lo, hi], an edge of 0 or below counting
// as 1 (where the transformation draws it): the decades at level 3, twice
// and five times each decade at level 2, the other multiples 3 .. 9 at
// level 1, as far as ticks maxtic to the axis have room. The decades are
// labelled, every second, third, ... one when not all fit the budget of
// zchr characters and zlab labels; an axis with fewer than two decades
// labels its 1, 2, 5 steps. Returns 0 when fewer than two ticks fall in the
// range: the axis then takes the linear ticks of tic.
int32_t logtic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t maxtic, int32_t zlab,
               int32_t zchr);
// Drops labels until no two overprint: label i starts at (x[i], y[i]) mm,
// a character is charw mm wide and a line lineh mm high. Two labels next to
// each other along the axis clash when they are less than a line apart and
// their printing characters share a stretch of the line. The lowest
// labelled level goes first; of a single level every second, third, ...
// label is kept.
void lab_unclash(const float* x, const float* y, const int32_t* levels, const char** labels, int32_t n, float charw,
                 float lineh);
int32_t places(const char* s);
int32_t where(const char* s);

// Calendar ticks for a time axis: data value v is the instant
// v * tgrain + tbase. Fills the same arrays as tic.
int32_t ttic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t ztic, int32_t zlab,
             int32_t zchr, double tgrain, double tbase);
// Time-axis labels that would overprint: where the spans [x0[i], x1[i]) of
// two labels overlap, the tick of the lower (finer) level loses its label;
// of two of one level, the later tick. Null and empty labels take no room.
void ttic_unclash(const int32_t* levels, const char** labels, const float* x0, const float* x1, int32_t n);

// Any space: 0 millimetres, 1 data, 2 plot-window fractions.
void gmove(int32_t space, float x, float y);
void gcont(int32_t space, float x, float y);
void glabel(int32_t space, float x, float y, const char* s);
void plotbox(int32_t space, float x0, float y0, float x1, float y1);

// Equal or crossed data limits moved apart (by 1, or relatively where 1 is
// lost in the rounding), so that the data space has a width to map.
void separate_limits();

// Layered open and close of a plot.
void newdplot();
void dopenpl();
void dclosepl();
void popenpl();
void pclosepl();
