// The plot parameter record that every plot layer and the transformation
// package read and write, its setters, the plot types, and the debug flags
// with their trace printer. It depends on nothing above the time library.
#pragma once

#include <cstdint>

// The plot parameter record. M: millimetre space of the device; P: plot
// window in mm; D: data space in data units. A is the minimum edge, Z the
// maximum.
struct plotrec {
    double tbase;   // time that maps to data value 0 on a time axis
    double tgrain;  // seconds per data unit on a time axis
    int32_t taxis;  // 1: the x axis is a time axis
    float MXA, MXZ, MYA, MYZ;
    float PXA, PXZ, PYA, PYZ;
    float DXA, DXZ, DYA, DYZ;
    int32_t type;  // plot type, index into typename_ when 0..7
    int32_t color, filltype, linetype;
    float resol;    // mm, RES plots
    float scale;    // magnification of millimetre space on the device
    int32_t trans;  // transformation number, 0 = linear
    float charxz, charyz, chardx, chardy;
    float ticsiz;  // mm, level-1 tick
    float strgdx, strgdy;
    int32_t strgup;
    int32_t softlt;  // 1: stroke lettering, 0: terminal characters
    const char* symbol;
    int32_t bothax;  // axis control code
    int32_t ticsep;  // smallest tick spacing, mm
    float tticfac;
    float usym;  // missing-data value
    float barbase;
    float ebarwid;
    const char* devnam;
    const char* outfile;
    int32_t xchgxy;
    int32_t window;  // device window 0..3
};

extern plotrec* plot_glob;

// The record with every field zero, made when there is none yet; the
// program cannot work without it ("kivo: no storage for the plot
// parameters", status 1).
void make_glob();
// Forgets the record, freeing it when make_glob made it.
void drop_glob();

void setmill(float xa, float xz, float ya, float yz);
void setplot(float xa, float xz, float ya, float yz);
void setdata(float xa, float xz, float ya, float yz);

// Plot types, the values of `type`.
enum plot_type : int32_t {
    type_nop = 0,  // nothing but the symbol
    type_con = 1,  // connected, cut at the data box
    type_pnt = 2,  // points
    type_bar = 3,  // bars from barbase
    type_tic = 4,  // narrow bars
    type_res = 5,  // connected, thinned to resol
    type_wra = 6,  // connected, y folded into the box
    type_noc = 7,  // connected, not cut
};
constexpr int32_t ntypes = 8;

// Plot type names; the dump shows types outside 0..7 as "???".
extern const char* const typename_[ntypes];
const char* type_name(int32_t type);

// Debug flags of the plot program, set by keywords and never reset.
extern int32_t pdebug;                 // plot layers
extern int32_t debug, Debug, verbose;  // several layers

// Debug trace: printed, and standard output flushed, only when `debug` is on.
[[gnu::format(printf, 1, 2)]] void Printf(const char* fmt, ...);
