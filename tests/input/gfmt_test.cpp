// The listing's %g conversion against the C library's printf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "gfmt.h"

namespace {

std::string mine(double v, int width, int precision)
{
    char b[128];
    return {b, put_g(b, v, width, precision)};
}

std::string theirs(double v, int width, int precision)
{
    char b[128];
    snprintf(b, sizeof b, "%*.*g", width, precision, v);
    return b;
}

TEST(Gfmt, AgreesWithPrintf)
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

}  // namespace
