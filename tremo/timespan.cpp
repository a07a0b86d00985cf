// The time span of a plot: a number of days up to and including today, or
// begin and end dates; enddate is exclusive.
#include <cstdio>
#include <cstring>

#include "date.h"
#include "steps.h"

namespace {

constexpr double day = 86400;

const char* const date_forms = "  Dates are of form 840110 or 84j001 (for Jan. 10, 1984)";

// "%02dj%03d": two-digit year and day of year.
std::string year_day(double v)
{
    calrec t{};
    dtov(v, &t);
    char b[32];
    snprintf(b, sizeof b, "%02dj%03d", t.yr % 100, t.jl);
    return b;
}

// One of the compact forms YYMMDD[hh[mm[ss]]], YYjDDD[hh[mm[ss]]] or
// CCYYMMDDhhmmss within its limits (month, day of its month, day of year,
// hour, minute, second), with an optional fraction: the forms both programs
// the front end starts read.
bool date_form(const std::string& w)
{
    double t = 0;
    return w.find('-') == std::string::npos && date_arg(w.c_str(), &t);
}

void days_to_today(answers& a, const run_state& run, plot_params& p)
{
    const int n = ask_int(a, "Enter Number of Days (Including Current Day): ");
    const double now = run.fixed_clock >= 0 ? static_cast<double>(run.fixed_clock) : date::clock();
    // The next midnight GMT.
    p.enddate = static_cast<double>(static_cast<int64_t>((now + day) / day)) * day;
    p.begdate = p.enddate - n * day;
    p.edatestr = year_day(p.enddate);
    p.bdatestr = year_day(p.begdate);
}

std::string ask_date(answers& a, const char* prompt)
{
    for (;;) {
        const std::string w = ask_word(a, prompt);
        if (date_form(w))
            return w;
        refuse(a, "%s\n", date_forms);
    }
}

void begin_and_end(answers& a, plot_params& p)
{
    fprintf(a.out, "%s\n", date_forms);
    for (;;) {
        p.bdatestr = ask_date(a, "Enter Plot Start Time: ");
        const std::string end = ask_date(a, "Enter Plot End Time (inclusive):   ");
        p.begdate = atod(p.bdatestr.c_str());
        p.enddate = atod(end.c_str()) + day;
        dtoa_fmt = 3;
        char b[40];
        p.edatestr = dtoa(p.enddate, b);
        if (p.enddate > p.begdate)
            return;
        refuse(a, "Try that again -- ending time must be after start time\n");
    }
}

}  // namespace

void ask_time_span(answers& a, const run_state& run, plot_params& p)
{
    fprintf(a.out, "\nSelect Time Limits of Plot -\n");
    fprintf(a.out, "  1. Number of Days (to current day)\n");
    fprintf(a.out, "  2. Specific Begin and End Times\n");
    const int n = ask_int(a, "Enter Number for Time Selection: ");
    if (n == 1)
        days_to_today(a, run, p);
    else if (n == 2)
        begin_and_end(a, p);
    else
        return;  // no span: nothing is selected for this plot
    p.span = true;
}
