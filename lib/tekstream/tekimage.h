// The screen's picture (tekpng.h: tek_raster) sent to a terminal as an
// image: as a DEC sixel image. The result is the bytes to write to the
// terminal, empty when the image is empty or cannot be sent. The sixel
// image is tek_png's picture at the image's size with its colours at whole
// percents (below). Built only where cairo and libsixel are found.
#pragma once

#include <cstdint>
#include <string>

#include "tekpng.h"

// One sixel image sequence, made by libsixel: DCS q, raster attributes of
// square pixels and the image's size ("1;1;width;height), a colour register
// for each colour, the sixels, ST (7-bit controls). No colour is merged
// into a palette's and nothing is dithered, but sixel colours are whole
// percents, 101 levels a channel: each colour is sent as the nearest of
// them, so black, white and the greys of whole percents arrive exactly and
// the other antialiasing greys within one level in 255. Empty for an image
// of more than 256 such colours (never a tek_raster picture: its greys are
// at most 101).
std::string tek_sixel(const tekimage& image);
