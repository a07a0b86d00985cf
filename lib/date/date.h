// Time library: time values (seconds since 1970-01-01 00:00:00 GMT, in a
// double), calendar records in the local time of `zone`, and date text.
// Not reentrant: conversions share static tables and buffers.
#pragma once

#include <cstdint>

// Broken-down local time. `jl` 0 on input to vtod means "compute it from
// `mo` and `dm`".
struct calrec {
    int32_t yr;  // four-digit year
    int32_t jl;  // day of year 1..366
    int32_t mo;  // month 1..12
    int32_t dm;  // day of month 1..31
    int32_t dw;  // weekday, 0 = Sunday
    int32_t hr;
    int32_t mn;
    int32_t se;
    int32_t mi;  // milliseconds
};

// Hours to add to GMT for local standard time (North America negative).
// 0 means GMT, and then daylight time is never applied.
extern int32_t zone;

// Form written by dtoa, 0..4; any other value writes nothing.
extern int32_t dtoa_fmt;

int32_t ysize(int32_t y);             // 366 in a leap year, else 365
int32_t msize(int32_t m, int32_t y);  // days of month m (1..12) in year y
double vtod(calrec* t);               // record (local time) to time value
calrec* dtov(double v, calrec* t);    // time value to record; returns t
int32_t daylit(const calrec* t);      // 1 when daylight time is in force
const char* znam(const calrec* t);    // zone name for that moment

namespace date {
int32_t clock();  // current time, whole seconds
}

const char* dw_name(int32_t d);  // "Sun" .. "Sat", d modulo 7
const char* Dw_name(int32_t d);  // "Sunday" .. "Saturday"
const char* mo_name(int32_t m);  // "Jan" .. "Dec"; 0 gives "000"
const char* Mo_name(int32_t m);  // "January" .. "December"; 0 gives "000"

// Parses the compact forms YYMMDD[hh[mm[ss]]], YYjDDD[hh[mm[ss]]] and
// CCYYMMDDhhmmss, each with an optional fraction, as local time of `zone`.
double atod(const char* text);

// A date typed as a program argument: one of the compact forms within its
// limits (month 1..12, a day of its month, day of year up to the year's
// length, hour 0..23, minute and second 0..59, an optional fraction) or an
// ISO 8601 date and time (1987-01-01, 1987-01-01T12:30, ...T12:30:45.250,
// local time of `zone`; GMT when it ends in Z, and a time with an offset
// from GMT, ...T12:30+01:00, +0100 or +01, is that much east of GMT). Sets
// *t and returns true, or returns false for any other text.
bool date_arg(const char* text, double* t);
// The accepted forms, for the message PROG: "TEXT" is not a date (forms: ...).
extern const char* const date_forms;

// Formats v in the form chosen by dtoa_fmt into buf (at least 40 bytes), or
// into one of two alternating static buffers when buf is null.
char* dtoa(double v, char* buf);

// Prints the nine fields of a record under a heading.
void d_dump(const calrec* t);
