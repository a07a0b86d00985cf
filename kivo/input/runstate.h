// The run state: what the keywords of one plot cycle ask of the input, the
// scan, the plot run and the listing. The command layer sets it and resets
// it after every cycle by assigning a fresh record. What the cycle asks of
// the drawing and of the terminal stream lives in their own records
// (drawopts, devopts), reset with it.
#pragma once

#include <cstdint>

struct runstate {
    const char* file = nullptr;  // input of the cycle, null when none
    int32_t seek = 0;
    int32_t erase_ = 0, repro_ = 0, noplot_ = 0, dump = 0, flip = 0, label_ = 0, cat = 0, show = 0, average = 0,
            ltsq = 0, slow = 0, calib = 0;
    int32_t frame_ = 0;
    int32_t xin = 0, yin = 1, zin = 0;
    int32_t in_type = 1;  // 1 ascii, 2 bottle, 3 char, 4 int, 5 long, 6 float, 7 double
    int32_t in_size = 0;
    double begdate = 0, enddate = 0;
    int32_t numpts = -1;  // -1: none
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

// Fresh records for a new plot cycle: the run state and what the cycle
// asks of the drawing and of the stream.
void fresh_cycle();
