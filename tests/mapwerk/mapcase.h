// Shared steps of the tests of the cylindrical, conic, polyconic and
// sinusoidal maps: the constants of the formulas the tests write out, a
// table of points walked through a forward routine, the window fixture,
// the meridian arc of the ellipsoid of 1924, and the check that bad points
// get a position or none.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "mwfix.h"

// The package's rounded degree factor, quarter and full turn; the ellipsoid
// of 1924 and the earth radius parameter.
inline constexpr double D = 0.017453293;
inline constexpr double Q4 = 0.785398164;
inline constexpr double TWO_PI = 6.283185308;
inline constexpr double A = 6378388.0;
inline constexpr double B = 6356911.9462;
inline constexpr double R = 3437.9768;
inline const double E = std::sqrt((A * A - B * B) / (A * A));
inline const double NaN = std::numeric_limits<double>::quiet_NaN();

// A point and where it must land in the projection's plane; NaN marks a
// point without a position (both coordinates NaN).
struct Case {
    double lon, lat, x, y;
};

template <size_t N>
void walk(mw_fwd_fn f, const Case (&cases)[N], double tol)
{
    for (const Case& c : cases) {
        double p[2] = {c.lon, c.lat};
        f(p);
        SCOPED_TRACE(testing::Message() << "point " << c.lon << " " << c.lat);
        if (std::isnan(c.x)) {
            EXPECT_TRUE(std::isnan(p[0]) && std::isnan(p[1])) << p[0] << " " << p[1];
            continue;
        }
        EXPECT_NEAR(c.x, p[0], tol);
        EXPECT_NEAR(c.y, p[1], tol);
    }
}

// A 300 mm x 200 mm window from (0, 0); every map parameter unset.
struct MapWindow : ::testing::Test {
    void SetUp() override
    {
        mw_record();
        setplot(0, 300, 0, 200);
        unset_all();
    }
    void TearDown() override { unset_all(); }
    static void unset_all()
    {
        for (int i = 0; i < 9; i++) {
            trans[i] = plot_glob->usym;
            settrans[i] = 0;
        }
    }
    static void param(int slot, float v)
    {
        trans[slot] = v;
        settrans[slot] = 1;
    }
    static void use(int32_t t, float xa, float xz, float ya, float yz) { mw_use(t, xa, xz, ya, yz); }
    static void fwd(float x, float y, float& px, float& py) { mw_forward_pt(x, y, px, py); }
};

// Length of the meridian arc of the ellipsoid of 1924 from the equator to
// latitude u (radians).
inline double meridian_arc(double u)
{
    const double n = (A - B) / (A + B);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    return A * (1 - n + 1.25 * (n2 - n3) + 1.265625 * (n4 - n5)) * u -
           1.5 * A * (n - n2 + 0.875 * (n3 - n4) + 0.859375 * n5) * std::sin(2 * u) +
           0.9375 * A * (n2 - n3 + 0.75 * (n4 - n5)) * std::sin(4 * u) -
           0.72916666667 * A * (n3 - n4 + 0.6875 * n5) * std::sin(6 * u) +
           0.615234375 * A * (n4 - n5) * std::sin(8 * u);
}

// Whatever the point, the forward routine of each transformation t leaves a
// finite position or none.
inline void expect_position_or_none(std::initializer_list<int32_t> transformations)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[] = {NaN, inf, -inf, 1e300, -1e300, 3e38, 999999, 720, -540, 180, -180, 90, -90, 0};
    for (const int32_t t : transformations) {
        mw_use(t, -10, 30, 30, 60);
        for (const double lon : bad)
            for (const double lat : bad) {
                double p[2] = {lon, lat};
                tr[t].forward(p);
                EXPECT_TRUE((std::isfinite(p[0]) && std::isfinite(p[1])) || (std::isnan(p[0]) && std::isnan(p[1])))
                    << tr[t].name << " " << lon << " " << lat << " -> " << p[0] << " " << p[1];
            }
    }
}
