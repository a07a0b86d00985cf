// The workings of numfmt.h.
//
// Digits become text through one table of four-digit groups, eight digits
// to a 64-bit word, the first digit in the lowest byte; words go out in
// wide stores. A field is made by storing blanks over its whole width and
// then the text at its right end.
//
// put_g, put_d and put_f in general take their digits from std::to_chars,
// which gives exactly printf's digits (exactly rounded), and its "inf" and
// "nan" with their signs.
//
// put_f with four decimals, as bdump prints, scales a value of common size
// by 10^4 and rounds it: the product is off by less than 10^-7, so it
// rounds as the exact value does unless it lies within 10^-6 of a tie.
//
// put_gf: a float is m 2^e with a 24-bit m, so for values of common size
// the scaled value m 2^e 10^k is an exact 64-bit integer product and shift
// (or a quotient by a power of ten), rounded exactly; whole
// numbers below 2^24 are rounded in integers, and runs of them that print
// alike reuse the last field. Floats out of that range go to put_g.
#pragma once

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace numfmt::detail {

// Base^0 .. Base^(N-1) as integers.
template <uint64_t Base, int N>
inline constexpr auto powers = [] {
    struct {
        uint64_t v[N];
        constexpr uint64_t operator[](int i) const { return v[i]; }
    } t{};
    uint64_t p = 1;
    for (auto& e : t.v) {
        e = p;
        p *= Base;
    }
    return t;
}();
// 10^0 .. 10^19.
inline constexpr auto pow10u = powers<10, 20>;
// 5^0 .. 5^16: m 5^k stays below 2^62 for a 24-bit m.
inline constexpr auto pow5 = powers<5, 17>;

// "0000" .. "9999", four bytes each, the first digit in the lowest byte.
inline constexpr auto digits4 = [] {
    struct {
        uint32_t v[10000];
    } t{};
    for (uint32_t i = 0; i < 10000; i++)
        t.v[i] = (('0' + i / 1000) | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 | ('0' + i % 10) << 24);
    return t;
}();

// Eight '0' bytes.
inline constexpr uint64_t zeros8 = 0x3030303030303030;

// The eight decimal digits of v < 10^8 as the bytes of a word, the first
// digit in the lowest byte.
inline uint64_t ascii8(uint32_t v)
{
    const uint32_t hi = v / 10000, lo = v - hi * 10000;
    return digits4.v[hi] | static_cast<uint64_t>(digits4.v[lo]) << 32;
}

inline void store8(char* p, uint64_t w) { memcpy(p, &w, 8); }

// Blanks over a field of width at out (in whole words, so up to seven past
// it).
inline void blanks(char* out, int width)
{
    for (int i = 0; i < width; i += 8)
        store8(out + i, 0x2020202020202020);
}

// Where text of len characters, at most max, starts in a field of width at
// out: at its right end, or at out when it is wider. With the width and max
// known when compiled and max <= width, no comparison is left.
inline char* field_start(char* out, int width, int len, int max)
{
    return out + (max <= width || len < width ? width - len : 0);
}

// The text from text to end in a field of width at out; returns its end.
inline char* pad(char* out, const char* text, const char* end, int width)
{
    const auto n = static_cast<int>(end - text);
    blanks(out, width);
    char* const start = field_start(out, width, n, INT_MAX);
    memcpy(start, text, static_cast<size_t>(n));
    return start + n;
}

// "%<width>.<precision>f" through std::to_chars, out of the way of
// put_f's fast path.
[[gnu::noinline]] inline char* put_f_chars(char* out, double v, int width, int precision)
{
    char text[400];
    const char* const end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, precision).ptr;
    return pad(out, text, end, width);
}

