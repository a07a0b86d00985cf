// The bottle editor: the session with its two menus, and the crosshair
// reader that turns a terminal report into a time and a level on the plot
// the run cycle left behind.
#pragma once

#include <cstdint>

// ---- Crosshair reader ---------------------------------------------------
struct xhstate {
    int16_t xhx = 0, xhy = 0;    // reported terminal address, 0..4092
    float xhxmm = 0, xhymm = 0;  // mm from the millimetre-space origin
    float xhxm = 0, xhym = 0;    // mm from the lower-left corner of the plot space
    double xhxdd = 0;            // data-space x, then the picked time value
    float xhyd = 0;              // the picked level in data units
    char xhdate[80] = "";        // the picked time as date text (form 2)
    float xhyval = 0;            // the bottle's value at the picked time
    int32_t xhlzero = 0;         // sample offset for bread1, always 0
};
extern xhstate xh;

// One crosshair report; false when standard input ended first.
bool xhair(int16_t* x, int16_t* y);
// One pick: the report turned into time and level; with a non-zero flag
// also the value of the bottle `valfile` at the picked time. False when
// standard input ended first.
bool doxh(int32_t flag, const char* valfile);
// Places the text cursor at the left edge at height y.
void doxhcl(int32_t y);
// The sample of the bottle `name` at time t, read through a fresh handle so
// that edits made since are seen; the missing value outside the samples.
float value_at(const char* name, double t);

// ---- Session ------------------------------------------------------------
int kivoed_main(int argc, char** argv);
