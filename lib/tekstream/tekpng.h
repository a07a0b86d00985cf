// The picture of teksvg.h as a PNG image of tek_pixels_x by
// tek_pixels(rows) pixels, drawn with cairo. Built only where cairo is
// found.
#pragma once

#include <string>
#include <vector>

#include "tekdecode.h"

// The PNG file's bytes; empty when cairo could not make the image.
std::string tek_png(const std::vector<tekop>& ops, int32_t rows = tek_height);
