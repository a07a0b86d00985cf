// Cylindrical maps: Mercator, Miller, the transverse Mercator and utm, each
// forward routine on a table of points whose expected positions are the
// projection formulas written out here, the fatal end of a centre that is
// not finite, points without a position, and a whole map fitted into the
// window through the dispatcher.
#include <gtest/gtest.h>

#include "mwdeath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mapcase.h"

namespace {

using Cylindrical = MapWindow;

TEST_F(Cylindrical, Mercator)
{
    use(14, -20, 40, -60, 60);  // central meridian 10
    auto y = [](double lat) {
        const double u = std::fabs(lat) * D;
        const double v = std::log(std::tan(u / 2 + Q4)) +
                         E / 2 * std::log((1 - E * std::sin(u)) / (1 + E * std::sin(u)));
        return lat < 0 ? -v : v;
    };
    const Case cases[] = {
        {10, 0, 0, y(0)},                                                              // 0 but for the rounded pi/4
        {40, 30, 30 * D, y(30)}, {-20, -45, -30 * D, y(-45)},   {10, 90, 0, y(89.9)},  // clamped
        {10, 135, 0, y(89.9)},   {-20, -90, -30 * D, y(-89.9)}, {-20, -400, -30 * D, y(-89.9)},
    };
    walk(mercat, cases, 1e-12);
}

TEST_F(Cylindrical, Miller)
{
    use(15, -20, 40, -60, 60);
    const double y45 = 1.25 * std::log(std::tan(0.4 * 45 * D + Q4));
    const Case cases[] = {
        {10, 0, 0, 1.25 * std::log(std::tan(Q4))},  // 0 but for the rounded pi/4
        {40, 45, 30 * D, y45},
        {40, -45, 30 * D, -y45},
        {-20, 90, -30 * D, 1.25 * std::log(std::tan(0.4 * 90 * D + Q4))},
    };
    walk(miller, cases, 1e-12);
}

TEST_F(Cylindrical, TransverseMercator)
{
    use(16, -60, 60, -60, 60);  // central meridian 0
    auto x = [](double lon, double lat) {
        const double b = std::cos(lat * D) * std::sin(lon * D);
        return 0.5 * std::log((b + 1) / (1 - b));
    };
    auto y = [](double lon, double lat) { return std::atan2(std::tan(lat * D), std::cos(std::fabs(lon * D))); };
    const Case cases[] = {
        {0, 30, 0, 30 * D},  // the central meridian keeps its latitude
        {45, 20, x(45, 20), y(45, 20)},
        {-45, 20, -x(45, 20), y(45, 20)},
        {120, 10, x(120, 10), y(120, 10)},  // beyond 90 degrees, above pi/2
        {-30, -50, x(-30, -50), y(-30, -50)},
        {0, 90, 0, 90 * D},  // the poles stay on their own side
        {0, -90, 0, -90 * D},
        {90, 0, NaN, NaN},   // B = 1
        {-90, 0, NaN, NaN},  // B = -1
    };
    walk(transv, cases, 1e-12);

    float px, py;
    fwd(90, 0, px, py);
    EXPECT_TRUE(std::isnan(px) && std::isnan(py));
}

// The zone series before the sign and the offset: (easting, northing).
struct EN {
    double e, n;
};

EN zone_series(double lz, double lon, double lat)
{
    const double k0 = 0.9996;
    const double ep2 = (A * A - B * B) / (B * B);
    const double L = std::fabs(lz - lon) * D, u = std::fabs(lat) * D;
    const double s = std::sin(u), g = std::cos(u), t2 = sq(std::tan(u));
    const double nu = A / std::sqrt(1 - E * E * s * s);
    const double east = nu * g * L + nu / 6 * std::pow(g, 3) * (1 - t2 + ep2 * g * g) * std::pow(L, 3) +
                        std::pow(L, 5) * 0.0083333333 * nu * std::pow(g, 5) *
                            (5 - 18 * t2 + t2 * t2 + 14 * ep2 * g * g - 58 * ep2 * s * s);
    const double north = nu / 2 * s * g * L * L + meridian_arc(u) +
                         nu * s * std::pow(g, 3) * (5 - t2 + 9 * ep2 * g * g + 4 * ep2 * ep2 * std::pow(g, 4)) / 24 *
                             std::pow(L, 4) +
                         std::pow(L, 6) * 0.0013888889 * nu * s * std::pow(g, 5) *
                             (61 - 58 * t2 + t2 * t2 + 270 * ep2 * g * g - 330 * ep2 * s * s);
    return {k0 * east, k0 * north};
}

// Signed zone coordinates before the offset.
EN zone(double lz, double lon, double lat)
{
    const EN v = zone_series(lz, lon, lat);
    return {lon < lz ? -v.e : v.e, lat < 0 ? -v.n : v.n};
}

TEST_F(Cylindrical, UtmAroundZoneMeridian)
{
    use(17, -126, -118, 30, 50);  // central meridian -122: zone meridian -123
    const EN off = zone(-123, 0, -122);
    const Case cases[] = {
        {-123, 40, -off.e, zone(-123, -123, 40).n - off.n},  // on the zone meridian
        {-123, 0, -off.e, -off.n},                           // sign(0) is +1 on both axes
        {-120, 0, zone(-123, -120, 0).e - off.e, -off.n},
        {-120, 45, zone(-123, -120, 45).e - off.e, zone(-123, -120, 45).n - off.n},
        {-126, -35, zone(-123, -126, -35).e - off.e, zone(-123, -126, -35).n - off.n},
    };
    walk(utm, cases, 1e-6);

    // 3 degrees east on the equator: the series by hand, with nu = a.
    const double ep2 = (A * A - B * B) / (B * B), L = 3 * D;
    double p[2] = {-120, 0};
    utm(p);
    EXPECT_NEAR(0.9996 * A * (L + L * L * L / 6 * (1 + ep2) + std::pow(L, 5) * 0.0083333333 * (5 + 14 * ep2)),
                p[0] + off.e, 1e-6);
}

TEST_F(Cylindrical, UtmZoneMeridians)
{
    const struct {
        float lon0;
        double lz;
    } cases[] = {{-122, -123}, {-2, -3}, {-5.9f, -3}, {0, 3}, {5, 3}, {6, 9}, {-6, -9}, {179, 177}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon0);
        param(0, c.lon0);
        use(17, -10, 10, 30, 50);
        const EN off = zone(c.lz, 0, c.lon0);
        double p[2] = {c.lz, 40};
        utm(p);
        EXPECT_NEAR(-off.e, p[0], 1e-6);
        double q[2] = {c.lz - 2, 40};
        utm(q);
        EXPECT_NEAR(zone(c.lz, c.lz - 2, 40).e - off.e, q[0], 1e-6);
    }
}

