// Dates typed as program arguments: the compact forms within their limits,
// and ISO 8601 dates and times. Data columns keep atod's lenient reading.
#include <cstring>
#include <string_view>

#include "date.h"

namespace {

bool digits(const char* s, int n)
{
    for (int i = 0; i < n; i++)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

int num(const char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; i++)
        v = v * 10 + (s[i] - '0');
    return v;
}

// An optional fraction: a dot and at least one digit, to the end.
bool fraction(const char* s, int32_t* ms)
{
    *ms = 0;
    if (!*s)
        return true;
    const int n = static_cast<int>(strlen(s));
    if (s[0] != '.' || n < 2 || !digits(s + 1, n - 1))
        return false;
    int mult = 100;
    for (int i = 1; i < n && mult > 0; i++, mult /= 10)
        *ms += (s[i] - '0') * mult;
    return true;
}

bool clock_ok(int hr, int mn, int se) { return hr <= 23 && mn <= 59 && se <= 59; }

// YYMMDD[hh[mm[ss]]], YYjDDD[hh[mm[ss]]], CCYYMMDDhhmmss and the same with
// the day of year, CCYYjDDDhhmmss.
bool compact_ok(const char* s)
{
    const char* dot = strchr(s, '.');
    const int p = dot ? static_cast<int>(dot - s) : static_cast<int>(strlen(s));
    int32_t ms = 0;
    if (dot && !fraction(dot, &ms))
        return false;
    if (p == 14 && s[4] == 'j') {
        if (!digits(s, 4) || !digits(s + 5, 9))
            return false;
        const int jl = num(s + 5, 3);
        return jl >= 1 && jl <= ysize(num(s, 4)) && clock_ok(num(s + 8, 2), num(s + 10, 2), num(s + 12, 2));
    }
    if (p == 14) {
        if (!digits(s, 14))
            return false;
        const int yr = num(s, 4), mo = num(s + 4, 2), dm = num(s + 6, 2);
        return mo >= 1 && mo <= 12 && dm >= 1 && dm <= msize(mo, yr) &&
               clock_ok(num(s + 8, 2), num(s + 10, 2), num(s + 12, 2));
    }
    if (p < 6 || p > 12 || p % 2 != 0 || !digits(s, 2))
        return false;
    const int yy = num(s, 2);
    const int yr = (yy >= 50 ? 1900 : 2000) + yy;
    const char* clock = s + 6;
    if (s[2] == 'j') {
        if (!digits(s + 3, p - 3))
            return false;
        const int jl = num(s + 3, 3);
        if (jl < 1 || jl > ysize(yr))
            return false;
    } else {
        if (!digits(s + 2, p - 2))
            return false;
        const int mo = num(s + 2, 2), dm = num(s + 4, 2);
        if (mo < 1 || mo > 12 || dm < 1 || dm > msize(mo, yr))
            return false;
    }
    const int n = p - 6;
    return clock_ok(n >= 2 ? num(clock, 2) : 0, n >= 4 ? num(clock + 2, 2) : 0, n >= 6 ? num(clock + 4, 2) : 0);
}

// A zone designator after the time: Z, or an offset from GMT as +hh:mm,
// +hhmm or +hh (or with a minus), in seconds east of GMT; false for any
// other text.
bool offset(const char* r, double* east)
{
    *east = 0;
    if (r[0] == 'Z')
        return r[1] == '\0';
    if (r[0] != '+' && r[0] != '-')
        return false;
    const int sign = r[0] == '-' ? -1 : 1;
    const int n = static_cast<int>(strlen(r + 1));
    int hh = 0, mm = 0;
    if ((n == 2 || n == 4) && digits(r + 1, n)) {
        hh = num(r + 1, 2);
        mm = n == 4 ? num(r + 3, 2) : 0;
    } else if (n == 5 && digits(r + 1, 2) && r[3] == ':' && digits(r + 4, 2)) {
        hh = num(r + 1, 2);
        mm = num(r + 4, 2);
    } else {
        return false;
    }
    if (hh > 23 || mm > 59)
        return false;
    *east = sign * (hh * 3600.0 + mm * 60.0);
    return true;
}

// YYYY-MM-DD[Thh:mm[:ss[.fff]][Z|+hh:mm]], as local time of `zone` unless
// a zone designator follows the time: Z is GMT, an offset is that much east
// of GMT.
bool iso(const char* s, double* t)
{
    const int n = static_cast<int>(strlen(s));
    if (n < 10 || !digits(s, 4) || s[4] != '-' || !digits(s + 5, 2) || s[7] != '-' || !digits(s + 8, 2))
        return false;
    calrec c{};
    c.yr = num(s, 4);
    c.mo = num(s + 5, 2);
    c.dm = num(s + 8, 2);
    if (c.mo < 1 || c.mo > 12 || c.dm < 1 || c.dm > msize(c.mo, c.yr))
        return false;
    const char* r = s + 10;
    bool designated = false;
    double east = 0;
    if (*r == 'T') {
        if (strlen(r) < 6 || !digits(r + 1, 2) || r[3] != ':' || !digits(r + 4, 2))
            return false;
        c.hr = num(r + 1, 2);
        c.mn = num(r + 4, 2);
        r += 6;
        if (*r == ':') {
            if (!digits(r + 1, 2))
                return false;
            c.se = num(r + 1, 2);
            r += 3;
            size_t len = 0;
            while (r[len] == '.' || (r[len] >= '0' && r[len] <= '9'))
                len++;
            std::string_view frac(r, len);
            char buf[32];
            if (frac.size() >= sizeof buf)
                return false;
            memcpy(buf, frac.data(), frac.size());
            buf[frac.size()] = '\0';
            if (!fraction(buf, &c.mi))
                return false;
            r += frac.size();
        }
        if (!clock_ok(c.hr, c.mn, c.se))
            return false;
        if (*r) {
            if (!offset(r, &east))
                return false;
            designated = true;
            r += strlen(r);
        }
    } else if (*r == 'Z') {
        designated = true;
        r++;
    }
    if (*r)
        return false;
    const int32_t z = zone;
    if (designated)
        zone = 0;
    *t = vtod(&c) - east;
    zone = z;
    return true;
}

}  // namespace

const char* const date_forms = "870101, 87j001, 8701011230, 19870101123000 or 1987-01-01T12:30:00";

bool date_arg(const char* text, double* t)
{
    if (!text)
        return false;
    if (iso(text, t))
        return true;
    if (!compact_ok(text))
        return false;
    *t = atod(text);
    return true;
}
