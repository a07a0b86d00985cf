// The screen's picture (tekpng.h: tek_raster) sent to a terminal as an
// image: as a DEC sixel image, or by the kitty graphics protocol. Each
// result is the bytes to write to the terminal, empty when the image is
// empty or cannot be sent. The kitty image is tek_png's picture at the
// image's size exactly, the sixel image that picture with its colours at
// whole percents (below). Built only where cairo and libsixel are found.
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

// The image as PNG (tek_png's bytes for it) sent to be shown at the cursor:
// APC G a=T,f=100,i=id,q=2 and the base64 data in chunks of at most 4096
// bytes, m=1 on all but the last, which has m=0. A new image with the same
// id (1 or more) replaces the one shown before; q=2 asks for no replies.
std::string tek_kitty(const tekimage& image, uint32_t id);
