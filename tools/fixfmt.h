// The %<width>d and %<width>.<precision>f conversions of the printf family,
// written into a buffer with std::to_chars, which gives the same digits:
// an exactly rounded fixed form, "inf", "nan" and their signs as printf
// spells them; four decimals of a value of common size are worked out
// directly. The width pads with blanks on the left.
#pragma once

#include <charconv>
#include <cmath>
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

// The digits of v in "%.4f" for |v| below 10^5, where v 10^4 is off by
// less than 10^-7 and so rounds as the exact value does unless it lies
// within 10^-6 of a tie; nullptr for every other value.
inline char* fast_f4(char* out, double v)
{
    const double q = std::fabs(v) * 1e4;
    if (!(q < 1e9))
        return nullptr;
    const auto n = static_cast<uint64_t>(q + 0.5);
    if (std::fabs(std::fabs(q - static_cast<double>(n)) - 0.5) < 1e-6)
        return nullptr;
    if (std::signbit(v))
        *out++ = '-';
    out = std::to_chars(out, out + 24, n / 10000).ptr;
    *out++ = '.';
    const auto f = static_cast<uint32_t>(n % 10000);
    out[0] = static_cast<char>('0' + f / 1000);
    out[1] = static_cast<char>('0' + f / 100 % 10);
    out[2] = static_cast<char>('0' + f / 10 % 10);
    out[3] = static_cast<char>('0' + f % 10);
    return out + 4;
}

// Appends v as "%<width>.<precision>f" would print it; returns the new end.
// out must have room for width + precision + 320 characters.
inline char* put_f(char* out, double v, int width, int precision)
{
    char digits[400];
    char* end = precision == 4 ? fast_f4(digits, v) : nullptr;
    if (!end)
        end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision).ptr;
    return pad(out, digits, end, width);
}

}  // namespace fixfmt
