// Cylindrical, conic and other map projections: each forward routine on a
// table of points whose expected positions are the projection formulas
// written out here, the fatal ends of degenerate cones, points without a
// position, and whole maps fitted into the window through the dispatcher.
#include <gtest/gtest.h>

#include "mwdeath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unistd.h>

#include "mwcore.h"
#include "mwfix.h"


namespace {

constexpr double D = 0.017453293;
constexpr double Q4 = 0.785398164;
constexpr double TWO_PI = 6.283185308;
constexpr double A = 6378388.0;
constexpr double B = 6356911.9462;
constexpr double R = 3437.9768;
const double E = std::sqrt((A * A - B * B) / (A * A));
const double NaN = std::numeric_limits<double>::quiet_NaN();

double sq(double x) { return x * x; }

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
struct Conic : ::testing::Test {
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



TEST_F(Conic, ConicHelpers)
{
    use(24, -10, 30, 35, 65);
    EXPECT_NEAR(1 / std::tan(Q4), eccsin(0), 1e-15);  // 1 but for the rounded pi/4
    EXPECT_NEAR(std::pow((1 + E * std::sin(40 * D)) / (1 - E * std::sin(40 * D)), E / 2) / std::tan(20 * D + Q4),
                eccsin(40), 1e-14);
    EXPECT_NEAR(0, eccsin(90), 1e-15);   // the pole of the aspect
    EXPECT_TRUE(std::isinf(eccsin(-90)));  // the opposite pole
    EXPECT_NEAR(1 + 2 * 0.25 / 3 + 3 * 0.0625 / 5 + 4 * 0.015625 / 7, series(0.5), 1e-15);
    EXPECT_EQ(1.0, series(0));
    EXPECT_NEAR(R * R, radcur(0), 1e-6);
    EXPECT_NEAR(R * R * sq(std::cos(60 * D)) / (1 - E * E * sq(std::sin(60 * D))), radcur(60 * D), 1e-6);
}

TEST_F(Conic, Mercator)
{
    use(14, -20, 40, -60, 60);  // central meridian 10
    auto y = [](double lat) {
        const double u = std::fabs(lat) * D;
        const double v = std::log(std::tan(u / 2 + Q4)) + E / 2 * std::log((1 - E * std::sin(u)) / (1 + E * std::sin(u)));
        return lat < 0 ? -v : v;
    };
    const Case cases[] = {
        {10, 0, 0, y(0)},  // 0 but for the rounded pi/4
        {40, 30, 30 * D, y(30)},
        {-20, -45, -30 * D, y(-45)},
        {10, 90, 0, y(89.9)},  // clamped
        {10, 135, 0, y(89.9)},
        {-20, -90, -30 * D, y(-89.9)},
        {-20, -400, -30 * D, y(-89.9)},
    };
    walk(mercat, cases, 1e-12);
}

TEST_F(Conic, Miller)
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

TEST_F(Conic, TransverseMercator)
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
        {90, 0, NaN, NaN},  // B = 1
        {-90, 0, NaN, NaN},  // B = -1
    };
    walk(transv, cases, 1e-12);

    float px, py;
    fwd(90, 0, px, py);
    EXPECT_TRUE(std::isnan(px) && std::isnan(py));
}

TEST_F(Conic, Sinusoidal)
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

// The zone series before the sign and the offset: (easting, northing).
struct EN {
    double e, n;
};

double meridian_arc(double u)
{
    const double n = (A - B) / (A + B);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    return A * (1 - n + 1.25 * (n2 - n3) + 1.265625 * (n4 - n5)) * u -
           1.5 * A * (n - n2 + 0.875 * (n3 - n4) + 0.859375 * n5) * std::sin(2 * u) +
           0.9375 * A * (n2 - n3 + 0.75 * (n4 - n5)) * std::sin(4 * u) -
           0.72916666667 * A * (n3 - n4 + 0.6875 * n5) * std::sin(6 * u) +
           0.615234375 * A * (n4 - n5) * std::sin(8 * u);
}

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

TEST_F(Conic, UtmAroundZoneMeridian)
{
    use(17, -126, -118, 30, 50);  // central meridian -122: zone meridian -123
    const EN off = zone(-123, 0, -122);
    const Case cases[] = {
        {-123, 40, -off.e, zone(-123, -123, 40).n - off.n},  // on the zone meridian
        {-123, 0, -off.e, -off.n},  // sign(0) is +1 on both axes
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

TEST_F(Conic, UtmZoneMeridians)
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

TEST_F(Conic, Polyconic)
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
    EXPECT_MAPWERK_ERROR(use(25, -10, 30, -20, 20),
                         "Mapwerk error in iptole: No finite cone for central latitude 0");
    param(2, 40);
    param(3, 40);
    EXPECT_MAPWERK_ERROR(use(24, -10, 30, 30, 60),
                         "Mapwerk error in ilambe: No finite cone for standard parallels 40 and 40, central latitude 45");
    EXPECT_MAPWERK_ERROR(use(26, -10, 30, 30, 60), "Mapwerk error in ikavra: No finite cone for standard parallels 40");
    EXPECT_MAPWERK_ERROR(use(27, -10, 30, 30, 60), "Mapwerk error in ialber: No finite cone for standard parallels 40");
    param(2, -40);  // mirrored about the equator
    EXPECT_MAPWERK_ERROR(use(24, -10, 30, 30, 60), "Mapwerk error in ilambe: No finite cone");
    EXPECT_MAPWERK_ERROR(use(26, -10, 30, 30, 60), "Mapwerk error in ikavra: No finite cone");
    EXPECT_MAPWERK_ERROR(use(27, -10, 30, 30, 60), "Mapwerk error in ialber: No finite cone");
    unset_all();
    param(0, std::numeric_limits<float>::infinity());
    EXPECT_MAPWERK_ERROR(use(14, -10, 30, 30, 60), "Mapwerk error in imerca: Map centre inf 45 is not finite");
    EXPECT_MAPWERK_ERROR(use(17, -10, 30, 30, 60), "Mapwerk error in iutm: Map centre inf 45 is not finite");
}

// Whatever the point, a forward routine leaves a finite position or none.
TEST_F(Conic, BadPointsGiveAPositionOrNone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[] = {NaN, inf, -inf, 1e300, -1e300, 3e38, 999999, 720, -540, 180, -180, 90, -90, 0};
    for (const int32_t t : {14, 15, 16, 17, 24, 25, 26, 27, 28, 29}) {
        use(t, -10, 30, 30, 60);
        for (const double lon : bad)
            for (const double lat : bad) {
                double p[2] = {lon, lat};
                tr[t].forward(p);
                EXPECT_TRUE((std::isfinite(p[0]) && std::isfinite(p[1])) || (std::isnan(p[0]) && std::isnan(p[1])))
                    << tr[t].name << " " << lon << " " << lat << " -> " << p[0] << " " << p[1];
            }
    }
}

TEST_F(Conic, MercatorMapFitsTheWindow)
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
        {-30, -60, 150 - k * 30 * D, 0},
        {30, 60, 150 + k * 30 * D, 200},
        {0, 0, 150, 100},
        {15, -60, 150 + k * 15 * D, 0},
        {-30, 0, 150 - k * 30 * D, 100},
    };
    for (const auto& c : cases) {
        float x, y;
        fwd(c.lon, c.lat, x, y);
        EXPECT_NEAR(c.x, x, 1e-3) << c.lon << " " << c.lat;
        EXPECT_NEAR(c.y, y, 1e-3) << c.lon << " " << c.lat;
    }
}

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
