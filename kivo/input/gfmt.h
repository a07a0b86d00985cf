// The %<width>.<precision>g conversion of the printf family, written into a
// buffer without the formatted-output machinery. Most values are done with
// one scaling by an exact power of ten: when the scaled value lies safely
// inside its decade and safely away from a rounding tie, its nearest
// integer is the exactly rounded digit string. Every other value (zeros,
// extremes, non-finite values, decade edges and near-ties) goes to
// std::to_chars, whose precision form gives exactly the digits printf's %g
// gives. The width pads with blanks on the left.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gfmt_detail {

// 10^0 .. 10^22, all exact doubles.
inline constexpr double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The %.<p>g digits of v for 1 <= p <= 9, or nullptr when the fast way
// cannot be sure of them. Writes up to 32 bytes at out, past the end it
// returns as well.
inline char* fast_g(char* out, double v, int p)
{
    if (p < 1 || p > 9 || !(v != 0) || !std::isfinite(v))
        return nullptr;
    const double a = std::fabs(v);
    // a = m 2^e2 with m in [0.5, 1); subnormal values are left alone.
    const auto biased = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52);
    if (biased == 0)
        return nullptr;
    const int e2 = biased - 1022;
    // floor((e2 - 1) log10 2): the decimal exponent, or one less; the
    // window below settles it.
    int x = ((e2 - 1) * 78913) >> 18;
    const int k0 = p - 1 - x;
    if (k0 - 1 < -22 || k0 > 22)
        return nullptr;
    const double lo = pow10[p - 1], hi = pow10[p];
    double q = k0 >= 0 ? a * pow10[k0] : a / pow10[-k0];
    if (q >= hi) {
        x++;
        const int k = p - 1 - x;
        q = k >= 0 ? a * pow10[k] : a / pow10[-k];
    }
    // Safely inside the decade, so the exponent is right, and safely away
    // from a tie (the scaling is off by a few units in the last place).
    if (!(q > lo * (1 + 1e-9) && q < hi * (1 - 1e-9)))
        return nullptr;
    // q + 0.5 is exact below 2^52; ties are excluded next.
    auto n = static_cast<uint64_t>(q + 0.5);
    if (std::fabs(std::fabs(q - static_cast<double>(n)) - 0.5) < 1e-6)
        return nullptr;
    if (n == static_cast<uint64_t>(hi)) {
        n = static_cast<uint64_t>(lo);
        x++;
    }
    // Copies below are of a fixed 16 bytes (d has room past the digits,
    // out past the text), which compile to plain moves.
    char d[32] = {};
    for (int i = p - 1; i >= 0; i--) {
        d[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    int nd = p;  // significant digits without trailing zeros
    while (nd > 1 && d[nd - 1] == '0')
        nd--;
    if (v < 0)
        *out++ = '-';
    if (x < -4 || x >= p) {
        *out++ = d[0];
        if (nd > 1) {
            *out++ = '.';
            memcpy(out, d + 1, 16);
            out += nd - 1;
        }
        *out++ = 'e';
        *out++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax >= 100)
            *out++ = static_cast<char>('0' + ax / 100);
        *out++ = static_cast<char>('0' + ax / 10 % 10);
        *out++ = static_cast<char>('0' + ax % 10);
        return out;
    }
    if (x < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -x - 1; i++)
            *out++ = '0';
        memcpy(out, d, 16);
        return out + nd;
    }
    // x + 1 digits before the point, the rest after it.
    memcpy(out, d, 16);
    out += x + 1;
    if (nd > x + 1) {
        *out++ = '.';
        memcpy(out, d + x + 1, 16);
        out += nd - x - 1;
    }
    return out;
}

}  // namespace gfmt_detail

// Appends v as printf's "%<width>.<precision>g" would print it; returns the
// new end. out must have room for width + 32 characters; bytes past the end
// may be overwritten within that room.
inline char* put_g(char* out, double v, int width, int precision)
{
    char digits[64];
    char* end = gfmt_detail::fast_g(digits, v, precision);
    if (!end)
        end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, precision).ptr;
    const auto n = static_cast<int>(end - digits);
    for (int k = n; k < width; k++)
        *out++ = ' ';
    if (n <= 32)
        memcpy(out, digits, 32);
    else
        memcpy(out, digits, static_cast<size_t>(n));
    return out + n;
}
