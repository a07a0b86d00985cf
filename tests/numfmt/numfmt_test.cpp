// numfmt's conversions against the C library's printf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numfmt.h"

namespace {

std::string mine(double v, int width, int precision)
{
    char b[128];
    return {b, numfmt::put_g(b, v, width, precision)};
}

std::string theirs(double v, int width, int precision)
{
    char b[128];
    snprintf(b, sizeof b, "%*.*g", width, precision, v);
    return b;
}

TEST(PutG, AgreesWithPrintf)
{
    const double special[] = {0.0,
                              -0.0,
                              1.5,
                              12345678,
                              3.14159265,
                              1e-5,
                              0.0001,
                              123456,
                              1234567,
                              999999.5,
                              -2.5e-300,
                              1e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::nan(""),
                              -std::nan(""),
                              static_cast<double>(std::numeric_limits<float>::max()),
                              static_cast<double>(std::numeric_limits<float>::denorm_min())};
    for (const double v : special)
        for (const auto& [w, p] : {std::pair{8, 6}, {15, 7}})
            EXPECT_EQ(theirs(v, w, p), mine(v, w, p)) << v;
    // Single reals of every magnitude, as the listing passes them.
    uint32_t seed = 99;
    for (int k = 0; k < 200000; k++) {
        seed = seed * 1664525u + 1013904223u;
        uint32_t bits = seed;
        float f;
        memcpy(&f, &bits, sizeof f);
        const double v = f;
        ASSERT_EQ(theirs(v, 8, 6), mine(v, 8, 6)) << v;
        ASSERT_EQ(theirs(v, 15, 7), mine(v, 15, 7)) << v;
    }
}

// The values listings mostly print: indices, readings of every common
// magnitude, decade edges a few units in the last place either side,
// halfway cases of the last digit and reals with few significant bits.
TEST(PutG, AgreesWithPrintfOnCommonValues)
{
    const auto check = [](double v) {
        for (const auto& [w, p] : {std::pair{8, 6}, {15, 7}})
            ASSERT_EQ(theirs(v, w, p), mine(v, w, p)) << v;
    };
    for (int64_t i = 0; i < 2000000; i += (i < 20000 ? 1 : 7))
        check(static_cast<double>(static_cast<float>(i)));
    for (int e = -25; e <= 30; e++) {
        const double edge = std::pow(10.0, e);
        for (const double base : {edge, edge * 0.9999995, edge * 0.99999995, edge * 1.0000005, edge * 9.999995,
                                  edge * 9.9999995, edge * 1.5, edge * 1.25}) {
            float f = static_cast<float>(base);
            double d = base;
            for (int k = 0; k < 6; k++) {
                check(f);
                check(-f);
                check(d);
                f = std::nextafter(f, 0.0f);
                d = std::nextafter(d, 0.0);
            }
        }
    }
    uint32_t seed = 5;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < 400000; k++) {
        // Decimal readings, as single reals and as they are.
        const double m = static_cast<double>(next() % 100000000) / 1e4;
        const double scale = std::pow(10.0, static_cast<int>(next() % 24) - 12);
        check(static_cast<float>(m * scale));
        check(-m * scale);
        // Multiples of a power of two, where halfway cases are exact.
        check(std::ldexp(static_cast<double>(static_cast<int32_t>(next() % 2000001) - 1000000),
                         static_cast<int>(next() % 40) - 30));
        // Halfway between two printed values at 6 and 7 digits.
        const double t = static_cast<double>(next() % 9000000 + 1000000) + 0.5;
        check(t / 1e7);
        check(t / 10);
    }
}

// Whole numbers rounded to fewer digits than they have, the exact halfway
// cases among them (printf rounds those to even), at every precision.
TEST(PutG, AgreesWithPrintfOnWholeNumbersAndTheirTies)
{
    for (int s = 0; s <= 12; s++) {
        const double scale = std::pow(10.0, s);
        for (int64_t i = 0; i < 3000; i++) {
            const double base = static_cast<double>(i * 37 + 1) * scale;
            for (const double v : {base, base + 5 * scale / 10, -base, 9999995 * scale, 2.5 * scale})
                for (int p = 1; p <= 9; p++)
                    ASSERT_EQ(theirs(v, 8, p), mine(v, 8, p)) << v << " p " << p;
        }
    }
}

