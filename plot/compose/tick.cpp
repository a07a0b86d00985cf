// Numeric ticks: the choice of a decimal step for a data range, the grading
// of every tick by the coarser steps that also fall on it, and the labels
// of the most important grades that fit along the axis.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "labtext.h"
#include "plot.h"
#include "program.h"
#include "traceid.h"

namespace {

// Steps 100000, 50000, 10000, ... down to 0.000001: at most 23 levels.
constexpr int32_t maxsteps = 25;

// Locations this close to 0 are 0, so that rounding noise labels as "0".
constexpr double zero_fuzz = 0.000001;

// Room for a label: "%.6g" and "%6g" of a double need at most 13 characters.
constexpr size_t labroom = 32;

void format_label(char* buf, double v)
{
    if (this_program.gcvt_labels)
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

int32_t tic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t maxtic, int32_t zlab,
            int32_t zchr)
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

namespace {

// m times the decade 10^e, as exact as the division allows for e < 0.
double decade_value(int32_t m, int32_t e) { return e >= 0 ? m * std::pow(10.0, e) : m / std::pow(10.0, -e); }

// A log label: the six-digit shortest form, or the same form's exponent
// style ("1e-05", "2e+06") when that is shorter; kivom's six columns as
// everywhere else.
void format_loglabel(char* buf, double v)
{
    if (this_program.gcvt_labels) {
        char e[labroom];
        snprintf(buf, labroom, "%.6g", v);
        snprintf(e, labroom, "%.0e", v);
        if (strlen(e) < strlen(buf))
            memcpy(buf, e, strlen(e) + 1);
    } else {
        format_label(buf, v);
    }
}

// Multiples of a decade that get ticks, with their levels: every one of
// 1 .. 9, or 1, 2 and 5, or the decade alone. The closest two of them lie
// `gap` decades apart.
struct logtier {
    int32_t mult[9];
    int32_t count;
    double gap;
};
const logtier logtiers[] = {
    {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 0.045757490560675},  // log10(10 / 9)
    {{1, 2, 5}, 3, 0.301029995663981},                    // log10(2)
    {{1}, 1, 1},
};

int32_t loglevel(int32_t m) { return m == 1 ? 3 : m == 2 || m == 5 ? 2 : 1; }

}  // namespace

int32_t logtic(double lo, double hi, double* locs, int32_t* levels, const char** labels, int32_t maxtic, int32_t zlab,
               int32_t zchr)
{
    Printf("logtic(%g, %g, %d, %d, %d)\n", lo, hi, maxtic, zlab, zchr);
    if (maxtic > maxtics)
        maxtic = maxtics;
    if (std::isnan(lo))
        return 0;
    if (!(lo > 0))
        lo = 1;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || maxtic < 2)
        return 0;
    const double l0 = std::log10(lo), l1 = std::log10(hi), span = l1 - l0;
    // Ticks at least 1 / maxtic of the axis apart; where even the decades
    // are closer, every k-th decade.
    const logtier* tier = &logtiers[2];
    for (const logtier& t : logtiers) {
        if (t.gap / span * maxtic >= 1) {
            tier = &t;
            break;
        }
    }
    const auto every = static_cast<int32_t>(std::max(1.0, std::ceil(span / maxtic)));
    // Edges and ticks compare as the single reals the drawing rounds them to.
    const auto flo = static_cast<float>(lo), fhi = static_cast<float>(hi);
    int32_t n = 0;
    int32_t exps[maxtics];
    const auto e0 = static_cast<int32_t>(std::floor(l0)) - 1, e1 = static_cast<int32_t>(std::ceil(l1)) + 1;
    for (int32_t e = e0; e <= e1 && n < maxtics; e++) {
        if (e % every != 0)
            continue;
        for (int32_t k = 0; k < tier->count && n < maxtics; k++) {
            const double v = decade_value(tier->mult[k], e);
            const auto fv = static_cast<float>(v);
            if (fv < flo || fv > fhi)
                continue;
            locs[n] = v;
            levels[n] = loglevel(tier->mult[k]);
            exps[n] = tier->mult[k] == 1 ? e : INT32_MIN;
            n++;
        }
    }
    Printf("logtic: %d ticks, every %d decades\n", n, every);
    if (n < 2)
        return 0;

