#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "mwcore.h"
#include "mwfix.h"

namespace {

constexpr double rad = std::numbers::pi / 180;
constexpr double er0 = 3437.9768;  // default earth radius parameter
// Eccentricity of the default ellipsoid (semi-axes 6378388 and 6356911.9462 m).
const double e1924 = std::sqrt(1 - (6356911.9462 / 6378388.0) * (6356911.9462 / 6378388.0));

struct XY {
    double x, y;
};

// Expected values: the textbook azimuthal form with the projection's scale
// factor k(c), c the angular distance from the centre:
//   x = k cos(lat) sin(dlon),  y = k (cos(lat0) sin(lat) - sin(lat0) cos(lat) cos(dlon)).
template <class K>
XY azim(double lon0, double lat0, double lon, double lat, K k)
{
    const double dl = (lon - lon0) * rad, f = lat * rad, f0 = lat0 * rad;
    const double c = std::acos(std::sin(f0) * std::sin(f) + std::cos(f0) * std::cos(f) * std::cos(dl));
    const double s = k(c);
    return {s * std::cos(f) * std::sin(dl),
            s * (std::cos(f0) * std::sin(f) - std::sin(f0) * std::cos(f) * std::cos(dl))};
}

XY lambert(double lon0, double lat0, double lon, double lat)
{
    return azim(lon0, lat0, lon, lat, [](double c) { return std::sqrt(2 / (1 + std::cos(c))); });
}

XY equidist(double lon0, double lat0, double lon, double lat)
{
    return azim(lon0, lat0, lon, lat, [](double c) { return c / std::sin(c); });
}

// Beyond 90 degrees the point is pushed out to the rim (radius 1).
XY ortho(double lon0, double lat0, double lon, double lat)
{
    return azim(lon0, lat0, lon, lat, [](double c) { return c <= std::numbers::pi / 2 ? 1 : 1 / std::sin(c); });
}

// Viewer at P = ratio + 1 radii, image plane at P + 1 from the viewer:
// r = er (P + 1) sin c / (P - cos c); beyond the horizon (cos h = 1 / P) the
// horizon radius er sqrt((P + 1) / (P - 1)).
XY persp(double lon0, double lat0, double lon, double lat, double ratio)
{
    const double P = ratio + 1, h = std::acos(1 / P);
    return azim(lon0, lat0, lon, lat, [&](double c) {
        return c <= h ? er0 * (P + 1) / (P - std::cos(c)) : er0 * std::sqrt((P + 1) / (P - 1)) / std::sin(c);
    });
}

// Spherical stereographic at half scale, times the ellipsoid factor.
XY stereog(double lon0, double lat0, double lon, double lat, double e)
{
    const double es = e * std::sin(std::fabs(lat * rad));
    const double f = std::pow((1 - es) / (1 + es), e / 2);
    return azim(lon0, lat0, lon, lat, [&](double c) { return f / (1 + std::cos(c)); });
}

XY gnomonic(double lon0, double lat0, double lon, double lat)
{
    return azim(lon0, lat0, lon, lat, [](double c) { return 1 / std::cos(c); });
}

struct PolarCase {
    double a, b;  // angle or azimuth, radius or dip
    XY want;
};

struct MapCase {
    double lon0, lat0;  // map centre
    double lon, lat;
    XY want;
    double ratio = 1;  // elevation ratio
    double e = 0;      // eccentricity (stereographic)
};

void walk_polar(mw_fwd_fn fwd, std::span<const PolarCase> cases)
{
    for (const PolarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a << ", " << c.b << ")");
        double p[2] = {c.a, c.b};
        fwd(p);
        // The rounded degree factor is off by about 3e-8 relative.
        const double tol = 1e-6 * std::max(1.0, std::fabs(c.b));
        EXPECT_NEAR(c.want.x, p[0], tol);
        EXPECT_NEAR(c.want.y, p[1], tol);
    }
}

void expect_nan(const double* p)
{
    EXPECT_TRUE(std::isnan(p[0]));
    EXPECT_TRUE(std::isnan(p[1]));
}

