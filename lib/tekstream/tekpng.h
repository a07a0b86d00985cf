// The picture of teksvg.h drawn with cairo into pixels, and written as a
// PNG image: tek_pixels_x by tek_pixels(rows) pixels unless another size is
// given. Built only where cairo is found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tekdecode.h"

// An image of width x height pixels, row by row from the top, each pixel
// 0x00RRGGBB (cairo's RGB24 with the unused byte zero). Empty (0 x 0) when
// it could not be made.
struct tekimage {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The screen's picture drawn into width x height pixels (1 to 32767 each),
// the whole screen of 4096 by `rows` units filling the image.
tekimage tek_raster(const std::vector<tekop>& ops, int32_t rows, int32_t width, int32_t height);

// The PNG file's bytes; empty when cairo could not make the image.
std::string tek_png(const tekimage& image);
// The screen's picture as PNG, at width x height pixels or, unless given,
// tek_pixels_x by tek_pixels(rows): a pixel to four screen units.
std::string tek_png(const std::vector<tekop>& ops, int32_t rows = tek_height);
std::string tek_png(const std::vector<tekop>& ops, int32_t rows, int32_t width, int32_t height);
