// The plot program's command language and run cycle: argument state, the
// run state that keywords set for one plot cycle, the deferred drawing
// queue, the fatal exit, keyword matching, argument fetching and help.
#pragma once

#include <cstdint>

// ---- Argument state ---------------------------------------------------
extern int32_t Argc;
extern char** Argv;
extern int32_t Argi;
extern const char* version;  // "29 Jan 87"

// ---- Run state: reset by kivo_init after every plot cycle ---------------
// (title_, labhrs: plot/compose; padding, fast: plot/device.)
extern const char* file;
extern int32_t seek;
extern int32_t erase_, repro_, noplot_, dump, flip, label_, cat, show, average, ltsq, slow, calib;
extern int32_t frame_;
extern int32_t xin, yin, zin;
extern int32_t in_type;  // 1 ascii, 2 bottle, 3 char, 4 int, 5 long, 6 float, 7 double
extern int32_t in_size;
extern double begdate, enddate;
extern int32_t numpts;   // -1: none
extern float horz, vert, shorz, svert;
extern int32_t auto_;
extern float xmargin, ymargin;
extern float med_lo, med_hi;
extern int32_t dxa_is_set, dxz_is_set, dya_is_set, dyz_is_set;
extern float invl;
extern float xmult, ymult, zmult, xadd, yadd, zadd;
extern int32_t zsymsiz, zebar, zstring, xdate, ydate, ssoftlet, plotset;
extern int32_t sscale_, escale_;
extern float fscale_, dscale_, xscale_, yscale_;

// ---- Process-lifetime state (never reset) ---------------------------------
// (debug, Debug, verbose, pdebug: plot/compose.)
extern const char* host;
extern const char* server;
extern int32_t bin_out;

void kivo_init();
void plot_etc();
void xeqcmd(const char* word);

// The run cycle as a function, for the editor: the same as main, with
// progress lines, returning to the caller.
void kivo(int argc, char** argv);
int kivo_main(int argc, char** argv);

namespace kivocmd {
// Fatal exit: closes the device when open, prints the message and a
// newline on standard output, ends the program with status 1.
[[noreturn]] void err(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
}  // namespace kivocmd

// ---- Deferred drawing queue ---------------------------------------------
struct doit_rec {
    int32_t kind;  // 0 string, 1 line, 2 box
    float x0, y0, x1, y1;
    const char* strg;
    int32_t space;  // 0 mm, 1 data, 2 plot-window fractions
    doit_rec* next;
};
extern doit_rec* d_root;

void init_doit();
void new_doit(int32_t kind, double x0, double y0, double x1, double y1, const char* s, int32_t space);
void new_string(double x, double y, const char* s, int32_t space);
void new_line(double x0, double y0, double x1, double y1, int32_t space);
void new_box(double x0, double y0, double x1, double y1, int32_t space);
void doit();

// ---- Keywords -----------------------------------------------------------
struct cmdent {
    void (*handler)();
    int32_t nargs;  // shown by the help listing only
    int32_t flag;
    const char* name;
    const char* doc;
};
extern const cmdent cmd[];
extern const int32_t ncmd;  // 204

const cmdent* findname(const char* word, int32_t report);
const char* aarg();
int32_t iarg();
double narg();
double darg();
double AtoF(const char* s);

[[noreturn]] void prt_doc();
[[noreturn]] void prt_ldoc();
[[noreturn]] void prt_help();
void prt_hdoc();
void prt_1doc(const cmdent* e);
