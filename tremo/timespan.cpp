// The time span of a plot: a number of days up to and including today, or
// begin and end dates; enddate is exclusive. The span's date texts keep
// their century, whatever form the dates were typed in.
#include <cstdio>
#include <cstring>

#include "century.h"
#include "date.h"
#include "steps.h"

namespace {

constexpr double day = 86400;

const char* const date_forms = "  Dates are of form 840110 or 84j001 (for Jan. 10, 1984)";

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
    const double now = run.fixed_clock >= 0 ? static_cast<double>(run.fixed_clock) : date::clock();
    // The next midnight GMT.
    p.enddate = static_cast<double>(static_cast<int64_t>((now + day) / day)) * day;
    // At least today; at most back to the first day a date text can hold.
    const int most = static_cast<int>((p.enddate - earliest_date()) / day);
    char reason[64];
    snprintf(reason, sizeof reason, "The number of days must be between 1 and %d\n", most);
    const int n = ask_in_range(a, "Enter Number of Days (Including Current Day): ", 1, most, reason);
    p.begdate = p.enddate - n * day;
    p.days = n;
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
        const std::string begin = ask_date(a, "Enter Plot Start Time: ");
        const std::string end = ask_date(a, "Enter Plot End Time (inclusive):   ");
        p.begdate = atod(begin.c_str());
        p.enddate = atod(end.c_str()) + day;
        if (p.enddate <= p.begdate)
            refuse(a, "Try that again -- ending time must be after start time\n");
        else if (p.enddate > latest_date())
            refuse(a, "Try that again -- ending time must be before the year 10000\n");
        else
            return;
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
    p.bdatestr = century_date(p.begdate);
    p.edatestr = century_date(p.enddate);
    p.span = true;
}
