// The picture of teksvg.h as a PDF document of one page, drawn by cairo
// from the same marks as the PNG picture (tekpng.h). Built only where cairo
// is found.
//
// The page is tek_pixels_x by tek_pixels(rows) points, a point to four
// screen units (1024 x 780 pt, 361 x 275 mm, on the tek4014): the PNG
// picture's size with a point to its pixel, so that the picture keeps the
// proportions of the screen's square units, as the SVG and PNG ones do.
// Only the screen is known from the stream, not a terminal type's size in
// millimetres, and the tek4014's tube, 350.5 x 270.9 mm, is 1.5% narrower
// for its height than the screen's units are: its size would stretch the
// picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tekdecode.h"

// The PDF file's bytes; empty when cairo could not make the document. They
// hold no date, so that the same stream always makes the same file.
std::string tek_pdf(const std::vector<tekop>& ops, int32_t rows = tek_height);
