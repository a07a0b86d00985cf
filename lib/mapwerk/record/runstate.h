// The run state: what the keywords of one plot cycle ask for. The command
// layer sets it and resets it after every cycle by assigning a fresh
// record; the input, the plot run, the drawing layers and the terminal
// stream read it, so it sits below all of them.
#pragma once

#include <cstdint>

struct runstate {
    const char* file = nullptr;  // input of the cycle, null when none
    int32_t seek = 0;
    int32_t erase_ = 0, repro_ = 0, noplot_ = 0, dump = 0, flip = 0, label_ = 0, cat = 0, show = 0, average = 0,
            ltsq = 0, slow = 0, calib = 0;
    int32_t labhrs = 0;          // allow hour, minute, second time-axis labels
    int32_t frame_ = 0;
    int32_t fast = 4;            // terminal stream: < 4 keeps the low address bits exact
    int32_t padding = 1;         // terminal stream: 0 none, 1 old system, 2 new NUL padding rule
    int32_t xin = 0, yin = 1, zin = 0;
    int32_t in_type = 1;         // 1 ascii, 2 bottle, 3 char, 4 int, 5 long, 6 float, 7 double
    int32_t in_size = 0;
    double begdate = 0, enddate = 0;
    int32_t numpts = -1;         // -1: none
    const char* title_ = nullptr;  // title of the plot, null when none
    float horz = 0, vert = 0, shorz = 0, svert = 0;
    int32_t auto_ = 1;
    float xmargin = 0, ymargin = 0.1f;
    float med_lo = 0, med_hi = 0;
    int32_t dxa_is_set = 0, dxz_is_set = 0, dya_is_set = 0, dyz_is_set = 0;
    float invl = 0;
    float xmult = 1, ymult = 1, zmult = 1, xadd = 0, yadd = 0, zadd = 0;
    int32_t zsymsiz = 0, zebar = 0, zstring = 0, xdate = 0, ydate = 0, ssoftlet = 0, plotset = 0;
    int32_t sscale_ = 0, escale_ = 0;
    float fscale_ = 0, dscale_ = 0, xscale_ = 0, yscale_ = 0;
};

extern runstate run;
