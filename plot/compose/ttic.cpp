// Calendar time axis: ticks on the boundaries of years, quarters, months,
// ten-day blocks, days, six-hour blocks, hours, ten-minute blocks, minutes,
// ten-second blocks and seconds, graded by how coarse their boundary is and
// labelled with year numbers, month names and day (hour, minute, second)
// numbers. When fewer than two calendar labels fit, the axis falls back to
// numeric ticks on a decimal-year scale.
//
// A data value v stands for the instant v * tgrain + tbase. The calendar is
// walked from the year down to the level being added, restricted at its
// first and last branches to the calendar fields of the axis ends; each
// level adds its ticks to those of the coarser levels, so the tick arrays
// hold the ticks in order of level, coarsest first.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>

#include "date.h"
#include "plot.h"
#include "traceid.h"
#include "ttic_internal.h"

namespace {

// Indexes of the calendar record's fields, in the record's order.
enum : int32_t { f_yr, f_jl, f_mo, f_dm, f_dw, f_hr, f_mn, f_se, f_mi };

int32_t& fld(calrec& c, int32_t f)
{
    switch (f) {
    case f_yr: return c.yr;
    case f_jl: return c.jl;
    case f_mo: return c.mo;
    case f_dm: return c.dm;
    case f_dw: return c.dw;
    case f_hr: return c.hr;
    case f_mn: return c.mn;
    case f_se: return c.se;
    default: return c.mi;
    }
}

// One tick level: the field it counts in, the field's first and largest
// values and the step. Coarsest first.
struct level {
    char letter;  // name in the debug output
    int32_t field;
    int32_t first;
    int32_t largest;
    int32_t step;
};

constexpr int32_t nlev = 11;
constexpr std::array<level, nlev> levtab{{
    {'Y', f_yr, 0, 0, 1},    // every year
    {'M', f_mo, 1, 12, 3},   // quarters: months 1, 4, 7, 10
    {'m', f_mo, 1, 12, 1},   // every month
    {'D', f_dm, 1, 31, 10},  // days 10, 20, 30
    {'d', f_dm, 1, 31, 1},   // every day
    {'H', f_hr, 0, 23, 6},   // hours 0, 6, 12, 18
    {'h', f_hr, 0, 59, 1},   // every hour (59 only caps hours inside a six-hour block)
    {'M', f_mn, 0, 59, 10},  // minutes 0, 10, ... 50
    {'m', f_mn, 0, 59, 1},   // every minute
    {'S', f_se, 0, 59, 10},  // seconds 0, 10, ... 50
    {'s', f_se, 0, 59, 1},   // every second
}};
constexpr int32_t lev_D = 3;

// Context of one ttic call, made afresh by each call.
struct context {
    double A_ttic = 0, Z_ttic = 0;         // data range of the axis
    double Tgrain = 0, Tbase = 0;          // seconds per data unit, time of data value 0
    double* Loc = nullptr;                 // caller's tick locations (data units)
    int32_t* Siz = nullptr;                // caller's tick levels (level indexes while walking)
    const char** Lab = nullptr;            // caller's tick labels
    int32_t Ztic = 0, Zlab = 0, Zchr = 0;  // most ticks, labels and label characters
    int32_t Itic = 0;                      // ticks stored so far
    int32_t Ilab = 0, Ichr = 0;            // labels and label characters counted so far
    int32_t Ntic = 0, Nlab = 0;            // ticks accepted, ticks that keep their labels
    double Where = 0;                      // data value of the instant last examined
    calrec vbeg{}, vfin{};                 // the axis ends in calendar fields
    int64_t steps = 0;                     // calendar instants examined
};
context tc;

// Working record of Vtod: the coarser fields persist from call to call.
calrec work;
// Current year and month of the walk, for the month lengths.
int32_t yr, mo;

// Interned number texts. Entries are never released, so labels stay valid
// for as long as they are drawn; past the table, each text gets storage of
// its own, kept reachable for the life of the process.
constexpr int32_t nnums = 1000;
constexpr size_t numlen = 12;  // "-2147483648" and its terminator
int32_t numval[nnums];
char numtxt[nnums][numlen];
int32_t nnum;
std::deque<std::array<char, numlen>> spill;

// Calendar instants examined per ttic call, at most. A normal axis needs a
// few hundred; the bound only stops walks whose instants collapse onto the
// same few locations (absurd tbase or tgrain), which would otherwise visit
// every one of up to billions of years between the ends.
constexpr int64_t maxsteps = 200000;

void prt_vec(const char* name, calrec& v)
{
    Printf("%s", name);
    for (int32_t f = f_yr; f <= f_mi; f++)
        Printf(f <= f_mo ? "%4d " : "%2d ", fld(v, f));
    Printf("\n");
}

bool taken(double loc)
{
    for (int32_t i = 0; i < tc.Itic; i++)
        if (tc.Loc[i] == loc)
            return true;
    return false;
}

double Vtod(int32_t field, int32_t value)
{
    fld(work, field) = value;
    for (int32_t f = field + 1; f <= f_mi; f++)
        fld(work, f) = (f == f_mo || f == f_dm) ? 1 : 0;
    work.jl = 0;
    const double d = vtod(&work);
    if (Debug && verbose) {
        prt_vec("", work);
        Printf("Vtod: d = %12.0f\n", d);
    }
    return d;
}

int32_t see(int32_t field, int32_t value)
{
    tc.steps++;
    tc.Where = (Vtod(field, value) - tc.Tbase) / tc.Tgrain;
    if (Debug && verbose)
        Printf("see: Where = %10.0f Tbase = %10.0f Tgrain = %10.0f\n", tc.Where, tc.Tbase, tc.Tgrain);
    return tc.A_ttic <= tc.Where && tc.Where <= tc.Z_ttic;
}

}  // namespace