// "%<width>.4f" of v for |v| below 10^5 when v 10^4 is not near a tie;
// nullptr for every other value. The text has at most 12 characters.
inline char* fast_f4(char* out, double v, int width)
{
    const double q = std::fabs(v) * 1e4;
    if (!(q < 1e9))
        return nullptr;
    const auto n = static_cast<uint64_t>(q + 0.5);
    if (std::fabs(std::fabs(q - static_cast<double>(n)) - 0.5) < 1e-6)
        return nullptr;
    const auto whole = static_cast<uint32_t>(n / 10000), frac = static_cast<uint32_t>(n % 10000);
    // The digits of the whole part without its leading zeros (it keeps
    // one).
    const uint64_t a = ascii8(whole);
    const int nd = 8 - (std::countr_zero((a - zeros8) | uint64_t{1} << 56) >> 3);
    const int neg = std::signbit(v) ? 1 : 0;
    blanks(out, width);
    char* const start = field_start(out, width, neg + nd + 5, 12);
    start[0] = '-';
    char* const p = start + neg;
    store8(p, a >> (8 * (8 - nd)));
    store8(p + nd, '.' | static_cast<uint64_t>(digits4.v[frac]) << 8);
    return p + nd + 5;
}

// The fast way of put_gf takes the biased exponents b of [2^-40, 2^64).
inline constexpr int fast_b_lo = 127 - 40, fast_b_hi = 127 + 63;

// Per biased exponent b of that range: the floats of [2^(b-127),
// 2^(b-126)) have the decimal exponent x0 = floor((b-127) log10 2), or
// x0 + 1 from the bits thr of the float nearest 10^(x0+1) on (one float per
// decade may be put on the wrong side; the exact check after the scaling
// sends it to the general way). The bits of a float of [1, 2^24) that are
// its fraction are in fraction; for the others no bits make it whole.
struct scaling {
    uint32_t thr;
    int x0;
    uint32_t fraction;
};
inline constexpr float tenf[] = {1e-12f, 1e-11f, 1e-10f, 1e-9f, 1e-8f, 1e-7f, 1e-6f, 1e-5f, 1e-4f, 1e-3f, 1e-2f,
                                 1e-1f,  1e0f,   1e1f,   1e2f,  1e3f,  1e4f,  1e5f,  1e6f,  1e7f,  1e8f,  1e9f,
                                 1e10f,  1e11f,  1e12f,  1e13f, 1e14f, 1e15f, 1e16f, 1e17f, 1e18f, 1e19f};
inline constexpr auto scalings = [] {
    struct {
        scaling v[fast_b_hi - fast_b_lo + 1];
    } t{};
    for (int b = fast_b_lo; b <= fast_b_hi; b++) {
        const int x0 = ((b - 127) * 78913) >> 18;  // floor((b - 127) log10 2)
        t.v[b - fast_b_lo] = {std::bit_cast<uint32_t>(tenf[x0 + 1 + 12]), x0,
                              b >= 127 && b <= 150 ? (uint32_t{1} << (150 - b)) - 1 : ~uint32_t{0}};
    }
    return t;
}();

// The P significant digits n in [10^(P-1), 10^P) of a float and the decimal
// exponent x of the first digit; ok is false when the float is left to the
// general way.
struct fdigits {
    uint32_t n;
    int x;
    bool ok;
};

