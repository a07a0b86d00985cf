// The run state that the keywords of one plot cycle set, its reset, the
// argument state and the fatal exit.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "device.h"
#include "kivo.h"
#include "plot.h"

int32_t Argc;
char** Argv;
int32_t Argi;
const char* version = "29 Jan 87";

const char* file;
int32_t seek;
int32_t erase_, repro_, noplot_, dump, flip, label_, cat, show, average, ltsq, slow, calib;
int32_t frame_;
int32_t xin, yin = 1, zin;
int32_t in_type = 1;
int32_t in_size;
double begdate, enddate;
int32_t numpts = -1;
float horz, vert, shorz, svert;
int32_t auto_ = 1;
float xmargin, ymargin = 0.1f;
float med_lo, med_hi;
int32_t dxa_is_set, dxz_is_set, dya_is_set, dyz_is_set;
float invl;
float xmult = 1, ymult = 1, zmult = 1, xadd, yadd, zadd;
int32_t zsymsiz, zebar, zstring, xdate, ydate, ssoftlet, plotset;
int32_t sscale_, escale_;
float fscale_, dscale_, xscale_, yscale_;

const char* host;
const char* server;
int32_t bin_out;

void kivo_init()
{
    init_doit();
    file = nullptr;
    seek = 0;
    erase_ = repro_ = noplot_ = dump = flip = label_ = cat = show = average = ltsq = slow = calib = 0;
    labhrs = 0;
    frame_ = 0;
    fast = 4;
    padding = 1;
    xin = 0;
    yin = 1;
    zin = 0;
    in_type = 1;
    in_size = 0;
    begdate = enddate = 0;
    numpts = -1;
    title_ = nullptr;
    horz = vert = shorz = svert = 0;
    auto_ = 1;
    xmargin = 0;
    ymargin = 0.1f;
    med_lo = med_hi = 0;
    dxa_is_set = dxz_is_set = dya_is_set = dyz_is_set = 0;
    invl = 0;
    xmult = ymult = zmult = 1;
    xadd = yadd = zadd = 0;
    zsymsiz = zebar = zstring = xdate = ydate = ssoftlet = plotset = 0;
    sscale_ = escale_ = 0;
    fscale_ = dscale_ = xscale_ = yscale_ = 0;
}

void kivocmd::err(const char* fmt, ...)
{
    if (popened == 1)
        pclosepl();
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
    printf("\n");
    exit(1);
}