struct Azimuthal : ::testing::Test {
    float saved[9];
    int32_t saved_set[9];

    void SetUp() override
    {
        mw_record();
        setplot(0, 300, 0, 200);
        std::copy(trans, trans + 9, saved);
        std::copy(settrans, settrans + 9, saved_set);
    }
    void TearDown() override
    {
        std::copy(saved, saved + 9, trans);
        std::copy(saved_set, saved_set + 9, settrans);
    }
    static void set(int32_t slot, double v)
    {
        trans[slot] = static_cast<float>(v);
        settrans[slot] = 1;
    }
    // Initialises transformation t through the dispatcher, centred on
    // (lon0, lat0), on a data space of 20 degrees around the centre.
    static void use(int32_t t, double lon0, double lat0, double ratio = 1)
    {
        set(0, lon0);
        set(1, lat0);
        set(7, ratio);
        plot_glob->trans = t;
        setdata(static_cast<float>(lon0 - 20), static_cast<float>(lon0 + 20),
                static_cast<float>(std::max(lat0 - 20, -90.0)), static_cast<float>(std::min(lat0 + 20, 90.0)));
        mw_init();
    }
    static void walk(int32_t t, mw_fwd_fn fwd, std::span<const MapCase> cases, bool with_ecc = false)
    {
        for (const MapCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "centre (" << c.lon0 << ", " << c.lat0 << ") point (" << c.lon << ", "
                                            << c.lat << ") ratio " << c.ratio << " e " << c.e);
            use(t, c.lon0, c.lat0, c.ratio);
            if (with_ecc)
                mc.ecc = c.e;
            double p[2] = {c.lon, c.lat};
            fwd(p);
            const double tol = 1e-6 * std::max({1.0, std::fabs(c.want.x), std::fabs(c.want.y)});
            EXPECT_NEAR(c.want.x, p[0], tol);
            EXPECT_NEAR(c.want.y, p[1], tol);
        }
    }
    static void fwd(float x, float y, float& px, float& py) { mw_forward_pt(x, y, px, py); }
};

const double r3 = std::sqrt(3.0), rh = std::sqrt(0.5);

TEST_F(Azimuthal, Polar)
{
    const PolarCase cases[] = {
        {0, 1, {1, 0}},       {90, 2, {0, 2}},     {180, 1, {-1, 0}},
        {30, 2, {r3, 1}},     {-45, 1, {rh, -rh}}, {400, 1, {std::cos(40 * rad), std::sin(40 * rad)}},
        {45, -1, {-rh, -rh}}, {123, 0, {0, 0}},
    };
    walk_polar(polar, cases);
}

TEST_F(Azimuthal, Npolar)
{
    const PolarCase cases[] = {
        {90, 1, {1, 0}},   {0, 1, {0, 1}},         {180, 1, {0, -1}},
        {270, 2, {-2, 0}}, {30, 1, {0.5, r3 / 2}}, {-60, 2, {-r3, 1}},
    };
    walk_polar(npolar, cases);
}

TEST_F(Azimuthal, Wulff)
{
    const double t30 = 1 / r3, t15 = 2 - r3;
    const PolarCase cases[] = {
        {0, 0, {0, 1}},
        {90, 0, {1, 0}},
        {0, 90, {0, 0}},
        {45, 30, {t30 * rh, t30 * rh}},
        {180, 60, {0, -t15}},
        {0, -10, {0, 1}} /* clamped to 0 */,
        {90, 120, {0, 0}} /* clamped to 90 */,
        {270, -90, {-1, 0}},
    };
    walk_polar(wulff, cases);
}

TEST_F(Azimuthal, Schmidt)
{
    const double s15 = std::sin(15 * rad);
    const PolarCase cases[] = {
        {0, 0, {0, rh}},   {90, 90, {0, 0}}, {270, 30, {-0.5, 0}}, {135, 60, {s15 * rh, -s15 * rh}},
        {0, -10, {0, rh}}, {0, 120, {0, 0}},
    };
    walk_polar(schmid, cases);
}

