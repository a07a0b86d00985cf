// The %<width>.<precision>g conversion of the printf family, written into a
// buffer without the formatted-output machinery: std::to_chars with a
// precision gives exactly the digits printf's %g gives; the width pads with
// blanks on the left.
#pragma once

#include <charconv>
#include <cstring>

// Appends v as printf's "%<width>.<precision>g" would print it; returns the
// new end. out must have room for width + 32 characters.
inline char* put_g(char* out, double v, int width, int precision)
{
    char digits[64];
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, precision);
    const auto n = static_cast<int>(r.ptr - digits);
    for (int k = n; k < width; k++)
        *out++ = ' ';
    memcpy(out, digits, static_cast<size_t>(n));
    return out + n;
}
