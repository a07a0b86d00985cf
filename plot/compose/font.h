// The stroke font: one open polyline of up to eight vertices per character
// code from '(' to '^', on a 5 x 5 grid per character cell.
#pragma once

#include <cstdint>

constexpr int32_t font_first = '(';
constexpr int32_t font_last = '^';

// Vertex k of a glyph sits in bits 3k..3k+2 of its x and y words; the first
// field holding 7 ends the glyph.
struct glyph {
    uint32_t xw, yw;
};

extern const glyph font[font_last - font_first + 1];