    // The labels: the decades when there are two or more, else the 1, 2, 5
    // steps when there are two or more, else every tick.
    char text[maxtics][labroom];
    int32_t ndec = 0, n125 = 0;
    for (int32_t i = 0; i < n; i++) {
        format_loglabel(text[i], locs[i]);
        ndec += levels[i] == 3;
        n125 += levels[i] >= 2;
        labels[i] = nullptr;
    }
    const int32_t minlev = ndec >= 2 ? 3 : n125 >= 2 ? 2 : 1;
    int32_t cand[maxtics], nc = 0;
    for (int32_t i = 0; i < n; i++)
        if (levels[i] >= minlev)
            cand[nc++] = i;

    // Of the candidates every k-th (decades: those whose exponent k divides)
    // while two neighbours are closer than the budget allows: one blank
    // between labels on zchr characters, at most zlab labels to the axis.
    auto frac = [&](int32_t i) { return (std::log10(locs[i]) - l0) / span; };
    auto chosen = [&](int32_t c, int32_t k) { return minlev == 3 ? exps[cand[c]] % k == 0 : c % k == 0; };
    for (int32_t k = 1; k <= nc; k++) {
        int32_t prev = -1, nlab = 0, nchr = 0;
        bool fits = true;
        for (int32_t c = 0; c < nc && fits; c++) {
            if (!chosen(c, k))
                continue;
            const int32_t i = cand[c];
            const auto len = static_cast<int32_t>(strlen(text[i]));
            nlab++;
            nchr += len;
            if (prev >= 0) {
                const double gap = frac(i) - frac(prev);
                const double need = 0.5 * static_cast<double>(strlen(text[prev]) + strlen(text[i])) + 1;
                fits = gap * zchr >= need && gap * zlab >= 1;
            }
            prev = i;
        }
        fits = fits && nlab > 0 && nchr + nlab <= zchr && nlab <= zlab;
        if (fits || k == nc) {
            Printf("logtic: labels on level %d and up, every %d\n", minlev, k);
            for (int32_t c = 0; c < nc; c++)
                if (chosen(c, k) || (!fits && c == 0))
                    labels[cand[c]] = lab_copy(text[cand[c]]);
            break;
        }
    }
    return n;
}

void lab_unclash(const float* x, const float* y, const int32_t* levels, const char** labels, int32_t n, float charw,
                 float lineh)
{
    if (n > maxtics)
        n = maxtics;
    int32_t lab[maxtics], nl = 0;
    for (int32_t i = 0; i < n; i++)
        if (labels[i] && *labels[i])
            lab[nl++] = i;
    // The stretch of a line that a label's printing characters cover: the
    // blanks at either end (kivom's six columns) leave the screen as it is.
    auto cover = [&](int32_t i, float& a, float& z) {
        const char* s = labels[i];
        const size_t len = strlen(s), lead = strspn(s, " ");
        size_t end = len;
        while (end > lead && s[end - 1] == ' ')
            end--;
        a = x[i] + static_cast<float>(lead) * charw;
        z = x[i] + static_cast<float>(end) * charw;
    };
    auto clash = [&](int32_t i, int32_t j) {
        if (!(std::fabs(y[j] - y[i]) < lineh))
            return false;
        float ia, iz, ja, jz;
        cover(i, ia, iz);
        cover(j, ja, jz);
        return std::max(ia, ja) < std::min(iz, jz);
    };
    // Each pass keeps every k-th of the labels of the levels from minlev up.
    int32_t minlev = 0;
    for (int32_t j = 0; j < nl; j++)
        minlev = j == 0 ? levels[lab[j]] : std::min(minlev, levels[lab[j]]);
    int32_t k = 1;
    for (;;) {
        int32_t keep[maxtics], nk = 0, seen = 0, toplev = 0;
        for (int32_t j = 0; j < nl; j++) {
            const int32_t i = lab[j];
            toplev = std::max(toplev, levels[i]);
            if (levels[i] < minlev)
                continue;
            if (seen++ % k == 0)
                keep[nk++] = i;
        }
        bool ok = true;
        for (int32_t j = 1; j < nk && ok; j++)
            ok = !clash(keep[j - 1], keep[j]);
        if (ok || nk <= 1) {
            int32_t at = 0;
            for (int32_t j = 0; j < nl; j++) {
                if (at < nk && keep[at] == lab[j])
                    at++;
                else
                    labels[lab[j]] = nullptr;
            }
            return;
        }
        if (minlev < toplev)
            minlev++;
        else
            k++;
    }
}
