// Generic keyword handlers: each stores a constant or its fetched argument
// into a global or a field of the plot parameter record, so that most rows
// of the command table name one instance instead of a function of their own.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "device.h"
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

// The one record of each kind a keyword of a plot cycle sets.
inline runstate& cycle_record(runstate*) { return run; }
inline drawopts& cycle_record(drawopts*) { return drawopt; }
inline devopts& cycle_record(devopts*) { return devopt; }

template <class M>
struct member_of;
template <class T, class C>
struct member_of<T C::*> {
    using type = C;
};

// The setting a handler stores into: a process-wide global (&name) or a
// member of one of the cycle's records (&runstate::name, &drawopts::name,
// &devopts::name).
template <auto G>
auto& setting()
{
    if constexpr (std::is_member_object_pointer_v<decltype(G)>)
        return cycle_record(static_cast<typename member_of<decltype(G)>::type*>(nullptr)).*G;
    else
        return *G;
}

// Setting := constant.
template <auto G, auto V>
void let()
{
    setting<G>() = V;
}

// Setting := the number argument.
template <auto G>
void num()
{
    put(setting<G>(), narg());
}

// Setting := the integer argument.
template <auto G>
void inum()
{
    setting<G>() = iarg();
}

// Setting := the date argument, a time value.
template <auto G>
void tval()
{
    setting<G>() = darg();
}

// Setting := the word argument itself.
template <auto G>
void word()
{
    setting<G>() = aarg();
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