// The digits of the magnitude of a float of [2^-40, 2^64) (its bits
// without the sign, b its biased exponent and sc the scaling for it)
// rounded to P places, ties to even; not ok for P - 1 - x > 16 and for the
// rare float the decade table misplaces.
template <int P>
[[gnu::always_inline]] inline fdigits float_digits(uint32_t bits, int b, const scaling& sc)
{
    const uint64_t m = (bits & 0x7fffff) | 0x800000;  // the value is m 2^(b - 150)
    int x = sc.x0 + (bits >= sc.thr ? 1 : 0);
    const int k = P - 1 - x;  // the value 10^k has P digits before the point
    uint64_t fl, n;           // the whole part of the scaled value, and it rounded
    if (k >= 0) {
        if (k > 16)
            return {0, 0, false};
        // m 5^k 2^(e + k) exactly, with e + k = -s.
        const uint64_t pm = m * pow5.v[k];
        const int s = 150 - b - k;
        if (s > 0) {
            if (s > 62)
                return {0, 0, false};
            // Up when the remainder is above half, or at half with fl odd
            // (pm + 2^(s-1) stays below 2^64).
            fl = pm >> s;
            n = (pm + (uint64_t{1} << (s - 1)) - 1 + (fl & 1)) >> s;
        } else {
            if (s < -8)
                return {0, 0, false};
            fl = n = pm << -s;
        }
    } else {
        // The whole part of m 2^e (below 2^64), a fraction left over when
        // e < 0, over 10^j.
        const int e = b - 150, j = -k;
        const uint64_t whole = e >= 0 ? m << e : m >> -e;
        const bool frac = e < 0 && (m & ((uint64_t{1} << -e) - 1)) != 0;
        fl = whole / pow10u[j];
        // 2 rem + frac against 10^j: above it, or equal to it with fl odd.
        const uint64_t rem2 = 2 * (whole - fl * pow10u[j]) + (frac ? 1 : 0);
        n = fl + (rem2 + (fl & 1) > pow10u[j] ? 1 : 0);
    }
    if (fl - pow10u[P - 1] >= pow10u[P] - pow10u[P - 1])
        return {0, 0, false};
    if (n == pow10u[P]) {
        n = pow10u[P - 1];
        x++;
    }
    return {static_cast<uint32_t>(n), x, true};
}

// The P digits of n in [10^(P-1), 10^P) and '0' after them.
template <int P>
inline uint64_t ascii_digits(uint32_t n)
{
    return ascii8(static_cast<uint32_t>(n * pow10u[8 - P]));
}

// The count of significant digits in a (as ascii_digits gives them): the
// trailing zeros are the '0' bytes at the top, and the first digit is not
// one.
inline int significant(uint64_t a) { return (71 - __builtin_clzll(a - zeros8)) >> 3; }

// put_g out of the way of put_gf's own code.
[[gnu::noinline, gnu::cold]] inline char* put_g_cold(char* out, float v, int width, int precision)
{
    return put_g(out, v, width, precision);
}

// The digits a (as ascii_digits gives them, P significant) of exponent x
// in the exponent form "d[.ddd]e+XX" in a field of width W at out, over
// blanks stored before; the exponent has two digits in put_gf's range.
template <int W, int P>
inline char* put_exp(char* out, uint64_t a, int x, int neg)
{
    const int nd = significant(a);
    const int mant = nd > 1 ? nd + 1 : 1;
    const int len = neg + mant + 4;
    char* const start = field_start(out, W, len, P + 6);
    start[0] = '-';
    char* const p = start + neg;
    store8(p, a);
    p[1] = '.';
    store8(p + 2, a >> 8);
    const int ax = x < 0 ? -x : x;
    const uint32_t e = 'e' | static_cast<uint32_t>(x < 0 ? '-' : '+') << 8 | (digits4.v[ax] & 0xffff0000);
    memcpy(p + mant, &e, 4);
    return start + len;
}

}  // namespace numfmt::detail

namespace numfmt {

inline char* put_g(char* out, double v, int width, int precision)
{
    char text[64];
    const char* const end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, precision).ptr;
    return detail::pad(out, text, end, width);
}

inline char* put_d(char* out, int64_t v, int width)
{
    char text[24];
    return detail::pad(out, text, std::to_chars(text, text + sizeof text, v).ptr, width);
}

inline char* put_f(char* out, double v, int width, int precision)
{
    // The digit words are laid out for a little-endian machine.
    if constexpr (std::endian::native == std::endian::little)
        if (precision == 4)
            if (char* const end = detail::fast_f4(out, v, width))
                return end;
    return detail::put_f_chars(out, v, width, precision);
}

