// Calendar arithmetic: leap years, month lengths, conversions between time
// values and calendar records, and the daylight-time rule.
#include "date.h"

#include <cmath>

int32_t zone = 0;

namespace {

// Month lengths; the February entry is rewritten by every msize call.
int32_t montab[13] = {0, 31, 99, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Daylight-time start and end anchors (day of year in a common year); row 1
// is 1974, row 2 is 1975, row 0 every other year.
constexpr int32_t dtab0[3] = {120, 6, 59};
constexpr int32_t dtab1[3] = {304, 334, 304};

// Second results of jtoy and jtom.
int64_t Jul;
int32_t Dofm;

constexpr int64_t days400 = 146097;  // days in any 400 consecutive years

int64_t mod7(int64_t v) { return ((v % 7) + 7) % 7; }

// Leap days in the years 1 .. y (proleptic, y may be negative).
int64_t leaps_through(int64_t y)
{
    auto fdiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    return fdiv(y, 4) - fdiv(y, 100) + fdiv(y, 400);
}

// Days from 1970-01-01 to the first day of year y.
int64_t days_to_year(int64_t y) { return (y - 1970) * 365 + leaps_through(y - 1) - leaps_through(1969); }

void mtoj(calrec* t)
{
    int32_t jl = t->dm;
    for (int32_t k = 1; k < t->mo && k <= 12; k++)
        jl += msize(k, t->yr);
    t->jl = jl;
}

int32_t jtoy(int64_t days)
{
    Jul = days + 1;
    int64_t y;
    if (days >= 0) {
        y = 1970;
        while (Jul > days400) {
            Jul -= days400;
            y += 400;
        }
        while (Jul > ysize(static_cast<int32_t>(y))) {
            Jul -= ysize(static_cast<int32_t>(y));
            y++;
        }
    } else {
        y = 1969;
        while (-Jul >= days400) {
            Jul += days400;
            y -= 400;
        }
        while (-Jul >= ysize(static_cast<int32_t>(y))) {
            Jul += ysize(static_cast<int32_t>(y));
            y--;
        }
        Jul += ysize(static_cast<int32_t>(y));
    }
    return static_cast<int32_t>(y);
}

int32_t jtom(int32_t yr, int32_t jl)
{
    Dofm = jl;
    int32_t m = 1;
    while (m < 12 && Dofm > msize(m, yr)) {
        Dofm -= msize(m, yr);
        m++;
    }
    return m;
}

// Seconds from the epoch to the start of day jl of year yr.
double jtos(int32_t jl, int32_t yr) { return 86400.0 * static_cast<double>(days_to_year(yr) + jl - 1); }

// Keeps time values inside the range that the calendar record can hold
// (years fit in 32 bits), so that no conversion overflows.
constexpr double vlimit = 6e16;

}  // namespace

int32_t ysize(int32_t y) { return ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 366 : 365; }

int32_t msize(int32_t m, int32_t y)
{
    montab[2] = ysize(y) == 366 ? 29 : 28;
    return (m >= 1 && m <= 12) ? montab[m] : 0;
}

double vtod(calrec* t)
{
    if (t->jl == 0)
        mtoj(t);
    double s = t->mi / 1000.0;
    s += t->se;
    s += 60.0 * t->mn;
    s += 3600.0 * t->hr;
    const int64_t days = days_to_year(t->yr) + t->jl - 1;
    calrec w = *t;
    w.dw = static_cast<int32_t>(mod7(days + 4));
    return s + jtos(t->jl, t->yr) - 3600.0 * daylit(&w) - 3600.0 * zone;
}

calrec* dtov(double tv, calrec* t)
{
    double v = tv + 3600.0 * zone;
    if (std::isnan(v))
        v = 0;
    if (v > vlimit)
        v = vlimit;
    if (v < -vlimit)
        v = -vlimit;

    auto split = [&](double val) {
        int64_t days = static_cast<int64_t>(val / 86400.0);
        if (static_cast<double>(days) * 86400.0 > val)
            days--;
        t->yr = jtoy(days);
        t->jl = static_cast<int32_t>(Jul);
        return days;
    };

    int64_t days = split(v);
    t->dw = static_cast<int32_t>(mod7(days + 4));
    t->hr = static_cast<int32_t>((v - static_cast<double>(days) * 86400.0) / 3600.0);
    if (daylit(t)) {
        v += 3600.0;
        days = split(v);
    }
    const double secs = v - static_cast<double>(days) * 86400.0;
    const int32_t isec = static_cast<int32_t>(secs);
    t->mi = static_cast<int32_t>((secs - isec) * 1000.0);
    t->se = isec % 60;
    t->mn = (isec / 60) % 60;
    t->hr = isec / 3600;
    t->dw = static_cast<int32_t>(mod7(days + 4));
    t->mo = jtom(t->yr, t->jl);
    t->dm = Dofm;
    return t;
}

int32_t daylit(const calrec* t)
{
    if (zone == 0)
        return 0;
    int32_t r = t->yr - 1973;
    if (r != 1 && r != 2)
        r = 0;
    int32_t anchor[2] = {dtab0[r], dtab1[r]};
    for (int32_t& a : anchor) {
        if (a > 58)
            a += ysize(t->yr) - 365;
        a -= static_cast<int32_t>(mod7(static_cast<int64_t>(a) - t->jl + t->dw + 700));
    }
    const int32_t start = anchor[0], end = anchor[1];
    return (t->jl > start || (t->jl == start && t->hr >= 2)) && (t->jl < end || (t->jl == end && t->hr < 1));
}