const char* tt::ntoa(int32_t n)
{
    for (int32_t i = 0; i < nnum; i++)
        if (numval[i] == n)
            return numtxt[i];
    char* s;
    if (nnum < nnums) {
        numval[nnum] = n;
        s = numtxt[nnum++];
    } else {
        s = spill.emplace_back().data();
    }
    snprintf(s, numlen, "%d", n);
    return s;
}

namespace {

int32_t get_tt(int32_t p, int32_t s, int32_t e)
{
    const level& L = levtab[p];
    Printf("get_tt(%d, %d, %d) p=%d t=%d\n", p, s, e, L.step, L.field);
    // Ten-day ticks fall on days 10, 20, 30, not on 1, 11, 21, 31.
    if (L.step == 10 && s % 10 == 1)
        s = s == 1 ? 10 : s - 1;
    if (s > e)
        return 1;
    for (int64_t cur = s; cur <= e; cur += L.step) {
        if (tc.steps >= maxsteps)
            return 0;
        const auto c = static_cast<int32_t>(cur);
        if (!see(L.field, c))
            continue;
        if (taken(tc.Where)) {
            if (Debug)
                Printf("%4d: skip\n", c);
            continue;
        }
        if (tc.Itic >= tc.Ztic)  // no room at all (a limit of 0)
            return 0;
        const char* lab = L.field == f_mo ? mo_name(c) : tt::ntoa(c);
        tc.Loc[tc.Itic] = tc.Where;
        tc.Siz[tc.Itic] = p;
        tc.Ichr += static_cast<int32_t>(strlen(lab));
        tc.Ilab++;
        // Unless asked for, times of day are not written, but their room
        // stays counted.
        if (!drawopt.labhrs && L.field > f_dm)
            lab = "";
        tc.Lab[tc.Itic] = lab;
        if (Debug)
            Printf("%4d: Loc[%d]=%g Lab[%d]=%s\n", c, tc.Itic, tc.Where, tc.Itic, lab);
        if (++tc.Itic >= tc.Ztic)
            return 0;
    }
    return 1;
}

int32_t findtt(int32_t p, int32_t target, int32_t lo, int32_t hi, int32_t first, int32_t last)
{
    const level& L = levtab[p];
    // The first value, rounded down to the level's grid.
    const int32_t v = first ? fld(tc.vbeg, L.field) : lo;
    const int32_t s = L.first + L.step * ((v - L.first) / L.step);
    const int32_t e = last ? fld(tc.vfin, L.field) : hi;
    Printf("%c: findtt(%d, %d, %d, %d, %d, %d) %d %d\n", L.letter, p, target, lo, hi, first, last, s, e);
    if (p == target)
        return get_tt(p, s, e);
    if (e < s)
        return 1;
    const level& N = levtab[p + 1];
    for (int64_t cur = s; cur <= e; cur += L.step) {
        if (tc.steps >= maxsteps)
            return 0;
        const auto c = static_cast<int32_t>(cur);
        see(L.field, c);  // sets the field in the working record
        int32_t rlo = N.first, rhi = N.largest;
        if (L.step != 1) {
            rlo = c;
            rhi = std::min(static_cast<int32_t>(cur + L.step - 1), N.largest);
        }
        if (L.field == f_yr)
            yr = c;
        else if (L.field == f_mo)
            mo = c;
        // Days stop at the month's end: this also keeps the last ten-day
        // block of February (21..30) from running into March.
        if (N.field == f_dm)
            rhi = std::min(rhi, msize(mo, yr));
        const int32_t subfirst = first && cur == s;
        const int32_t sublast = last && e < cur + L.step;
        if (!findtt(p + 1, target, rlo, rhi, subfirst, sublast))
            return 0;
    }
    return 1;
}

void fix_siz()
{
    // Ticks were stored coarse levels first: walking back from the last,
    // the finest level present becomes 1, the next coarser 2, and so on.
    // Ticks that are all year ticks keep level 0.
    int32_t lev = 0, prev = 0;
    for (int32_t i = tc.Ntic - 1; i >= 0; i--) {
        if (tc.Siz[i] != prev) {
            lev++;
            prev = tc.Siz[i];
        }
        tc.Siz[i] = lev;
    }
}

void fix_30()
{
    for (int32_t i = 0; i < tc.Ntic; i++)
        if (tc.Siz[i] == lev_D && tc.Lab[i] && strcmp(tc.Lab[i], "30") == 0)
            tc.Lab[i] = nullptr;
}

void prt_iz()
{
    Printf("  Itic   Ilab   Ichr   Ztic   Zlab   Zchr   Ntic   Nlab\n");
    Printf("%6d %6d %6d %6d %6d %6d %6d %6d\n", tc.Itic, tc.Ilab, tc.Ichr, tc.Ztic, tc.Zlab, tc.Zchr, tc.Ntic, tc.Nlab);
    Printf("\n");
}

}  // namespace

