#include "century.h"

#include <cmath>
#include <cstdio>

#include "date.h"

namespace {

double first_of_year(int year)
{
    calrec t{};
    t.yr = year;
    t.mo = 1;
    t.dm = 1;
    return vtod(&t);
}

}  // namespace

double earliest_date() { return first_of_year(0); }

double latest_date() { return first_of_year(10000) - 0.001; }

std::string century_date(double t)
{
    // Whole milliseconds, as the date texts carry them.
    const double ms = std::round(t * 1000);
    const double whole = std::floor(ms / 1000);
    calrec c{};
    dtov(whole, &c);
    char b[48];
    const int n = snprintf(b, sizeof b, "%04d%02d%02d%02d%02d%02d", c.yr, c.mo, c.dm, c.hr, c.mn, c.se);
    const int frac = static_cast<int>(ms - whole * 1000);
    if (frac != 0)
        snprintf(b + n, sizeof b - static_cast<size_t>(n), ".%03d", frac);
    return b;
}
