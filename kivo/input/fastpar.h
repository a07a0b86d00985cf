// The fast path's walk over a bottle in blocks of 1000 samples, and the
// scan and the drawing of that walk on several threads. The one-thread
// walk (fast.cpp) and this one visit the same blocks with the same
// samples; the threads read the bottle with positioned reads, each into a
// buffer of its own, and the calling thread draws every point.
#pragma once

#include <cstdint>

#include "extent.h"
#include "input.h"

constexpr int32_t fast_block = 1000;

// The plot index of the bottle's first sample when the plot begins before
// the bottle; the indices before it hold no samples.
int64_t first_index();

// The blocks of the walk: from the first index in steps of 1000 up to the
// block with the bottle's last sample. Past it every sample is missing,
// which neither the scan nor the drawing uses.
struct fastwalk {
    int64_t first;    // plot index of block 0
    int64_t nblocks;  // blocks visited
    int64_t index(int64_t b) const { return first + fast_block * b; }
    int32_t count(int64_t b) const;   // samples of block b
    double time(int64_t b) const;     // time of its first sample
    int64_t sample(int64_t b) const;  // bottle sample of its first one
};
fastwalk fast_walk();

// The threads for a walk of nblocks blocks: KIVO_THREADS when it is a whole
// number from 1 up, else the machine's processors up to a cap, fewer for a
// short walk; never more than blocks. 1 means the one-thread walk, which
// is also taken while the page buffer traces its transfers.
int32_t fast_threads(int64_t nblocks);

// The scan's gatherings over the whole walk: the extremes and the count,
// the sum when asked, and the histogram added into hist when asked. False
// when a block could not be read: the one-thread scan then reads again and
// reports it.
bool par_scan(const fastwalk& w, int32_t threads, bool sum, int32_t* hist, extent& out);

// Draws the walk's blocks from the fast line's state in kk_lastok,
// kk_currok, x_las and y_las, and leaves the state there; returns the
// block from which the one-thread walk must go on (a block that could not
// be read: it reads it again and reports it), or nblocks.
int64_t par_draw(const fastwalk& w, int32_t threads);
