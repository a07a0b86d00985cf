// The reductions of a selection into the series that is plotted (kinds 3,
// 4, 5 and 7): read from the selection program's output, written as lines
// of text. The counts per interval are drawn as bars, each from the x of
// the line before to its own, so their files give the lower end of the
// first interval with 0, then the upper end of each interval with its
// count: every bar stands over its own interval.
#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <vector>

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

// The figures a reduction gives the plot command.
struct reduction {
    long htot = 0;     // events counted (kinds 3 and 5)
    double total = 0;  // total moment (kind 7)
};

struct plot_params;

// Reduces the file `selected` (missing: empty) of a plot into `reduced`;
// throws fatal "Unable to open file" when that cannot be created.
reduction reduce(const plot_params& p, const std::string& selected, const std::string& reduced);
