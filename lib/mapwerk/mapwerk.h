// Coordinate transformation package: the map parameters that the plot
// program's keywords set, the dispatcher, scale forcing and great circles.
#pragma once

#include <cstdint>
#include <string_view>

#include "record.h"

// Map parameter vector (unset slots hold the missing value) and its set flags: slot 0 mid longitude, 1 mid
// latitude, 2 lower and 3 upper standard parallel, 7 viewer elevation.
extern float trans[9];
extern int32_t settrans[9];

// The two points and the length of the distance scale (`dscale`).
extern float dsca_x0, dsca_y0, dsca_x1, dsca_y1;

// Names of the 31 transformations, indexed by number.
constexpr int32_t ntrans = 31;
constexpr std::string_view trans_names[ntrans] = {
    "user",      "linlin",  "linlog",    "linln",     "loglin",    "loglog",    "logln",    "lnlin",
    "lnlog",     "lnln",    "polar",     "npolar",    "wulff",     "schmidt",   "mercator", "miller",
    "transvers", "utm",     "areaequal", "distequal", "gnomonic",  "orthograp", "perspect", "stereo",
    "lambert",   "ptolemy", "kavraisky", "albers",    "polyconic", "sinusoida", "newpole",
};

// The number of the transformation of that name; a name that is none of
// them does not compile.
consteval int32_t trans_number(std::string_view name)
{
    for (int32_t i = 0; i < ntrans; i++)
        if (trans_names[i] == name)
            return i;
    throw "no transformation of that name";
}

// The axes that the axis transformations make logarithmic (decimal or
// natural): axis 0 is x, 1 is y. Every other transformation, and
// transformations 0 and 1, leave both axes linear.
constexpr bool log_axis(int32_t tr, int axis)
{
    // Transformations 2..9: x is lin for 2, 3; log for 4..6; ln for 7..9;
    // y is lin for 4, 7; log or ln for the rest.
    if (tr < 2 || tr > 9)
        return false;
    return axis == 0 ? tr >= 4 : tr != 4 && tr != 7;
}

// The dispatcher: direction 1 maps a data point to the plot window in
// place, 2 maps back, 3 initialises, 4 and above initialise for digitising.
void mwtran_(int32_t* direction, float* point);
void mw_init();

// The horizon of the orthographic and perspective views: whether a data
// point lies beyond it (false for every other transformation), and the
// point where the data-space segment from a visible point (vx, vy) to a
// hidden one (hx, hy) crosses it, on the visible side.
bool mw_hidden(double x, double y);
void mw_horizon(double vx, double vy, double hx, double hy, double* x, double* y);

// Fatal error of the package: closes the plot (through mw_close), prints
// "Mapwerk error in <routine>: " and the message on standard error, ends
// with status 1.
[[noreturn]] void mwerr_(int32_t* code, const char* routine, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Hooks the plot layers fill in when they make the plot record. Scale
// forcing measures lengths through the drawing layer's data-to-millimetre
// mapping, which itself calls the dispatcher; until it is set the mapping
// is the identity.
extern void (*mw_dtom)(double* x, double* y);
// A fatal error closes the plot device first; unset, nothing is closed.
extern void (*mw_close)();

// Scale forcing and the scale report.
void forcescale(float s, int32_t earth);
void distscale(float x0, float y0, float x1, float y1, float mm);
void dumpscale();
double earthdist(double lon0, double lat0, double lon1, double lat1);
void pshrink(float f);
void dshrink(float f);
void refpt(double lat, double lon);
void delaz(double lat, double lon, float* dist, float* az, float* baz);
void cvrtop(float x, float y, float* r, float* theta);
