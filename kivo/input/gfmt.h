// The %<width>.<precision>g conversion of the printf family, written into a
// buffer without the formatted-output machinery. Most values are done with
// one scaling by an exact power of ten: when the scaled value lies safely
// inside its decade and safely away from a rounding tie, its nearest
// integer is the exactly rounded digit string. Every other value (zeros,
// extremes, non-finite values, decade edges and near-ties) goes to
// std::to_chars, whose precision form gives exactly the digits printf's %g
// gives. The width pads with blanks on the left. The digits are written
// straight into their places, each byte once (a wide copy of bytes just
// stored one at a time stalls the processor).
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
// 10^0 .. 10^19 as integers.
inline constexpr auto pow10u = [] {
    struct {
        uint64_t v[20];
        constexpr uint64_t operator[](int i) const { return v[i]; }
    } t{};
    uint64_t p = 1;
    for (auto& e : t.v) {
        e = p;
        p *= 10;
    }
    return t;
}();
// 10^0 .. 10^-22, each the double nearest it. Scaling by one costs a
// second rounding, a few units in the 16th digit: far inside the margins
// below, and much cheaper than a division.
inline constexpr double pow10neg[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                      1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                      1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The rounded digits of v in %.<p>g: the integer n of nd significant
// digits (trailing zeros dropped), the decimal exponent x of its first
// digit, and the sign.
struct gdigits {
    uint64_t n = 0;
    int nd = 0, x = 0;
    bool neg = false;
};

// The digits n of nd places without their trailing zeros.
inline gdigits trimmed(uint64_t n, int nd, int x, bool neg)
{
    while (nd > 1 && n % 10 == 0) {
        n /= 10;
        nd--;
    }
    return {n, nd, x, neg};
}

// The digits of v for 1 <= p <= 9, or false when the fast way cannot be
// sure of them.
inline bool fast_digits(double v, int p, gdigits& g)
{
    if (p < 1 || p > 9 || !(v != 0) || !std::isfinite(v))
        return false;
    const double a = std::fabs(v);
    // A whole number is rounded to p digits in integers, ties to even as
    // printf rounds them.
    if (a < 1e19 && static_cast<double>(static_cast<uint64_t>(a)) == a) {
        uint64_t n = static_cast<uint64_t>(a);
        int x = 0;  // digits after the first
        while (x < 19 && n >= pow10u[x + 1])
            x++;
        if (x >= p) {
            const uint64_t div = pow10u[x + 1 - p], r = n % div, half = div / 2;
            n /= div;
            if (r > half || (r == half && (n & 1)))
                n++;
            if (n == pow10u[p]) {
                n = pow10u[p - 1];
                x++;
            }
        }
        g = trimmed(n, x + 1 < p ? x + 1 : p, x, v < 0);
        return true;
    }
    // a = m 2^e2 with m in [0.5, 1); subnormal values are left alone.
    const auto biased = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52);
    if (biased == 0)
        return false;
    const int e2 = biased - 1022;
    // floor((e2 - 1) log10 2): the decimal exponent, or one less; the
    // window below settles it.
    int x = ((e2 - 1) * 78913) >> 18;
    const int k0 = p - 1 - x;
    if (k0 - 1 < -22 || k0 > 22)
        return false;
    const double lo = pow10[p - 1], hi = pow10[p];
    double q = a * (k0 >= 0 ? pow10[k0] : pow10neg[-k0]);
    if (q >= hi) {
        x++;
        const int k = p - 1 - x;
        q = a * (k >= 0 ? pow10[k] : pow10neg[-k]);
    }
    // Safely inside the decade, so the exponent is right, and safely away
    // from a tie (the scaling is off by a few units in the 16th digit, at
    // most 3e-7 of q < 10^9).
    if (!(q > lo * (1 + 1e-9) && q < hi * (1 - 1e-9)))
        return false;
    // q + 0.5 is exact below 2^52; ties are excluded next.
    auto n = static_cast<uint64_t>(q + 0.5);
    if (std::fabs(std::fabs(q - static_cast<double>(n)) - 0.5) < 1e-6)
        return false;
    if (n == static_cast<uint64_t>(hi)) {
        n = static_cast<uint64_t>(lo);
        x++;
    }
    g = trimmed(n, p, x, v < 0);
    return true;
}

