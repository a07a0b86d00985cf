// The plot program's input: the reader with its value cache, the plot run
// with the deferred drawing queue, the listing and the show of an input.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "runstate.h"
#include "zaruri.h"

// ---- Fatal exit -----------------------------------------------------------
// The reader's fatal errors end through the command layer's exit (`err`,
// which closes the device first); this layer sits below it, so the command
// layer sets the hook when it resets the run state. Unset, the message and
// a newline are printed on standard error and the program ends with
// status 1.
extern void (*input_exit)(const char* fmt, va_list ap);
[[noreturn]] void ierr(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A write to standard output that failed (the listing, the show): a message
// on standard error, which still works, and status 1.
[[noreturn]] void out_failed(int e);
// Flushes standard output and ends the program through out_failed when any
// write to it failed.
void check_stdout();

// ---- Reader state -------------------------------------------------------
// The open input is a stream (`fp`, for every input type but the bottle) or
// a bottle (`bp`); both null when the cycle has no file.
extern FILE* fp;
extern bhandle* bp;
extern int32_t fopened, bopened;
// 1 while `fp` is a copy of standard input in a temporary file (ckbot):
// read from its start in every pass, as `seek` has no effect on standard
// input.
extern int32_t stdin_copy;
extern double Begdate;
extern int32_t xindex, in_get;
// Set by a plot run whose passes over a bottle may leave out the indices
// outside the recorded samples (they are all missing): xget then visits
// only the first and the last index of each such stretch. The listing
// visits every index.
extern int32_t skip_outside;

constexpr int32_t max_cache = 5000;
extern float cache[max_cache];
extern int32_t cindex, chigh, cfail, usecache, at_begin;
// Set for a first pass that no other pass follows (ini_get_once): standard
// input's values past the cache are then not kept.
extern int32_t cache_once;

// Result and value of the first read of a point under `flip`.
extern int32_t r_save;
extern float v_save;

// Longest word the date and string readers keep; the rest of a longer word
// is skipped.
constexpr int32_t max_word = 255;

void openfile();
// Closes the stream or bottle the last openfile opened.
void close_input();
FILE* ffopen(const char* name, const char* mode);
bhandle* bbopen(const char* name);
int32_t ckbot();
void ini_get();
// ini_get for the only pass over the input (the listing).
void ini_get_once();
void rew_get();
int32_t xget(float* v);
int32_t yget(float* v);
int32_t zget(float* v);
int32_t get(float* v);
// The points of a pass a block at a time: up to `size` points, each as
// `xget(&x) && yget(&y) && zget(&z)` gives it, with the same effects on the
// reader and the cache, and its index; the count, 0 once the pass is over.
// A pass that reads a bottle along its indices fetches the block without
// the call chain per value.
struct pointblock {
    static constexpr int32_t size = 1024;
    float x[size], y[size], z[size];
    int32_t index[size];
};
int32_t getpoints(pointblock& b);
// Whether the passes read a bottle along its indices a block at a time.
bool reads_bottle_points();
// For such a pass, whose points from index `stop` to some later index are
// taken elsewhere (on several threads): getpoints up to the point before
// `stop`, and the pass moved on to index `at` past them.
int32_t getpoints_before(pointblock& b, int64_t stop);
void skip_points_to(int64_t at);
// Whether the pass has filled the value cache and no value it fetches from
// here on is kept (so that the points may be taken elsewhere).
bool cache_passed();
int32_t getascii(float* v);
// How many inputs had an item that is not a number (or not a date, in a
// date column) where a value was due; each was reported on standard error.
int32_t ascii_bad_items();
// Starts reading the ASCII input at the stream's position (rew_get calls it
// after positioning the stream) and forgets it (close_input).
void ascii_rewind();
void ascii_forget();

// 1 when the cycle has an open input (a stream or a bottle).
int32_t input_open();

void putcache(float v);
// putcache for each of n values.
void putcache_n(const float* v, int32_t n);
int32_t getcache(float* v);
void ini_cache();
void rew_cache();

// ---- Temporary files for standard input (spool.cpp) ---------------------
// A new unlinked temporary file under TMPDIR (default /tmp), open for
// reading and writing; a failure is fatal.
int spool_open();
// A temporary file holding the n bytes of head (already read from standard
// input), then the rest of standard input; positioned at its start.
int spool_stdin(const unsigned char* head, size_t n);
// The fatal error of a temporary file that could not be made, written, or
// read (what: "make", "write", ...), with the errno value e.
[[noreturn]] void spool_failed(const char* what, int e);

// Words read as z by `zstring`, kept for the life of the program.
const char* zword(int32_t index);

// ---- Listing and show ---------------------------------------------------
// The automatic label; longer labels are cut to fit.
constexpr int32_t labstrg_size = 256;
extern char labstrg[labstrg_size];

void kivo_cat_no_gcvt();
void kivo_cat();
void kivo_show();
const char* make_label();

// ---- Auto-scaling and the fast bottle path ------------------------------
constexpr int32_t median_bins = 500;
void preview();
double median(const int32_t* hist);
// What the scan and the fast scan share: the histogram bin of a y within
// [med_lo, med_hi]; the centre of a fixed height (mean, median or
// mid-range); the free y edges fitted to [ymin, ymax] with the margin.
int32_t median_bin(float y);
float centre_y(float ysum, int64_t ny, float ymin, float ymax, const int32_t* hist);
void fit_y(float ymin, float ymax);
void prvfast();
void botfast();
// The fast path condition: bottle input, no z, CON, no transformation, not slow.
bool fast_path();

// ---- Plot run -----------------------------------------------------------
void kivo_plot();
void fframe();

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
