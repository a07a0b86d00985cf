// The screen's picture in the format that an output file's name asks for
// by its ending, in any case: .svg (teksvg.h), .png (tekpng.h), .pdf
// (tekpdf.h). PNG and PDF are drawn by cairo and are written only where the
// build has it; this module is built everywhere and says which it has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tekdecode.h"

enum class tekformat { none, svg, png, pdf };

// The format of the picture a file of that name gets; none for a name with
// another ending.
tekformat tek_format(const char* name);

// "SVG", "PNG", "PDF" (for messages); "" for none.
const char* tek_format_label(tekformat f);

// Whether this build writes pictures of the format: SVG always, PNG and PDF
// where it has cairo.
bool tek_format_built(tekformat f);

// The picture of the screen of `rows` rows (teksvg.h) in format f; empty for
// none, for a format not built, or when cairo could not make it.
std::string tek_picture(tekformat f, const std::vector<tekop>& ops, int32_t rows);