// put_gf at the field shapes the listings use and at others of its range.
struct shape {
    int width, precision;
    char* (*put)(char*, float);
};
constexpr shape shapes[] = {{8, 6, numfmt::put_gf<8, 6>},   {15, 7, numfmt::put_gf<15, 7>},
                            {0, 1, numfmt::put_gf<0, 1>},   {3, 2, numfmt::put_gf<3, 2>},
                            {12, 3, numfmt::put_gf<12, 3>}, {10, 5, numfmt::put_gf<10, 5>},
                            {17, 8, numfmt::put_gf<17, 8>}, {1, 8, numfmt::put_gf<1, 8>}};

// Every shape on v against printf of v widened to double.
void check_float(float v)
{
    for (const shape& s : shapes) {
        char b[128];
        const std::string got(b, s.put(b, v));
        ASSERT_EQ(theirs(v, s.width, s.precision), got) << v << " %" << s.width << "." << s.precision << "g";
    }
}

float lim_inf() { return std::numeric_limits<float>::infinity(); }

float from_bits(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(PutGf, AgreesWithPrintfOnSpecialAndRandomFloats)
{
    using lim = std::numeric_limits<float>;
    for (const float v : {0.0f, -0.0f, lim::infinity(), -lim::infinity(), lim::quiet_NaN(), -lim::quiet_NaN(),
                          lim::max(), lim::min(), lim::denorm_min(), -lim::max(), 0x1p-40f, 0x1p-41f, 0x1p64f,
                          0x1.fffffep63f, 0x1p24f, 0x1p23f, 0.5f, 1.0f, -1.0f})
        for (float f = v, k = 0; k < 4; k++, f = std::nextafter(f, 0.0f))
            check_float(f);
    uint32_t seed = 7;
    for (int k = 0; k < 250000; k++) {
        seed = seed * 1664525u + 1013904223u;
        check_float(from_bits(seed));
    }
}

// Indices as the listing's x, exactly, and at the halfway cases of their
// last printed digit; readings with few decimals as its y.
TEST(PutGf, AgreesWithPrintfOnIndicesAndReadings)
{
    for (int32_t i = 0; i <= 1 << 24; i += (i < 100000 ? 1 : 251))
        check_float(static_cast<float>(i));
    // Runs of indices that round alike, either sign, across the decades.
    for (const int32_t from : {99000, 999000, 9999000, 16770000})
        for (int32_t i = from; i < from + 3000 && i <= 1 << 24; i++) {
            check_float(static_cast<float>(i));
            check_float(static_cast<float>(i));
            check_float(static_cast<float>(-i));
        }
    for (int32_t i = 0; i < 1700000; i += 17) {
        check_float(static_cast<float>(i * 10 + 5));
        check_float(static_cast<float>(i * 100 + 50) + (i % 2 ? 0.5f : 0.0f));
    }
    uint32_t seed = 11;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < 100000; k++) {
        const double m = static_cast<double>(next() % 2000000) / 1e4 - 100;
        check_float(static_cast<float>(m * std::pow(10.0, static_cast<int>(next() % 30) - 15)));
    }
}

// Both sides of every decade edge, and values whose decimal expansion ends
// in a 5 at each precision (odd multiples of powers of two).
TEST(PutGf, AgreesWithPrintfAtDecadeEdgesAndTies)
{
    for (int e = -45; e <= 38; e++) {
        const auto edge = static_cast<float>(std::pow(10.0L, e));
        float up = edge, down = edge;
        for (int k = 0; k < 8; k++) {
            check_float(up);
            check_float(-down);
            up = std::nextafter(up, lim_inf());
            down = std::nextafter(down, 0.0f);
        }
        // Just below the rounding up to the next decade at 1 .. 8 digits.
        for (int p = 1; p <= 8; p++) {
            const auto near = static_cast<float>(std::pow(10.0L, e) * (1 - 0.5L * std::pow(10.0L, -p)));
            for (float f = std::nextafter(near, 0.0f), k = 0; k < 3; k++, f = std::nextafter(f, lim_inf()))
                check_float(f);
        }
    }
    uint32_t seed = 13;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < 100000; k++) {
        const auto odd = static_cast<int>(next() % (1u << (1 + next() % 24))) | 1;
        check_float(std::ldexp(static_cast<float>(odd), static_cast<int>(next() % 90) - 50));
    }
}

