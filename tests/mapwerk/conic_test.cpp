// Conic maps: the Lambert conformal conic, Ptolemy, Kavraisky and Albers,
// each forward routine on a table of points whose expected positions are
// the projection formulas written out here, the helpers of the cones, the
// fatal ends of degenerate cones, points without a position, and a whole
// map fitted into the window through the dispatcher.
#include <gtest/gtest.h>

#include "mwdeath.h"

#include <algorithm>
#include <cmath>

#include "mapcase.h"

namespace {

using Conic = MapWindow;

TEST_F(Conic, ConicHelpers)
{
    use(24, -10, 30, 35, 65);
    EXPECT_NEAR(1 / std::tan(Q4), eccsin(0), 1e-15);  // 1 but for the rounded pi/4
    EXPECT_NEAR(std::pow((1 + E * std::sin(40 * D)) / (1 - E * std::sin(40 * D)), E / 2) / std::tan(20 * D + Q4),
                eccsin(40), 1e-14);
    EXPECT_NEAR(0, eccsin(90), 1e-15);     // the pole of the aspect
    EXPECT_TRUE(std::isinf(eccsin(-90)));  // the opposite pole
    EXPECT_NEAR(1 + 2 * 0.25 / 3 + 3 * 0.0625 / 5 + 4 * 0.015625 / 7, series(0.5), 1e-15);
    EXPECT_EQ(1.0, series(0));
    EXPECT_NEAR(R * R, radcur(0), 1e-6);
    EXPECT_NEAR(R * R * sq(std::cos(60 * D)) / (1 - E * E * sq(std::sin(60 * D))), radcur(60 * D), 1e-6);
}

// Lambert cone of the data space -10..30 x 35..65: parallels 40 and 60,
// central point (10, 50).
struct LambertCone {
    double n, F, rho0;
    static double t(double lat)
    {
        const double phi = lat * D, es = E * std::sin(phi);
        return std::pow((1 + es) / (1 - es), E / 2) / std::tan(phi / 2 + Q4);
    }
    LambertCone()
    {
        const double p1 = 40 * D, p2 = 60 * D;
        const double N1 = R / std::sqrt(1 - sq(E * std::sin(p1))), N2 = R / std::sqrt(1 - sq(E * std::sin(p2)));
        n = std::fabs((std::log(std::cos(p1)) - std::log(std::cos(p2)) + std::log(N1) - std::log(N2)) /
                      (std::log(t(40)) - std::log(t(60))));
        F = (N1 * std::cos(p1) / (std::pow(t(40), n) * n) + N2 * std::cos(p2) / (std::pow(t(60), n) * n)) / 2;
        rho0 = std::pow(t(50), n) * F;
    }
    double rho(double lat) const { return std::pow(t(lat), n) * F; }
};

TEST_F(Conic, Lambert)
{
    use(24, -10, 30, 35, 65);
    const LambertCone k;
    const double r40 = k.rho(40), d20 = 20 * D;
    // 200 degrees east: delta = 200 degrees - 2 pi, on the west side.
    const double d200 = 200 * D - TWO_PI;
    const Case cases[] = {
        {10, 50, 0, 0},
        {10, 65, 0, k.rho0 - k.rho(65)},
        {30, 40, r40 * std::sin(k.n * d20), k.rho0 - r40 * std::cos(k.n * d20)},
        {-10, 40, -r40 * std::sin(k.n * d20), k.rho0 - r40 * std::cos(k.n * d20)},
        {210, 40, r40 * std::sin(k.n * d200), k.rho0 - r40 * std::cos(k.n * d200)},
        {-150, 40, -r40 * std::sin(k.n * 160 * D), k.rho0 - r40 * std::cos(k.n * 160 * D)},
        {10, 90, 0, k.rho0},  // the apex
        {10, -90, NaN, NaN},  // the opposite pole is at infinity
    };
    walk(lamber, cases, 1e-6);
    double p[2] = {210, 40};
    lamber(p);
    EXPECT_LT(p[0], 0);
}

TEST_F(Conic, LambertSouthPolarAspect)
{
    param(6, 1);
    use(24, -10, 30, 35, 65);
    EXPECT_EQ(-1.0, mc.spole);
    // Seen from the south pole: points east of the centre get negative x.
    auto t = [](double lat) {
        const double phi = lat * D, es = E * std::sin(phi);
        return std::pow((1 + es) / (1 - es), E / 2) / std::tan(-phi / 2 + Q4);
    };
    const double p1 = 40 * D, p2 = 60 * D;
    const double N1 = R / std::sqrt(1 - sq(E * std::sin(p1))), N2 = R / std::sqrt(1 - sq(E * std::sin(p2)));
    const double n = std::fabs((std::log(std::cos(p1)) - std::log(std::cos(p2)) + std::log(N1) - std::log(N2)) /
                               (std::log(t(40)) - std::log(t(60))));
    const double F = (N1 * std::cos(p1) / (std::pow(t(40), n) * n) + N2 * std::cos(p2) / (std::pow(t(60), n) * n)) / 2;
    const double rho0 = std::pow(t(50), n) * F, r = std::pow(t(40), n) * F;
    const Case cases[] = {
        {30, 40, -r * std::sin(n * 20 * D), rho0 - r * std::cos(n * 20 * D)},
        {-10, 40, r * std::sin(n * 20 * D), rho0 - r * std::cos(n * 20 * D)},
    };
    walk(lamber, cases, 1e-6);
}

TEST_F(Conic, Ptolemy)
{
    use(25, -10, 30, 30, 60);  // central point (10, 45)
    // n = sin 45 degrees and rho0 = R (the rounded factor leaves 1.5e-4 off).
    const double n = std::sin(45 * D);
    const Case cases[] = {
        {10, 45, 0, 0},
        {10, 60, 0, 15 * D * R},
        {10, 0, 0, -45 * D * R},
        {30, 45, R * std::sin(n * 20 * D), R - R * std::cos(n * 20 * D)},
        {-10, 30, -(R + 15 * D * R) * std::sin(n * 20 * D), R - (R + 15 * D * R) * std::cos(n * 20 * D)},
        {210, 45, R * std::sin(n * 200 * D), R - R * std::cos(n * 200 * D)},
    };
    walk(ptolem, cases, 1e-3);
}

TEST_F(Conic, Kavraisky)
{
    use(26, -10, 30, 30, 60);  // parallels 35 and 55, central point (10, 45)
    const double p1 = 35 * D, p2 = 55 * D;
    const double n = (std::cos(p1) - std::cos(p2)) / (p2 - p1);
    const double rhoe = R / 2 * (std::cos(p1) / n + p1 + std::cos(p2) / n + p2);
    const double rho0 = rhoe - R * 45 * D, r50 = rhoe - R * 50 * D;
    const Case cases[] = {
        {10, 45, 0, 0},
        {10, 35, 0, -10 * D * R},
        {30, 50, r50 * std::sin(n * 20 * D), rho0 - r50 * std::cos(n * 20 * D)},
        {-10, 50, -r50 * std::sin(n * 20 * D), rho0 - r50 * std::cos(n * 20 * D)},
    };
    walk(ptolem, cases, 1e-9);
}

// Albers cone of the parallels p1, p2 and the central latitude p0 (degrees).
struct AlbersCone {
    double Q, q1, S, n, G, rho0;
    static double ser(double x) { return 1 + 2 * x * x / 3 + 3 * std::pow(x, 4) / 5 + 4 * std::pow(x, 6) / 7; }
    static double rc(double u) { return R * R * sq(std::cos(u)) / (1 - E * E * sq(std::sin(u))); }
    AlbersCone(double p1, double p2, double p0)
    {
        const double u1 = std::fabs(p1) * D, u2 = std::fabs(p2) * D;
        Q = ser(E);
        q1 = ser(E * std::sin(u1)) * std::sin(u1) / Q;
        const double q2 = ser(E * std::sin(u2)) * std::sin(u2) / Q;
        S = R * R * (1 - E * E) * (0.5 / (1 - E * E) + 0.25 * std::log((1 + E) / (1 - E)) / E);
        n = (rc(u1) - rc(u2)) * 0.5 / ((q2 - q1) * S);
        G = rc(u1) / (n * n);
        const double s0 = std::sin(std::fabs(p0) * D);
        rho0 = std::sqrt(2 * S * (q1 - s0 * ser(E * s0) / Q) / n + G);
    }
    // Radius for the signed sine of the latitude.
    double rho(double s) const { return std::sqrt(2 * S * (q1 - ser(E * s) * s / Q) / n + G); }
};

TEST_F(Conic, Albers)
{
    use(27, -10, 30, 30, 60);  // parallels 35 and 55, central point (10, 45)
    const AlbersCone k(35, 55, 45);
    const double r50 = k.rho(std::sin(50 * D)), t20 = 20 * D * k.n;
    // 200 degrees east stays on the east side, at 2 pi - 200 degrees.
    const double t200 = (TWO_PI - 200 * D) * k.n;
    const Case cases[] = {
        {10, 45, 0, 0},
        {30, 50, r50 * std::sin(t20), k.rho0 - r50 * std::cos(t20)},
        {-10, 50, -r50 * std::sin(t20), k.rho0 - r50 * std::cos(t20)},
        {210, 50, r50 * std::sin(t200), k.rho0 - r50 * std::cos(t200)},
        {10, -20, 0, k.rho0 - k.rho(-std::sin(20 * D))},  // south of the equator
    };
    walk(albers, cases, 1e-6);
    double p[2] = {210, 50};
    albers(p);
    EXPECT_GT(p[0], 0);
}

TEST_F(Conic, AlbersSouthernParallels)
{
    use(27, -10, 30, -60, -30);  // parallels -55 and -35, central latitude -45
    const AlbersCone k(-55, -35, -45);
    const double r = k.rho(std::sin(50 * D)), t20 = 20 * D * k.n;
    // The cone of the mirrored parallels 35 and 55, turned back over the
    // equator: east of the centre to the right, south of it below.
    const Case cases[] = {
        {30, -50, r * std::sin(t20), -(k.rho0 - r * std::cos(t20))},
        {-10, -50, -r * std::sin(t20), -(k.rho0 - r * std::cos(t20))},
        {10, 20, 0, -(k.rho0 - k.rho(-std::sin(20 * D)))},
    };
    walk(albers, cases, 1e-6);
}

TEST_F(Conic, DegenerateConesAreFatal)
{
    EXPECT_MAPWERK_ERROR(use(25, -10, 30, -20, 20), "Mapwerk error in iptole: No finite cone for central latitude 0");
    param(2, 40);
    param(3, 40);
    EXPECT_MAPWERK_ERROR(
        use(24, -10, 30, 30, 60),
        "Mapwerk error in ilambe: No finite cone for standard parallels 40 and 40, central latitude 45");
    EXPECT_MAPWERK_ERROR(use(26, -10, 30, 30, 60), "Mapwerk error in ikavra: No finite cone for standard parallels 40");
    EXPECT_MAPWERK_ERROR(use(27, -10, 30, 30, 60), "Mapwerk error in ialber: No finite cone for standard parallels 40");
    param(2, -40);  // mirrored about the equator
    EXPECT_MAPWERK_ERROR(use(24, -10, 30, 30, 60), "Mapwerk error in ilambe: No finite cone");
    EXPECT_MAPWERK_ERROR(use(26, -10, 30, 30, 60), "Mapwerk error in ikavra: No finite cone");
    EXPECT_MAPWERK_ERROR(use(27, -10, 30, 30, 60), "Mapwerk error in ialber: No finite cone");
}

TEST_F(Conic, BadPointsGiveAPositionOrNone) { expect_position_or_none({24, 25, 26, 27}); }

TEST_F(Conic, LambertMapFitsTheWindow)
{
    use(24, -10, 30, 35, 65);
    // The sampled frame: corners, edge midpoints, the central meridian at
    // both latitude edges. It must fill one window axis and be centred in
    // the other.
    const float pts[][2] = {{-10, 35}, {-10, 65}, {30, 35}, {30, 65}, {-10, 50},
                            {10, 65},  {30, 50},  {10, 35}, {10, 35}, {10, 65}};
    float xlo = 1e9f, xhi = -1e9f, ylo = 1e9f, yhi = -1e9f;
    for (const auto& p : pts) {
        float x, y;
        fwd(p[0], p[1], x, y);
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    }
    EXPECT_NEAR(150, (xlo + xhi) / 2, 1e-3);
    EXPECT_NEAR(100, (ylo + yhi) / 2, 1e-3);
    EXPECT_TRUE(std::fabs(xhi - xlo - 300) < 1e-3 || std::fabs(yhi - ylo - 200) < 1e-3)
        << xlo << " " << xhi << " " << ylo << " " << yhi;
    EXPECT_LE(xhi - xlo, 300 + 1e-3);
    EXPECT_LE(yhi - ylo, 200 + 1e-3);
    // The data space is symmetric about the central meridian.
    float x, y;
    fwd(10, 50, x, y);
    EXPECT_NEAR(150, x, 1e-3);
    // North is up.
    float x2, y2;
    fwd(10, 60, x2, y2);
    EXPECT_GT(y2, y);
}

}  // namespace
