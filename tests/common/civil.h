// Independent calendar arithmetic for expected values: days from
// 1970-01-01 to a proleptic Gregorian date (the well-known era algorithm).
#pragma once

#include <cstdint>

inline int64_t days_from_civil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

inline double gmt(int64_t y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0)
{
    return static_cast<double>(days_from_civil(y, m, d)) * 86400.0 + hh * 3600 + mm * 60 + ss;
}
