// The general path's passes over a long bottle on several threads: the
// scan's extremes and the drawing of a line (CON without a transformation)
// over the stretch of plot indices that the bottle records, the rest of
// each pass going on one thread before and after it. The threads read the
// bottle with positioned reads; the scan's extremes are merged in the
// walk's order, and the line's chunks are mapped and encoded on any thread
// and sent in order, each from the state the one before it left, so that
// the stream is the one-thread stream byte for byte.
#pragma once

#include <cstdint>

#include "extent.h"

// The stretch of plot indices [from, to) that a pass of this plot may take
// on `threads` threads; threads is 1 (and the stretch empty) where the pass
// goes on one thread: input other than a bottle read along its indices, a
// short bottle, KIVO_THREADS=1, or a traced run.
struct linestretch {
    int64_t from = 0, to = 0;
    int32_t threads = 1;
};
linestretch line_stretch();

// The scan's extremes of x and y, and the histogram when hist is not null,
// over the stretch, merged into ex, ey and hist as if taken after what
// they hold. False when the bottle could not be read: the one-thread pass
// then reads it again and reports it.
bool par_extents(const linestretch& s, extent& ex, extent& ey, int32_t* hist);

// Draws the stretch's points as dgeneral_run would; returns the index from
// which the one-thread pass must go on (a chunk that could not be read: it
// reads it again and reports it), or the stretch's end.
int64_t par_line(const linestretch& s);
