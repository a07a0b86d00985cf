// The polyconic map: its forward routine on a table of points whose
// expected positions are the formulas written out here, and points without
// a position.
#include <gtest/gtest.h>

#include <cmath>

#include "mapcase.h"

namespace {

// Easting and northing, metres.
struct EN {
    double e, n;
};

using Polyconic = MapWindow;

TEST_F(Polyconic, PointsAboutTheZoneMeridian)
{
    use(28, -126, -118, 30, 50);  // zone meridian -123
    // Signed (X, Y) in metres before the offset.
    auto raw = [](double lon, double lat) {
        const double L = std::fabs(-123 - lon) * D, u = std::fabs(lat) * D;
        double X = L * A, Y = 0;
        if (u != 0) {
            const double nu = A / std::sqrt(1 - E * E * sq(std::sin(u)));
            const double e = L * std::sin(u), k = nu * std::cos(u) / std::sin(u);
            Y = 2 * k * sq(std::sin(e / 2)) + meridian_arc(u);
            X = k * std::sin(e);
        }
        return EN{lon > -123 ? X : -X, lat < 0 ? -Y : Y};
    };
    // The offset is the routine's own result for (0, -122), in units of 100 km.
    const EN o = raw(0, -122);
    const EN off = {o.e / 100000, o.n / 100000};
    auto at = [&](double lon, double lat) {
        const EN r = raw(lon, lat);
        return Case{lon, lat, (r.e - off.e) / 100000, (r.n - off.n) / 100000};
    };
    const Case cases[] = {
        at(-123, 40), at(-123, 0), at(-120, 0), at(-120, 45), at(-126, -35), at(-118, 90),
    };
    walk(polyco, cases, 1e-9);

    // Along the equator the distance from the zone meridian, in 100 km.
    double p[2] = {-120, 0}, q[2] = {-123, 0};
    polyco(p);
    polyco(q);
    EXPECT_NEAR(3 * D * A / 100000, p[0] - q[0], 1e-9);
}

TEST_F(Polyconic, BadPointsGiveAPositionOrNone) { expect_position_or_none({28}); }

}  // namespace
