// The frame shared by the bottle type converters: copy the header with a
// new type and missing value, then convert the samples block by block.
#pragma once

#include <cstdint>
#include <cstdio>

#include "zaruri.h"

struct conversion {
    int32_t in_width, out_width;
    int32_t new_type, new_usym;
    // Converts one big-endian sample; u is the input's missing value. Returns
    // false when the value had no place in the output type (it is then
    // stored as missing).
    bool (*sample)(const unsigned char* in, unsigned char* out, int32_t u);
};

// The conversion for an input header, or null after printing why the input
// is refused (on standard error).
using chooser = const conversion* (*)(const bheader& h, const char* input);

// The chooser of the converters that take only float bottles: c for those.
template <const conversion& c>
const conversion* float_only(const bheader& h, const char* input)
{
    if (h.type != BFLOAT) {
        fprintf(stderr, "%s is not a float bottle \n", input);
        return nullptr;
    }
    return &c;
}

// Runs the whole program; returns the exit status. A lone --help or
// --version is answered under the program's name.
int convert_main(const char* program, int argc, char** argv, chooser choose);
