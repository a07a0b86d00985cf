// The reductions of a selection into the series that is plotted (kinds 3,
// 4, 5, 7 and 8): read from the selection program's output, written as
// lines of text. The counts per interval are drawn as bars, each from the
// x of the line before to its own, so their files give the lower end of
// the first interval with 0, then the upper end of each interval with its
// count: every bar stands over its own interval.
#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "magfreq.h"

// Kind 3: events per interval of `hours` from begdate (truncated to the
// hour): a first line "CCYYMMDDhhmmss 0" at the first interval's start,
// then "CCYYMMDDhhmmss %8ld" at each interval's end, up to the interval of
// the last event. The input is date texts in time order. Returns the
// number of events counted.
long per_interval(std::istream& in, std::FILE* out, double begdate, double enddate, int hours);

// Kind 4: each date text with the running count, "%s %8ld".
long running_count(std::istream& in, std::FILE* out);

// Kind 5: depths counted per interval dv[k] <= x < dv[k+1]: a first line
// "%d 0" with dv[0], then "%d %d" with each interval's upper end dv[k+1]
// and its count. Returns the number of events counted.
long per_depth(std::istream& in, std::FILE* out, const std::vector<int>& dv);

// Kind 7: pairs of date text and magnitude m; the moment 10^(m a + b) is
// summed and written after each date divided by 1e22, "%s %g". Returns the
// total.
double cumulative_moment(std::istream& in, std::FILE* out, float a, float b);

// Kind 8's counts axis is logarithmic and starts here, below the count of
// a single event.
inline constexpr double least_count = 0.5;

// Kind 8: magnitudes, one per word (reading stops at a word that is no
// number), in bins of 0.1, as three series of "M N" lines: `cumulative`
// N(>= M) for every bin from the lowest to the highest ("%.1f %ld"),
// `bins` the events of each bin that holds any ("%.1f %ld"), and, when the
// fit holds, `fit` the line log10 N = a - b M ("%.4f %.6g") from Mc to the
// highest bin, ended earlier where it falls to least_count.
magfreq magnitude_series(std::istream& in, std::FILE* cumulative, std::FILE* bins, std::FILE* fit);

// The figures a reduction gives the plot command.
struct reduction {
    long htot = 0;     // events counted (kinds 3 and 5)
    double total = 0;  // total moment (kind 7)
    magfreq mf;        // kind 8
};

struct plot_params;

// Reduces the selection file of plot i (missing: empty) in the private
// directory into its reduced file, and for kind 8 also its bins and fit
// files (tempnames.h); throws fatal "Unable to open file" when one of them
// cannot be created.
reduction reduce(const plot_params& p, const std::string& dir, int i, int pid);
