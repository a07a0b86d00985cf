// bdump's value conversions against the C library's printf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "fixfmt.h"

namespace {

// Lets fixfmt's text be compared with printf's: put_f fills b and returns the length, which bounds
// the string, so no terminator is needed. Four decimals match the "%*.4f" in theirs_f.
std::string mine_f(double v, int width)
{
    // The longest case, the lowest double, takes a sign, 309 digits, a point and four decimals:
    // 315 characters, well inside the buffer.
    static char b[1024];
    return {b, fixfmt::put_f(b, v, width, 4)};
}

std::string theirs_f(double v, int width)
{
    static char b[1024];
    snprintf(b, sizeof b, "%*.4f", width, v);
    return b;
}

TEST(Fixfmt, IntegersAgreeWithPrintf)
{
    for (const int64_t v : {int64_t{0}, int64_t{-1}, int64_t{7}, int64_t{-32768}, int64_t{32767}, int64_t{999999},
                            int64_t{1234567890}, int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
        char want[64], got[64];
        snprintf(want, sizeof want, "%10ld", static_cast<long>(v));
        EXPECT_EQ(std::string(want), std::string(got, fixfmt::put_d(got, v, 10))) << v;
    }
}

TEST(Fixfmt, RealsAgreeWithPrintf)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 0.03125 lies exactly between 0.0312 and 0.0313, while 0.00005 has no exact binary form and
    // rounds by what is really stored. -0.00001 must keep its sign as -0.0000, and 1e300 overflows
    // every width.
    const double special[] = {0.0,     -0.0,       0.00005,   -0.00001, -0.00004, 99999.99995, 99999.99994,
                              0.00004999, 1e5, -1e5, 1e9,   0.00015,  -0.00005, 0.03125, 2.5e-5, 1.00005,
                              999999,  9999999,    123.45675, -1e-300,  1e300,    inf,     -inf,   std::nan(""),
                              -std::nan(""), std::numeric_limits<double>::max(),
                              static_cast<double>(std::numeric_limits<float>::max()),
                              std::numeric_limits<double>::denorm_min()};
    for (const double v : special)
        for (const int w : {12, 13, 16, 18})
            EXPECT_EQ(theirs_f(v, w), mine_f(v, w)) << v;
    // Every bit pattern is as likely: singles as bdump widens them, and
    // doubles; then values with few significant bits, where halfway cases
    // of the fourth decimal are exact.
    std::mt19937_64 rng(7);
    // The fixed seed repeats the same values on each run, and ASSERT stops at the first mismatch
    // instead of reporting thousands.
    for (int k = 0; k < 300000; k++) {
        const uint64_t bits = rng();
        const auto u32 = static_cast<uint32_t>(bits);
        float f;
        memcpy(&f, &u32, sizeof f);
        ASSERT_EQ(theirs_f(f, 18), mine_f(f, 18)) << f;
        double d;
        memcpy(&d, &bits, sizeof d);
        ASSERT_EQ(theirs_f(d, 16), mine_f(d, 16)) << d;
        // Multiples of 1/32768 between about -30.5 and 30.5; odd multiples of 1/32 among them are
        // the exact ties.
        const double h = static_cast<double>(static_cast<int64_t>(bits % 2000001) - 1000000) / 32768;
        ASSERT_EQ(theirs_f(h, 18), mine_f(h, 18)) << h;
        // Readings of common size, and exact ties of the fourth decimal.
        const double r = static_cast<double>(static_cast<int64_t>(bits % 2000000001) - 1000000000) / 1e4;
        ASSERT_EQ(theirs_f(static_cast<float>(r), 18), mine_f(static_cast<float>(r), 18)) << r;
        ASSERT_EQ(theirs_f(r * 1.00000001, 16), mine_f(r * 1.00000001, 16)) << r;
        const double t = (static_cast<double>(bits % 200000000) + 0.5) / 1e4 / 1024 * 1024;
        // Flooring to a multiple of 2^-14 leaves a value that a double holds exactly, so ties stay
        // ties.
        ASSERT_EQ(theirs_f(std::ldexp(std::floor(t * 16384), -14), 16),
                  mine_f(std::ldexp(std::floor(t * 16384), -14), 16));
    }
}

}  // namespace
