// printf's number conversions, byte for byte the same text, written
// straight into a buffer without the formatted-output machinery:
//
//   put_g(out, v, width, precision)  "%<width>.<precision>g" of a double
//   put_gf<W, P>(out, v)             "%<W>.<P>g" of a float widened to
//                                    double, the field fixed at compile time
//                                    (the listings' points)
//   put_d(out, v, width)             "%<width>d" of an integer
//   put_f(out, v, width, precision)  "%<width>.<precision>f" of a double
//
// Each appends the field, padded with blanks on the left, and returns its
// end. Fields go out in wide stores that may write past the end, so out
// must have the room given with each function; nothing is terminated.
#pragma once

#include <cstdint>

namespace numfmt {

// out needs room for width + 32 characters.
inline char* put_g(char* out, double v, int width, int precision);

// 0 <= W <= 32, 1 <= P <= 8; out needs room for W + 24 characters.
template <int W, int P>
inline char* put_gf(char* out, float v);

// out needs room for width + 24 characters.
inline char* put_d(char* out, int64_t v, int width);

// out needs room for width + precision + 320 characters.
inline char* put_f(char* out, double v, int width, int precision);

}  // namespace numfmt

#include "numfmt_detail.h"
