// Generic keyword handlers: each stores a constant or its fetched argument
// into a global or a field of the plot parameter record, so that most rows
// of the command table name one instance instead of a function of their own,
// and states how many arguments it fetches.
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

// A handler is a type: handle() carries out the keyword and fetches
// exactly `takes` arguments from the command line, so that a row of the
// command table takes its argument count from the handler it names.

// Setting := constant.
template <auto G, auto V>
struct let {
    static constexpr int32_t takes = 0;
    static void handle() { setting<G>() = V; }
};

// Setting := the number argument.
template <auto G>
struct num {
    static constexpr int32_t takes = 1;
    static void handle() { put(setting<G>(), narg()); }
};

// Setting := the integer argument.
template <auto G>
struct inum {
    static constexpr int32_t takes = 1;
    static void handle() { setting<G>() = iarg(); }
};

// Setting := the date argument, a time value.
template <auto G>
struct tval {
    static constexpr int32_t takes = 1;
    static void handle() { setting<G>() = darg(); }
};

// Setting := the word argument itself.
template <auto G>
struct word {
    static constexpr int32_t takes = 1;
    static void handle() { setting<G>() = aarg(); }
};

// Plot parameter field := constant.
template <auto M, auto V>
struct plet {
    static constexpr int32_t takes = 0;
    static void handle() { plot_glob->*M = V; }
};

// Plot parameter field := the number argument.
template <auto M>
struct pnum {
    static constexpr int32_t takes = 1;
    static void handle() { put(plot_glob->*M, narg()); }
};

// Plot parameter field := the date argument, a time value.
template <double plotrec::*M>
struct ptval {
    static constexpr int32_t takes = 1;
    static void handle() { plot_glob->*M = darg(); }
};

// Plot parameter field := the word argument itself.
template <const char* plotrec::*M>
struct pword {
    static constexpr int32_t takes = 1;
    static void handle() { plot_glob->*M = aarg(); }
};

// A function of another layer that fetches no argument.
template <void (*F)()>
struct call {
    static constexpr int32_t takes = 0;
    static void handle() { F(); }
};

// Several handlers in order, each fetching its own arguments.
template <class... H>
struct seq {
    static constexpr int32_t takes = (H::takes + ... + 0);
    static void handle() { (H::handle(), ...); }
};

// ---- Rows of the command table ---------------------------------------------

// A keyword whose help listing shows the count its handler takes.
template <class H>
constexpr cmdent row(const char* name, const char* doc)
{
    return {H::handle, H::takes, H::takes, 0, name, doc};
}

// A keyword whose help listing shows N, a display value that differs from
// what its handler takes (the listing has always shown it so).
template <int32_t N, class H>
constexpr cmdent shown_as(const char* name, const char* doc)
{
    static_assert(N != H::takes, "the handler takes N: make the row with row");
    return {H::handle, N, H::takes, 0, name, doc};
}