TEST_F(Azimuthal, AreaEqual)
{
    const MapCase cases[] = {
        {10, 40, 10, 40, {0, 0}},                        // centre
        {10, 40, 10, 70, lambert(10, 40, 10, 70)},       // straight above
        {10, 40, 10, -10, lambert(10, 40, 10, -10)},     // straight below
        {10, 40, 10.0005, 70, lambert(10, 40, 10, 70)},  // a hair off the meridian: on it
        {10, 40, 9.9995, -10, lambert(10, 40, 10, -10)},
        {10, 40, 50, 55, lambert(10, 40, 50, 55)},
        {10, 40, -30, 20, lambert(10, 40, -30, 20)},
        {10, 40, 170, -30, lambert(10, 40, 170, -30)},
        {0, -90, 90, -60, lambert(0, -90, 90, -60)},  // south pole: azimuth = dlon
        {0, -90, -135, -30, lambert(0, -90, -135, -30)},
        {0, 90, 30, 60, lambert(0, 90, 30, 60)},  // north pole
    };
    walk(18, areaeq, cases);
}

TEST_F(Azimuthal, DistEqual)
{
    const MapCase cases[] = {
        {-20, 10, -20, 10, {0, 0}},
        {-20, 10, -20, 50, {0, 40 * rad}},
        {-20, 10, -20, -50, {0, -60 * rad}},
        {-20, 10, -19.9995, 50, {0, 40 * rad}},
        {-20, 10, 40, 10, equidist(-20, 10, 40, 10)},
        {-20, 10, -100, -35, equidist(-20, 10, -100, -35)},
        {-20, 10, 120, 60, equidist(-20, 10, 120, 60)},
        {0, -90, 90, -60, {30 * rad, 0}},
        {0, -90, 200, 10, equidist(0, -90, 200, 10)},
        {0, 90, -45, 0, equidist(0, 90, -45, 0)},
    };
    walk(19, disteq, cases);
}

TEST_F(Azimuthal, Orthographic)
{
    const MapCase cases[] = {
        {0, 45, 0, 45, {0, 0}},
        {0, 45, 0, 60, ortho(0, 45, 0, 60)},
        {0, 45, 30, 30, ortho(0, 45, 30, 30)},
        {0, 45, -70, 0, ortho(0, 45, -70, 0)},
        {0, 45, 0, -60, {0, -1}},  // beyond the horizon: on the rim
        {0, 45, 150, 10, ortho(0, 45, 150, 10)},
        {0, 45, -120, -20, ortho(0, 45, -120, -20)},
    };
    walk(21, orthog, cases);
}

TEST_F(Azimuthal, Perspective)
{
    const double rim = er0 * r3;  // horizon radius for the default elevation
    const MapCase cases[] = {
        {20, 30, 20, 30, {0, 0}},
        {20, 30, 20, 60, persp(20, 30, 20, 60, 1)},
        {20, 30, 50, 30, persp(20, 30, 50, 30, 1)},
        {20, 30, -10, 0, persp(20, 30, -10, 0, 1)},
        {20, 30, 20, -40, {0, -rim}},  // 70 and 80 degrees away: both on the 60-degree horizon
        {20, 30, 20, -50, {0, -rim}},
        {20, 30, 120, 30, persp(20, 30, 120, 30, 1)},
        {20, 30, 20, -50, persp(20, 30, 20, -50, 3), 3},  // h = acos(1/4), about 75.5 degrees
        {20, 30, 20, -40, persp(20, 30, 20, -40, 3), 3},
        {0, -90, 90, -60, persp(0, -90, 90, -60, 1)},
    };
    walk(22, perspe, cases);
}