// Whether %.<p>g prints the digits in the exponent form.
inline bool exp_form(const gdigits& g, int p) { return g.x < -4 || g.x >= p; }

// The length of the text of the digits.
inline int g_length(const gdigits& g, int p)
{
    const int sign = g.neg ? 1 : 0;
    if (exp_form(g, p)) {
        const int ax = g.x < 0 ? -g.x : g.x;
        return sign + g.nd + (g.nd > 1 ? 1 : 0) + 2 + (ax >= 100 ? 3 : 2);
    }
    if (g.x < 0)
        return sign + 1 - g.x + g.nd;
    return sign + (g.nd <= g.x + 1 ? g.x + 1 : g.nd + 1);
}

// "00" .. "99".
inline constexpr auto digit_pairs = [] {
    struct {
        char c[200];
    } t{};
    for (int i = 0; i < 100; i++) {
        t.c[2 * i] = static_cast<char>('0' + i / 10);
        t.c[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes the count last digits of n, the last one at end[-1], from the
// right, two at a time; returns what is left of n.
inline uint64_t put_digits(char* end, uint64_t n, int count)
{
    for (; count >= 2; count -= 2) {
        const auto r = static_cast<unsigned>(n % 100);
        n /= 100;
        end -= 2;
        end[0] = digit_pairs.c[2 * r];
        end[1] = digit_pairs.c[2 * r + 1];
    }
    if (count == 1) {
        end[-1] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return n;
}

// Writes the text of the digits at out, each byte once and in its place;
// returns its end.
inline char* put_gdigits(char* out, const gdigits& g, int p)
{
    if (g.neg)
        *out++ = '-';
    if (exp_form(g, p)) {
        uint64_t n = g.n;
        if (g.nd > 1) {
            n = put_digits(out + g.nd + 1, n, g.nd - 1);
            out[1] = '.';
            out[0] = static_cast<char>('0' + n);
            out += g.nd + 1;
        } else {
            *out++ = static_cast<char>('0' + n);
        }
        *out++ = 'e';
        *out++ = g.x < 0 ? '-' : '+';
        const int ax = g.x < 0 ? -g.x : g.x;
        if (ax >= 100)
            *out++ = static_cast<char>('0' + ax / 100);
        *out++ = static_cast<char>('0' + ax / 10 % 10);
        *out++ = static_cast<char>('0' + ax % 10);
        return out;
    }
    if (g.x < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -g.x - 1; i++)
            *out++ = '0';
        put_digits(out + g.nd, g.n, g.nd);
        return out + g.nd;
    }
    // x + 1 digits before the point, the rest after it.
    const int ip = g.x + 1;
    if (g.nd <= ip) {
        put_digits(out + g.nd, g.n, g.nd);
        for (int i = g.nd; i < ip; i++)
            out[i] = '0';
        return out + ip;
    }
    const uint64_t n = put_digits(out + g.nd + 1, g.n, g.nd - ip);
    out[ip] = '.';
    put_digits(out + ip, n, ip);
    return out + g.nd + 1;
}

}  // namespace gfmt_detail

// Appends v as printf's "%<width>.<precision>g" would print it; returns the
// new end. out must have room for width + 32 characters.
inline char* put_g(char* out, double v, int width, int precision)
{
    gfmt_detail::gdigits g;
    if (gfmt_detail::fast_digits(v, precision, g)) {
        for (int k = gfmt_detail::g_length(g, precision); k < width; k++)
            *out++ = ' ';
        return gfmt_detail::put_gdigits(out, g, precision);
    }
    char digits[64];
    char* const end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, precision).ptr;
    const auto n = static_cast<int>(end - digits);
    for (int k = n; k < width; k++)
        *out++ = ' ';
    memcpy(out, digits, static_cast<size_t>(n));
    return out + n;
}