int32_t ttic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t ztic, int32_t zlab,
             int32_t zchr, double tgrain, double tbase)
{
    Printf("ttic(%g, %g, %u, %u, %u, %d, %d, %d, %g, %10f)\n", lo, hi, trace_id(locs), trace_id(levels),
           trace_id(labels), ztic, zlab, zchr, tgrain, tbase);
    const double t0 = lo * tgrain + tbase;
    const double t1 = hi * tgrain + tbase;
    tc = context{};
    dtov(t0, &tc.vbeg);
    dtov(t1, &tc.vfin);
    prt_vec("vbeg: ", tc.vbeg);
    prt_vec("vfin: ", tc.vfin);

    tc.A_ttic = lo;
    tc.Z_ttic = hi;
    tc.Tgrain = tgrain;
    tc.Tbase = tbase;
    tc.Loc = locs;
    tc.Siz = levels;
    tc.Lab = labels;
    tc.Ztic = std::clamp(ztic, 0, maxtics);
    tc.Zlab = zlab;
    tc.Zchr = zchr;

    // Nothing lies in an inverted or undefined range (and walking it would
    // examine every calendar value between the ends for nothing).
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(tgrain) || !std::isfinite(tbase) || lo > hi ||
        !locs || !levels || !labels)
        return 0;

    int32_t best = -1;  // finest level whose labels fit, none yet
    for (int32_t p = 0; p < nlev; p++) {
        prt_iz();
        if (!findtt(0, p, 0, 0, 1, 1))
            break;  // arrays full: this level's additions are dropped
        tc.Ntic = tc.Itic;
        if (tc.Ilab <= tc.Zlab && tc.Ilab + tc.Ichr <= tc.Zchr) {
            tc.Nlab = tc.Itic;
            best = p;
        }
    }
    prt_iz();
    if (verbose)
        for (int32_t i = 0; i < tc.Ntic; i++)
            Printf("%3d %10g %6d    \"%s\"  %s\n", i, tc.Loc[i], tc.Siz[i], tc.Lab[i] ? tc.Lab[i] : "",
                   i >= tc.Nlab ? "(no)" : "");

    for (int32_t i = tc.Nlab; i < tc.Ntic; i++)
        tc.Lab[i] = nullptr;
    if (best == lev_D)
        fix_30();
    fix_siz();

    if (tc.Nlab <= 1) {
        // Decimal years of 365.25 days, mapped back into data units.
        const double y0 = t0 / 31557600 + 1970;
        const double y1 = t1 / 31557600 + 1970;
        int32_t n = 0;
        if (std::isfinite(y0) && std::isfinite(y1) && y0 < y1 && std::isfinite(hi - lo)) {
            n = tic(y0, y1, locs, levels, labels, tc.Ztic, zlab, zchr);
            for (int32_t i = 0; i < n; i++)
                locs[i] = lo + (hi - lo) * (locs[i] - y0) / (y1 - y0);
        }
        tc.Ntic = n;
    }
    return tc.Ntic;
}

void ttic_unclash(const int32_t* levels, const char** labels, const float* x0, const float* x1, int32_t n)
{
    // Coarser labels claim their room first; of one level, the earlier tick.
    n = std::clamp(n, 0, maxtics);
    std::array<int32_t, maxtics> order{};
    for (int32_t i = 0; i < n; i++)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.begin() + n,
                     [levels](int32_t a, int32_t b) { return levels[a] > levels[b]; });
    std::array<int32_t, maxtics> kept{};
    int32_t nkept = 0;
    for (int32_t k = 0; k < n; k++) {
        const int32_t i = order[static_cast<size_t>(k)];
        if (!labels[i] || !*labels[i])
            continue;
        bool clash = false;
        for (int32_t m = 0; m < nkept && !clash; m++) {
            const int32_t j = kept[static_cast<size_t>(m)];
            clash = x0[i] < x1[j] && x0[j] < x1[i];
        }
        if (clash)
            labels[i] = nullptr;
        else
            kept[static_cast<size_t>(nkept++)] = i;
    }
}