// The horizon: beyond 90 degrees from the centre (orthographic) or h
// (perspective, 60 degrees for the default elevation, acos(1/4) for 3);
// no other transformation has one. A segment from a visible point to a
// hidden one along the central meridian crosses it the horizon's angle
// south of the centre.
TEST_F(Azimuthal, Horizon)
{
    struct Case {
        int32_t t;
        double ratio;
        double horizon;  // degrees from the centre; 0: none
    } cases[] = {
        {21, 1, 90}, {22, 1, 60}, {22, 3, std::acos(0.25) * 180 / M_PI}, {18, 1, 0}, {23, 1, 0}, {20, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " ratio " << c.ratio);
        use(c.t, 0, 50, c.ratio);
        const bool has = c.horizon > 0;
        EXPECT_FALSE(mw_hidden(0, 50));
        EXPECT_FALSE(mw_hidden(0, 50 - c.horizon + 0.01));
        EXPECT_EQ(mw_hidden(0, 50 - c.horizon - 0.01), has);
        EXPECT_EQ(mw_hidden(180, 0), has && c.horizon < 130);  // 130 degrees over the pole
        double x, y;
        mw_horizon(0, 50, 0, -89, &x, &y);
        EXPECT_EQ(x, 0);
        EXPECT_NEAR(y, has ? 50 - c.horizon : 50, 1e-5);  // the package's rounded degree
        EXPECT_FALSE(mw_hidden(x, y));
    }
}

TEST_F(Azimuthal, Stereographic)
{
    const MapCase cases[] = {
        {0, 50, 0, 50, {0, 0}},
        {0, 50, 0, 70, {0, std::tan(10 * rad)}},  // r = tan(psi / 2) on the sphere
        {0, 50, 40, 50, stereog(0, 50, 40, 50, 0)},
        {0, 50, -60, 10, stereog(0, 50, -60, 10, 0)},
        {0, 50, 120, -30, stereog(0, 50, 120, -30, 0)},
        {0, -90, 45, -60, stereog(0, -90, 45, -60, 0)},
        {0, 50, 0, 50, {0, 0}, 1, e1924},
        {0, 50, 40, 50, stereog(0, 50, 40, 50, e1924), 1, e1924},
        {0, 50, -20, -30, stereog(0, 50, -20, -30, e1924), 1, e1924},
    };
    walk(23, stereo, cases, true);
}

TEST_F(Azimuthal, Gnomonic)
{
    const MapCase cases[] = {
        {0, 45, 0, 45, {0, 0}},
        {0, 45, 0, 80, {0, std::tan(35 * rad)}},
        {0, 45, 30, 45, gnomonic(0, 45, 30, 45)},
        {0, 45, -40, 20, gnomonic(0, 45, -40, 20)},
        {0, 45, 0, -30, gnomonic(0, 45, 0, -30)},
        {0, -90, 60, -45, gnomonic(0, -90, 60, -45)},
    };
    walk(20, gnomon, cases);
}

// Points without a finite image are not-a-number in both coordinates.
TEST_F(Azimuthal, NoFiniteImage)
{
    struct Case {
        int32_t t;  // transformation initialised first
        mw_fwd_fn fwd;
        double ratio, lon, lat;
    };
    const Case cases[] = {
        {20, gnomon, 1, 90, 0},                               // 90 degrees from the centre (0, 0)
        {20, gnomon, 1, 120, 10},                             // beyond
        {20, gnomon, 1, 180, 0},                              // antipode
        {18, perspe, 0, 10, 0},                               // viewer on the surface: no horizon
        {18, perspe, 0, 0, 0},    {18, perspe, -0.5, 10, 0},  // viewer inside the earth
        {18, perspe, -1, 10, 0},                              // viewer at the earth's centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trans " << c.t << " ratio " << c.ratio << " point (" << c.lon << ", "
                                        << c.lat << ")");
        use(c.t, 0, 0, c.ratio);
        double p[2] = {c.lon, c.lat};
        c.fwd(p);
        expect_nan(p);
    }
}

// Unusable input gives a placed point or none, never one finite coordinate.
TEST_F(Azimuthal, BadInput)
{
    const mw_fwd_fn fwds[] = {polar, npolar, wulff, schmid, areaeq, disteq, orthog, perspe, stereo, gnomon};
    const double inf = INFINITY;
    const XY inputs[] = {{NAN, 10}, {10, NAN}, {inf, 10}, {10, -inf}, {1e30, 1e30}, {-1e300, 45}, {0, 1e300}};
    use(20, 0, 45);
    use(18, 0, 45);
    for (const mw_fwd_fn f : fwds)
        for (const XY& in : inputs) {
            double p[2] = {in.x, in.y};
            f(p);
            EXPECT_EQ(std::isfinite(p[0]), std::isfinite(p[1])) << in.x << " " << in.y;
        }
}

