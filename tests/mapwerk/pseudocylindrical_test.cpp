// The sinusoidal map: its forward routine on a table of points whose
// expected positions are the formula written out here, the poles, and
// points without a position.
#include <gtest/gtest.h>

#include <cmath>

#include "mapcase.h"

namespace {

using Pseudocylindrical = MapWindow;

TEST_F(Pseudocylindrical, Sinusoidal)
{
    use(29, -20, 40, -60, 60);
    const Case cases[] = {
        {10, 50, 0, 50},
        {40, 60, 30 * std::cos(60 * D), 60},
        {-20, -30, -30 * std::cos(30 * D), -30},
        {40, 90, 30 * std::cos(90 * D), 90},
    };
    walk(sinuso, cases, 1e-12);
    for (const double lon : {-20.0, 10.0, 40.0, 190.0})
        for (const double lat : {-90.0, 90.0}) {
            double p[2] = {lon, lat};
            sinuso(p);
            EXPECT_NEAR(0, p[0], 1e-5) << lon << " " << lat;
        }
}

TEST_F(Pseudocylindrical, BadPointsGiveAPositionOrNone) { expect_position_or_none({29}); }

}  // namespace