TEST_F(Cylindrical, NonFiniteCentreIsFatal)
{
    param(0, std::numeric_limits<float>::infinity());
    EXPECT_MAPWERK_ERROR(use(14, -10, 30, 30, 60), "Mapwerk error in imerca: Map centre inf 45 is not finite");
    EXPECT_MAPWERK_ERROR(use(17, -10, 30, 30, 60), "Mapwerk error in iutm: Map centre inf 45 is not finite");
}

TEST_F(Cylindrical, BadPointsGiveAPositionOrNone) { expect_position_or_none({14, 15, 16, 17}); }

TEST_F(Cylindrical, MercatorMapFitsTheWindow)
{
    use(14, -30, 30, -60, 60);
    const double u = 60 * D;
    const double y60 = std::log(std::tan(u / 2 + Q4)) + E / 2 * std::log((1 - E * std::sin(u)) / (1 + E * std::sin(u)));
    // Taller than wide: the height fills 200 mm, the width is centred.
    const double k = std::min(300 / (60 * D), 200 / (2 * y60));
    ASSERT_EQ(k, 200 / (2 * y60));
    const struct {
        float lon, lat;
        double x, y;
    } cases[] = {
        {-30, -60, 150 - k * 30 * D, 0}, {30, 60, 150 + k * 30 * D, 200}, {0, 0, 150, 100},
        {15, -60, 150 + k * 15 * D, 0},  {-30, 0, 150 - k * 30 * D, 100},
    };
    for (const auto& c : cases) {
        float x, y;
        fwd(c.lon, c.lat, x, y);
        EXPECT_NEAR(c.x, x, 1e-3) << c.lon << " " << c.lat;
        EXPECT_NEAR(c.y, y, 1e-3) << c.lon << " " << c.lat;
    }
}

}  // namespace
