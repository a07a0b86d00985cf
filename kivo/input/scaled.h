// A value read from the input scaled by mult and add, a missing value
// passing unscaled so that the drawing layer still recognises it: the
// reader's rule, for the loops that make points a block at a time.
#pragma once

#include <bit>
#include <cstdint>

// Without a branch, as a select of bits. GCC keeps -ftrapping-math on by
// default, so it will not work out both arms of c ? x * m + k : x for every
// element (the product could raise an exception the branch avoids) and
// leaves such a loop scalar; here both arms are plain values, and the loop
// is vectorised. Building the units with -fno-trapping-math instead would
// change the floating-point rules of all their code.
inline float scaled(float v, float usym, float mult, float add)
{
    const uint32_t m = 0u - static_cast<uint32_t>(v != usym);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(v * mult + add) & m) | (std::bit_cast<uint32_t>(v) & ~m));
}
