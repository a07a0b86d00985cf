// The marks of the screen's picture (teksvg.h: tek_marks) drawn by cairo:
// the one drawing that the PNG (tekpng.h) and PDF (tekpdf.h) pictures share.
// Built only where cairo is found.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

#include "tekdecode.h"

// Paints the context's whole surface white and draws on it in black the
// marks of the screen of 4096 by `rows` units, the screen filling width x
// height of the context's user space.
void tek_draw(cairo_t* cr, const std::vector<tekop>& ops, int32_t rows, double width, double height);

// cairo's write function for a picture's bytes: appends them to the
// std::string that closure points to.
cairo_status_t tek_append(void* closure, const unsigned char* data, unsigned int length);