// A whole equal-area map through the dispatcher: the x ratio is the smaller,
// so the map fills the window's width and leaves equal bands above and below.
TEST_F(Azimuthal, AreaEqualMapFitsTheWindow)
{
    plot_glob->trans = 18;
    setdata(-40, 40, -20, 20);  // centre unset: the midpoint (0, 0)
    mw_init();
    const XY samples[] = {{-40, -20}, {-40, 20}, {40, -20}, {40, 20}, {-40, 0}, {0, 20}, {40, 0}, {0, -20}};
    double xa = INFINITY, xz = -INFINITY, ya = INFINITY, yz = -INFINITY;
    for (const XY& s : samples) {
        const XY g = lambert(0, 0, s.x, s.y);
        xa = std::min(xa, g.x);
        xz = std::max(xz, g.x);
        ya = std::min(ya, g.y);
        yz = std::max(yz, g.y);
    }
    const double k = std::min(300 / (xz - xa), 200 / (yz - ya));
    ASSERT_NEAR(300 / (xz - xa), k, 1e-12);
    const double cx = 150 - k * (xa + xz) / 2, cy = 100 - k * (ya + yz) / 2;
    float mxa = INFINITY, mxz = -INFINITY, mya = INFINITY, myz = -INFINITY;
    for (const XY& s : samples) {
        float x, y;
        fwd(static_cast<float>(s.x), static_cast<float>(s.y), x, y);
        const XY g = lambert(0, 0, s.x, s.y);
        EXPECT_NEAR(cx + k * g.x, x, 1e-3);
        EXPECT_NEAR(cy + k * g.y, y, 1e-3);
        mxa = std::min(mxa, x);
        mxz = std::max(mxz, x);
        mya = std::min(mya, y);
        myz = std::max(myz, y);
    }
    EXPECT_NEAR(0, mxa, 1e-3);
    EXPECT_NEAR(300, mxz, 1e-3);
    EXPECT_GT(mya, 10);                 // an empty band below
    EXPECT_NEAR(200 - myz, mya, 1e-3);  // as wide as the one above
    float x, y;
    fwd(0, 0, x, y);
    EXPECT_NEAR(150, x, 1e-3);
    EXPECT_NEAR(100, y, 1e-3);
    fwd(10, 5, x, y);
    const XY g = lambert(0, 0, 10, 5);
    EXPECT_NEAR(cx + k * g.x, x, 1e-3);
    EXPECT_NEAR(cy + k * g.y, y, 1e-3);
}

// The full circle is found only through the samples at every 90 degrees;
// the y ratio is the smaller, leaving bands left and right.
TEST_F(Azimuthal, NpolarMapFitsTheWindow)
{
    plot_glob->trans = 11;
    setdata(0, 360, 0, 1);
    mw_init();
    const struct {
        float a, r, x, y;
    } cases[] = {{0, 0, 150, 100}, {0, 1, 150, 200}, {90, 1, 250, 100}, {180, 0.5f, 150, 50}, {270, 1, 50, 100}};
    for (const auto& c : cases) {
        float x, y;
        fwd(c.a, c.r, x, y);
        EXPECT_NEAR(c.x, x, 1e-3) << c.a << " " << c.r;
        EXPECT_NEAR(c.y, y, 1e-3) << c.a << " " << c.r;
    }
}

TEST_F(Azimuthal, GnomonicFarPointThroughTheDispatcher)
{
    plot_glob->trans = 20;
    setdata(-20, 20, -20, 20);
    mw_init();
    float x, y;
    fwd(120, 0, x, y);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_TRUE(std::isnan(y));
    fwd(10, 10, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

}  // namespace
