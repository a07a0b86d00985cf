// Generic keyword handlers: each stores a constant or its fetched argument
// into a global or a field of the plot parameter record, so that most rows
// of the command table name one instance instead of a function of their own.
#pragma once

#include <cmath>
#include <cstdint>

#include "kivo.h"
#include "plot.h"

// A real truncated towards zero. Values beyond the 32-bit range are
// clamped to it and NaN gives 0, so no argument makes the conversion
// undefined.
inline int32_t to_i32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A number into a field of its type: integers truncated, reals rounded to
// single precision unless the field is double.
inline void put(int32_t& f, double v) { f = to_i32(v); }
inline void put(float& f, double v) { f = static_cast<float>(v); }
inline void put(double& f, double v) { f = v; }

// Global := constant.
template <auto* G, auto V>
void let()
{
    *G = V;
}

// Global := the number argument.
template <auto* G>
void num()
{
    put(*G, narg());
}

// Global := the integer argument.
template <int32_t* G>
void inum()
{
    *G = iarg();
}

// Global := the date argument, a time value.
template <double* G>
void tval()
{
    *G = darg();
}

// Global := the word argument itself.
template <const char** G>
void word()
{
    *G = aarg();
}

// Plot parameter field := constant.
template <auto M, auto V>
void plet()
{
    plot_glob->*M = V;
}

// Plot parameter field := the number argument.
template <auto M>
void pnum()
{
    put(plot_glob->*M, narg());
}

// Plot parameter field := the date argument, a time value.
template <double plotrec::*M>
void ptval()
{
    plot_glob->*M = darg();
}

// Plot parameter field := the word argument itself.
template <const char* plotrec::*M>
void pword()
{
    plot_glob->*M = aarg();
}

// Several handlers in order, each fetching its own arguments.
template <void (*... H)()>
void seq()
{
    (H(), ...);
}
