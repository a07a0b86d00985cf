// The %<width>d and %<width>.<precision>f conversions of the printf family,
// written into a buffer with std::to_chars, which gives the same digits:
// an exactly rounded fixed form, "inf", "nan" and their signs as printf
// spells them; four decimals of a value of common size are worked out
// directly, straight into the field. The width pads with blanks on the
// left.
#pragma once

#include <bit>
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

// The eight decimal digits of v < 10^8 as the bytes of a word, the first
// digit in the lowest byte, each byte the digit's value.
inline uint64_t digits8(uint32_t v)
{
    uint64_t w = (v / 10000) | (static_cast<uint64_t>(v % 10000) << 32);
    uint64_t q = ((w * 10486) >> 20) & 0x0000007f0000007f;  // each half over 100
    w = q | ((w - q * 100) << 16);
    q = ((w * 103) >> 10) & 0x000f000f000f000f;  // each quarter over 10
    return q | ((w - q * 10) << 8);
}

inline void store8(char* p, uint64_t w) { memcpy(p, &w, 8); }

// The field "%<width>.4f" of v for |v| below 10^5, where v 10^4 is off by
// less than 10^-7 and so rounds as the exact value does unless it lies
// within 10^-6 of a tie; nullptr for every other value. The text has at
// most 12 characters and the whole part goes out as eight bytes before
// the point, so a width of 13 or more holds it and the field ends at
// out + width. The blanks, then the text, go out in a few wide stores.
inline char* fast_f4(char* out, double v, int width)
{
    const double q = std::fabs(v) * 1e4;
    if (!(q < 1e9) || width < 13)
        return nullptr;
    const auto n = static_cast<uint64_t>(q + 0.5);
    if (std::fabs(std::fabs(q - static_cast<double>(n)) - 0.5) < 1e-6)
        return nullptr;
    const auto whole = static_cast<uint32_t>(n / 10000), frac = static_cast<uint32_t>(n % 10000);
    for (int k = 0; k < width; k += 8)
        store8(out + k, 0x2020202020202020);
    char* const end = out + width;
    // ".ffff": the four digits are the top half of the eight of frac.
    store8(end - 5, '.' | (((digits8(frac) | 0x3030303030303030) >> 24) & 0xffffffff00));
    // The whole part, its leading zeros made blanks (it has a digit).
    const uint64_t d = digits8(whole);
    const int lead = std::countr_zero(d | uint64_t{1} << 56) >> 3;
    const uint64_t blanks = (uint64_t{1} << (8 * lead)) - 1;
    store8(end - 13, ((d | 0x3030303030303030) & ~blanks) | (0x2020202020202020 & blanks));
    if (std::signbit(v))
        end[-6 - (8 - lead)] = '-';
    return end;
}

// Appends v as "%<width>.<precision>f" would print it; returns the new end.
// out must have room for width + precision + 320 characters.
[[gnu::noinline]] inline char* put_f_chars(char* out, double v, int width, int precision)
{
    char digits[400];
    char* const end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision).ptr;
    return pad(out, digits, end, width);
}

inline char* put_f(char* out, double v, int width, int precision)
{
    if (precision == 4)
        if (char* const end = fast_f4(out, v, width))
            return end;
    return put_f_chars(out, v, width, precision);
}

}  // namespace fixfmt