// put_d and put_f, at bdump's widths and at fields narrower than the text.
std::string mine_f(double v, int width)
{
    static char b[1024];
    return {b, numfmt::put_f(b, v, width, 4)};
}

std::string theirs_f(double v, int width)
{
    static char b[1024];
    snprintf(b, sizeof b, "%*.4f", width, v);
    return b;
}

TEST(PutD, AgreesWithPrintf)
{
    for (const int64_t v : {int64_t{0}, int64_t{-1}, int64_t{7}, int64_t{-32768}, int64_t{32767}, int64_t{999999},
                            int64_t{1234567890}, int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
        for (const int w : {0, 3, 10, 20}) {
            char want[64], got[64];
            snprintf(want, sizeof want, "%*ld", w, static_cast<long>(v));
            EXPECT_EQ(std::string(want), std::string(got, numfmt::put_d(got, v, w))) << v;
        }
    }
}

TEST(PutF, AgreesWithPrintf)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {0.0,
                              -0.0,
                              0.00005,
                              -0.00001,
                              -0.00004,
                              99999.99995,
                              99999.99994,
                              0.00004999,
                              1e5,
                              -1e5,
                              1e9,
                              0.00015,
                              -0.00005,
                              0.03125,
                              2.5e-5,
                              1.00005,
                              999999,
                              9999999,
                              123.45675,
                              -1e-300,
                              1e300,
                              inf,
                              -inf,
                              std::nan(""),
                              -std::nan(""),
                              std::numeric_limits<double>::max(),
                              static_cast<double>(std::numeric_limits<float>::max()),
                              std::numeric_limits<double>::denorm_min()};
    for (const double v : special)
        for (const int w : {0, 7, 12, 13, 16, 18})
            EXPECT_EQ(theirs_f(v, w), mine_f(v, w)) << v;
    // Every bit pattern is as likely: singles as bdump widens them, and
    // doubles; then values with few significant bits, where halfway cases
    // of the fourth decimal are exact.
    std::mt19937_64 rng(7);
    for (int k = 0; k < 300000; k++) {
        const uint64_t bits = rng();
        const auto u32 = static_cast<uint32_t>(bits);
        float f;
        memcpy(&f, &u32, sizeof f);
        ASSERT_EQ(theirs_f(f, 18), mine_f(f, 18)) << f;
        double d;
        memcpy(&d, &bits, sizeof d);
        ASSERT_EQ(theirs_f(d, 16), mine_f(d, 16)) << d;
        const double h = static_cast<double>(static_cast<int64_t>(bits % 2000001) - 1000000) / 32768;
        ASSERT_EQ(theirs_f(h, 18), mine_f(h, 18)) << h;
        // Readings of common size, and exact ties of the fourth decimal.
        const double r = static_cast<double>(static_cast<int64_t>(bits % 2000000001) - 1000000000) / 1e4;
        ASSERT_EQ(theirs_f(static_cast<float>(r), 18), mine_f(static_cast<float>(r), 18)) << r;
        ASSERT_EQ(theirs_f(r * 1.00000001, 16), mine_f(r * 1.00000001, 16)) << r;
        const double t = (static_cast<double>(bits % 200000000) + 0.5) / 1e4 / 1024 * 1024;
        ASSERT_EQ(theirs_f(std::ldexp(std::floor(t * 16384), -14), 16),
                  mine_f(std::ldexp(std::floor(t * 16384), -14), 16));
    }
}

}  // namespace
