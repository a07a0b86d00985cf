// The %<width>d and %<width>.<precision>f conversions of the printf family,
// written into a buffer with std::to_chars, which gives the same digits:
// an exactly rounded fixed form, "inf", "nan" and their signs as printf
// spells them. The width pads with blanks on the left.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

namespace fixfmt {

inline char* pad(char* out, const char* digits, const char* end, int width)
{
    const auto n = static_cast<int>(end - digits);
    for (int k = n; k < width; k++)
        *out++ = ' ';
    memcpy(out, digits, static_cast<size_t>(n));
    return out + n;
}

// Appends v as "%<width>d" (or "%<width>ld") would print it; returns the
// new end. out must have room for width + 24 characters.
inline char* put_d(char* out, int64_t v, int width)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    return pad(out, digits, r.ptr, width);
}

// Appends v as "%<width>.<precision>f" would print it; returns the new end.
// out must have room for width + precision + 320 characters.
inline char* put_f(char* out, double v, int width, int precision)
{
    char digits[400];
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
    return pad(out, digits, r.ptr, width);
}

}  // namespace fixfmt