template <int W, int P>
[[gnu::always_inline]] inline char* put_gf(char* out, float v)
{
    static_assert(P >= 1 && P <= 8 && W >= 0 && W <= 32);
    using namespace detail;
    if constexpr (std::endian::native != std::endian::little)
        return put_g(out, v, W, P);
    const auto u = std::bit_cast<uint32_t>(v);
    const uint32_t bits = u & 0x7fffffff;
    const int neg = static_cast<int>(u >> 31);
    blanks(out, W);
    if (bits == 0) {
        char* const start = field_start(out, W, neg + 1, 2);
        start[0] = '-';
        start[neg] = '0';
        return start + neg + 1;
    }
    const auto b = static_cast<int>(bits >> 23);  // biased exponent
    if (b < fast_b_lo || b > fast_b_hi)
        return put_g_cold(out, v, W, P);
    const scaling& sc = scalings.v[b - fast_b_lo];
    fdigits d;
    if ((bits & sc.fraction) == 0) {
        // A whole number below 2^24 (as indices are): its digits are
        // exact, x + 1 of them. Up to P of them print as they are.
        const uint32_t whole = ((bits & 0x7fffff) | 0x800000) >> (150 - b);
        const int x = sc.x0 + (bits >= sc.thr ? 1 : 0);
        if (x < P) {
            const int len = neg + x + 1;
            char* const start = field_start(out, W, len, P + 1);
            start[0] = '-';
            store8(start + neg, ascii8(whole) >> (8 * (7 - x)));
            return start + len;
        }
        // More are rounded off to P, ties to even, in the exponent form.
        const int j = x + 1 - P;
        const auto div = static_cast<uint32_t>(pow10u[j]);
        const uint32_t q = whole / div, r = whole - q * div;
        d = {q + (2 * r + (q & 1) > pow10u[j] ? 1 : 0), x, true};
        if (d.n == pow10u[P]) {
            d.n = static_cast<uint32_t>(pow10u[P - 1]);
            d.x++;
        }
        if constexpr (W <= 16) {
            // Runs of indices round to the same field some ten times or
            // more in a row: the last field is kept and copied.
            static thread_local struct {
                uint64_t key = ~uint64_t{0};
                char text[16];
                int len;
            } last;
            const uint64_t key = static_cast<uint64_t>(d.n) << 32 | static_cast<uint32_t>(d.x) << 1 |
                                 static_cast<uint32_t>(neg);
            if (key == last.key) {
                memcpy(out, last.text, 16);
                return out + last.len;
            }
            char* const end = put_exp<W, P>(out, ascii_digits<P>(d.n), d.x, neg);
            last.key = key;
            memcpy(last.text, out, 16);
            last.len = static_cast<int>(end - out);
            return end;
        }
    } else {
        d = float_digits<P>(bits, b, sc);
        if (!d.ok)
            return put_g_cold(out, v, W, P);
    }
    const int x = d.x;
    const uint64_t a = ascii_digits<P>(d.n);
    if (x < -4 || x >= P)
        return put_exp<W, P>(out, a, x, neg);
    const int nd = significant(a);
    if (x >= 0) {
        // x + 1 digits before the point, the point only when digits follow.
        const int ip = x + 1;
        const int len = neg + (nd > ip ? nd + 1 : ip);
        char* const start = field_start(out, W, len, P + 2);
        start[0] = '-';
        char* const p = start + neg;
        store8(p, a);
        p[ip] = '.';
        store8(p + ip + 1, a >> (8 * ip & 63));
        return start + len;
    }
    // 0.000ddd
    const int len = neg + 1 - x + nd;
    char* const start = field_start(out, W, len, P + 6);
    start[0] = '-';
    char* const p = start + neg;
    store8(p, 0x3030303030302e30);
    store8(p + 1 - x, a);
    return start + len;
}

}  // namespace numfmt
