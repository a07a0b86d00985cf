// Numeric ticks: the choice of a decimal step for a data range, the grading
// of every tick by the coarser steps that also fall on it, and the labels
// of the most important grades that fit along the axis.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "labtext.h"
#include "plot.h"
#include "traceid.h"
#include "program.h"

namespace {

// Steps 100000, 50000, 10000, ... down to 0.000001: at most 23 levels.
constexpr int32_t maxsteps = 25;

// Locations this close to 0 are 0, so that rounding noise labels as "0".
constexpr double zero_fuzz = 0.000001;

// Room for a label: "%.6g" and "%6g" of a double need at most 13 characters.
constexpr size_t labroom = 32;

void format_label(char* buf, double v)
{
    if constexpr (this_program == program::kivo)
        snprintf(buf, labroom, "%.6g", v);  // gcvt's shortest six-digit form
    else
        snprintf(buf, labroom, "%6g", v);
}

// The first multiple of d at or next to lo, toward zero. Above a step of
// 0.00001 it is found in whole hundred-thousandths (or whole units), so that
// the common decimal steps divide exactly; finer steps, and ranges too far
// out for an integer quotient, divide lo by d directly.
double first_multiple(double lo, double d)
{
    const double s = d < 1 ? 100000 : 1;
    const double a = std::trunc(s * lo), b = std::trunc(s * d);
    if (b >= 1 && std::fabs(a) < 9.0e18)
        return static_cast<double>(static_cast<int64_t>(a) / static_cast<int64_t>(b)) * d;
    return std::trunc(lo / d) * d;
}

}  // namespace

int32_t tic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t maxtic,
            int32_t zlab, int32_t zchr)
{
    Printf("tic(%g, %g, %u, %u, %u, %d, %d, %d)\n", lo, hi, trace_id(locs), trace_id(levels), trace_id(labels), maxtic,
           zlab, zchr);
    if (maxtic > maxtics)
        maxtic = maxtics;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return 0;

    double delta[maxsteps], beg[maxsteps];
    int32_t ntic[maxsteps];
    int32_t K = 0;
    double d = 100000;
    for (int32_t k = 0; k < maxsteps; k++) {
        delta[k] = d;
        const double first = first_multiple(lo, d);
        Printf("%3d: delta = %9g  locat = %9g ... ", k, d, first);
        // Counting stops once the level has too many ticks (it is not used
        // then), or when the step no longer moves a value of this size. The
        // values below lo are at most a step or two.
        int32_t count = 0;
        beg[k] = first;
        double v = first;
        for (int32_t steps = 0; v <= hi && count <= maxtic && steps < maxtic + 8; steps++) {
            if (v >= lo) {
                if (count == 0)
                    beg[k] = v;
                count++;
            }
            const double next = v + d;
            if (next == v)
                break;
            v = next;
        }
        ntic[k] = count >= 2 ? count : 0;
        Printf("%3d: num_tic = %3d\n", k, ntic[k]);
        K = k + 1;
        d /= k % 2 == 0 ? 2 : 5;
        if (d < 0.000001 || count > maxtic)
            break;
    }

    const int32_t L = K - 2;
    int32_t n = L > 0 ? ntic[L] : 0;
    if (n > maxtics)
        n = maxtics;
    Printf("level = %d  num_tic = %d\n", L, n);
    Printf("beg:");
    for (int32_t k = 0; k < K; k++)
        Printf(" %6g", beg[k]);
    Printf("\ndel:");
    for (int32_t k = 0; k < K; k++)
        Printf(" %6g", delta[k]);
    Printf("\n");
    if (n <= 0)
        return 0;

    for (int32_t i = 0; i < n; i++) {
        const double loc = beg[L] + i * delta[L];
        locs[i] = std::fabs(loc) <= zero_fuzz ? 0 : loc;
        levels[i] = 1;
    }
    // Every coarser step is a multiple of the chosen one: each of its ticks
    // raises the level of the chosen tick it falls on.
    for (int32_t j = 0; j < L; j++) {
        for (int32_t m = 0; m < ntic[j]; m++) {
            const double at = (beg[j] + m * delta[j] - beg[L]) / delta[L] + 0.5;
            if (at >= 0 && at < n)
                levels[static_cast<int32_t>(at)]++;
        }
    }
    tic_lab(locs, levels, labels, n, zlab, zchr);
    return n;
}

void tic_lab(double* locs, int32_t* levels, const char** labels, int32_t n, int32_t zlab, int32_t zchr)
{
    if (n > maxtics)
        n = maxtics;
    if (n <= 0)
        return;
    char text[maxtics][labroom];
    int32_t maxlev = levels[0];
    for (int32_t i = 0; i < n; i++) {
        format_label(text[i], locs[i]);
        if (levels[i] > maxlev)
            maxlev = levels[i];
    }

    // Count labels from the top level down while they fit: one blank
    // between labels, at most zchr characters and zlab labels.
    int32_t nlab = 0, nchr = 0, lev = maxlev;
    bool over = false;
    for (;; lev--) {
        for (int32_t i = 0; i < n; i++) {
            if (levels[i] != lev)
                continue;
            const auto len = static_cast<int32_t>(strlen(text[i]));
            nlab++;
            nchr += len;
            Printf("tic_lab: %d %2d: %2d %2d %3d <%s>\n", lev, i, len, nlab, nchr, text[i]);
        }
        over = nchr + nlab > zchr || nlab > zlab;
        if (lev <= 1 || over)
            break;
    }
    const int32_t minlab = lev + (over ? 1 : 0);
    Printf("tic_lab: %d %d asiz = %d  zsiz = %d\n", nchr, zchr, minlab, maxlev);
    Printf("tic_lab: %d = %d + 1 + (%d > %d || %d > %d)\n", minlab, lev - 1, nchr + nlab, zchr, nlab, zlab);

    // When not even the top level fits, its first three ticks are labelled.
    int32_t three = 0;
    for (int32_t i = 0; i < n; i++) {
        bool lab = levels[i] >= minlab;
        if (minlab > maxlev)
            lab = levels[i] == maxlev && three++ < 3;
        labels[i] = lab ? lab_copy(text[i]) : nullptr;
    }
}

void lineupdp(const char** labels, int32_t n)
{
    if (n > maxtics)
        n = maxtics;
    int32_t p = 0;
    for (int32_t i = 0; i < n; i++)
        if (labels[i] && *labels[i] && places(labels[i]) > p)
            p = places(labels[i]);
    for (int32_t i = 0; i < n; i++) {
        const char* s = labels[i];
        if (!s || !*s)
            continue;
        const int32_t have = places(s);
        if (have >= p)
            continue;
        const size_t len = strlen(s);
        char* t = lab_alloc(len + static_cast<size_t>(p - have));
        memcpy(t, s, len);
        char* e = t + len;
        if (have == 0)
            *e++ = '.';
        while (e < t + len + (p - have))
            *e++ = '0';
        labels[i] = t;
    }
}

int32_t places(const char* s)
{
    const int32_t at = where(s);
    return at < 0 ? 0 : static_cast<int32_t>(strlen(s)) - at;
}

int32_t where(const char* s)
{
    const char* dot = strchr(s, '.');
    return dot ? static_cast<int32_t>(dot - s) : -1;
}
