// Date text: the parser atod, the five printed forms of dtoa, and d_dump.
#include "date.h"

#include <cstdio>
#include <cstring>

int32_t dtoa_fmt = 0;

namespace {

char bufa[40], bufb[40];
int sel = 0;

int digit(char c) { return c - '0'; }

}  // namespace

// The integer part is read two characters at a time into the fields yr
// (century, 14-character form only), jl (two-digit year), mo, dm, hr, mn, se.
// Texts outside the limits of the forms are read, never rejected: a lone last
// character of an odd-length integer part and pairs beyond the seconds are
// ignored, and nothing past the end of the text is looked at.
double atod(const char* text)
{
    const int n = static_cast<int>(strlen(text));
    const char* dot = strrchr(text, '.');
    const int p = dot ? static_cast<int>(dot - text) : n;
    const int c = (p != 14) ? 1 : 0;

    calrec t{};
    t.yr = 19;
    int32_t* const order[7] = {&t.yr, &t.jl, &t.mo, &t.dm, &t.hr, &t.mn, &t.se};
    int f = c;
    for (int i = 0; i + 1 < p && f < 7; i += 2, f++)
        *order[f] = digit(text[i]) * 10 + digit(text[i + 1]);

    const int32_t yy = t.jl;
    if (c == 0)
        t.yr = t.yr * 100 + yy;
    else
        t.yr = (yy >= 50 ? 1900 : 2000) + yy;

    int mult = 1000;
    for (int i = p + 1; i < n; i++) {
        mult /= 10;
        t.mi += digit(text[i]) * mult;
    }

    const int jpos = 4 - 2 * c;
    if (jpos < p && text[jpos] == 'j') {
        const int hundreds = (jpos + 1 < p) ? digit(text[jpos + 1]) : 0;
        t.jl = hundreds * 100 + t.dm;
        // Day 000 stays day 0 (the day before day 1): mtoj then yields dm.
        t.mo = 1;
    } else {
        t.jl = 0;
    }
    return vtod(&t);
}

char* dtoa(double v, char* buf)
{
    if (!buf) {
        buf = sel ? bufb : bufa;
        sel = !sel;
    }
    calrec t{};
    dtov(v, &t);
    const char* mon = mo_name(t.mo);
    switch (dtoa_fmt) {
    case 0: {
        char ms[8] = "";
        if (t.mi != 0)
            snprintf(ms, sizeof ms, ".%03d", t.mi);
        snprintf(buf, 40, "%3s %3s %02d %02d:%02d:%02d%s %3s %04d %03d", dw_name(t.dw), mon, t.dm, t.hr, t.mn, t.se, ms,
                 znam(&t), t.yr, t.jl);
        break;
    }
    case 1: snprintf(buf, 40, "%02d:%02d %02d %3s %04d %03d", t.hr, t.mn, t.dm, mon, t.yr, t.jl); break;
    case 2: snprintf(buf, 40, "%02d%02d%02d%02d%02d%02d", t.yr % 100, t.mo, t.dm, t.hr, t.mn, t.se); break;
    case 3: snprintf(buf, 40, "%02dj%03d%02d%02d%02d", t.yr % 100, t.jl, t.hr, t.mn, t.se); break;
    case 4: snprintf(buf, 40, "%02d:%02d:%02d %02d %3s %04d %03d", t.hr, t.mn, t.se, t.dm, mon, t.yr, t.jl); break;
    default: break;
    }
    return buf;
}

void d_dump(const calrec* t)
{
    printf("   yr    jl    mo    dm    dw    hr    mn    se    mi\n");
    printf("%5d %5d %5d %5d %5d %5d %5d %5d %5d\n", t->yr, t->jl, t->mo, t->dm, t->dw, t->hr, t->mn, t->se, t->mi);
}
