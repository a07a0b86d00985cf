// The transformation keywords and the scale keywords in whole plots.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "runner.h"
#include "tekdecode.h"
#include "tmpdir.h"

namespace {

struct Plots : ::testing::Test {
    tmpdir dir;
    std::string grid = dir / "grid.txt", line = dir / "line.txt", plot = dir / "plot.tek";

    void SetUp() override
    {
        std::ofstream g(grid);
        for (int lon = -30; lon <= 30; lon += 10) {
            for (int lat = 30; lat <= 60; lat += 5)
                g << lon << " " << lat << "\n";
            g << "999999 999999\n";
        }
        std::ofstream(line) << "0 0\n1000 10\n";
    }
    run_result kivo(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"outfile", plot});
        return run(
            "kivo_nowait", args,
            run_opts{.input = "", .cwd = "", .env = {{"KIVODEV", "tek4014"}}, .file_size_limit = {}, .umask = {}});
    }
    std::vector<tekop> ops()
    {
        std::ifstream f(plot, std::ios::binary);
        return tek_decode(std::string(std::istreambuf_iterator<char>(f), {}));
    }
    std::string picture() { return tek_listing(ops()); }
};

// tek4014 device units per millimetre; maps keep one scale in millimetres.
constexpr double ux = 4095 / 350.5, uy = 3116 / 270.9;
constexpr double deg = M_PI / 180;

struct vec {
    double x, y;
};

// A vector of the picture: where the beam was and where it went (equal
// ends: a dot).
struct vector_op {
    vec from, to;
};

std::vector<vector_op> vectors(const std::vector<tekop>& ops)
{
    std::vector<vector_op> v;
    vec beam{0, 0};
    for (const tekop& op : ops) {
        const vec at{static_cast<double>(op.x), static_cast<double>(op.y)};
        if (op.kind == tekkind::draw)
            v.push_back({beam, at});
        if (op.kind == tekkind::move || op.kind == tekkind::draw)
            beam = at;
    }
    return v;
}

TEST_F(Plots, MapParametersMoveTheMap)
{
    const std::vector<std::string> map = {"f", grid, "xy", "lambert", "xa", "-30", "xz", "30", "ya", "30", "yz", "60"};
    ASSERT_EQ(0, kivo(map).status);
    const std::string centred = picture();
    std::vector<std::string> moved = {"midlon", "20"};
    moved.insert(moved.end(), map.begin(), map.end());
    ASSERT_EQ(0, kivo(moved).status);
    EXPECT_NE(centred, picture());
    // The same data through transformation 24 given by number.
    std::vector<std::string> numbered = map;
    numbered[3] = "trans";
    numbered.insert(numbered.begin() + 4, "24");
    ASSERT_EQ(0, kivo(numbered).status);
    EXPECT_EQ(centred, picture());
}

TEST_F(Plots, ErrorsOfThePackageEndThePlot)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"f", line, "xy", "trans", "31"}, "Mapwerk error in mwtran: Illegal transformation of\n"},
        {{"f", line, "xy", "trans", "30"}, "Mapwerk error in refpt_: mwtran routine not linked in.\n"},
        {{"f", line, "xy", "loglin", "xa", "0", "xz", "1"},
         "Mapwerk error in mscale: Divide by zero in scaling type\n"},
    };
    for (const auto& c : cases) {
        const run_result r = kivo(c.args);
        EXPECT_EQ(1, r.status) << c.message;
        EXPECT_EQ(c.message, r.err);
        EXPECT_EQ("", r.out);
    }
}

// The first call of the package reports the three spaces once. On log
// axes the scan works on the logarithms, 0 counting as 1: x spans 0..3
// decades and gets xy's 10 % margin, 10^-0.3 .. 10^3.3; y spans 0..1
// decade, 10^-0.1 .. 10^1.1.
TEST_F(Plots, FirstCallTracesTheSpaces)
{
    const run_result r = kivo({"debug", "f", line, "xy", "loglog"});
    ASSERT_EQ(0, r.status) << r.out;
    const std::string spaces =
        "kivo_init: PS = 0 350.5 0 270.9\n"
        "kivo_init: SS = 33.2 344.5 11.7 256.35\n"
        "kivo_init: DS = 0.501187 1995.26 0.794328 12.5893\n";
    const size_t at = r.out.find(spaces);
    EXPECT_NE(std::string::npos, at) << r.out.substr(0, 2000);
    EXPECT_EQ(std::string::npos, r.out.find("kivo_init: PS", at + 1));
    EXPECT_NE(std::string::npos, r.out.find(") 3 0 0\n"));  // mwtran(...) for mw_init
}

// An orthographic world graticule seen from above (0, 30): the far side
// folds onto the rim, but no line may run across the disc between two
// hidden points, and lines that cross the horizon end on it where they
// cross. The disc is found from two dots drawn first: the centre and the
// north pole, 60 degrees from it.
TEST_F(Plots, OrthographicDrawsTheNearSideOnly)
{
    {
        std::ofstream g(grid);
        g << "0 30\n999999 999999\n0 90\n999999 999999\n";
        for (int lon = -180; lon < 180; lon += 30) {
            for (int lat = -90; lat <= 90; lat += 10)
                g << lon << " " << lat << "\n";
            g << "999999 999999\n";
        }
        for (int lat = -60; lat <= 60; lat += 30) {
            for (int lon = -180; lon <= 180; lon += 10)
                g << lon << " " << lat << "\n";
            g << "999999 999999\n";
        }
    }
    struct Case {
        const char* trans;
        double rim;      // radius of the horizon on the unit sphere's plane
        double horizon;  // angle from the centre to it
        std::vector<std::string> style;
    } cases[] = {
        {"orthograp", 1, 90 * deg, {}},
        {"orthograp", 1, 90 * deg, {"noclip"}},
        {"orthograp", 1, 90 * deg, {"resol", "0.5"}},
        // Elevation ratio 1 by default: from 2 radii the horizon is 60 degrees
        // out, its image sqrt(3) times the radius R tan(beta) (P + 1) with
        // tan(beta) = 1 / sqrt(P^2 - 1) on the plane touching the far side.
        {"perspect", std::sqrt(3.0), 60 * deg, {}},
        {"perspect", std::sqrt(3.0), 60 * deg, {"resol", "0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trans << " " << (c.style.empty() ? "" : c.style[0]));
        std::vector<std::string> args = {"f",      grid, "xy",      c.trans, "xa", "-180",   "xz",
                                         "180",    "ya", "-90",     "yz",    "90", "midlon", "0",
                                         "midlat", "30", "noframe", "fast",  "1"};
        args.insert(args.end(), c.style.begin(), c.style.end());
        ASSERT_EQ(0, kivo(args).status);
        const std::vector<vector_op> v = vectors(ops());
        ASSERT_GT(v.size(), 2u);
        // The centre and the pole, 60 degrees apart: the pole's image is
        // rho(60) above the centre, with rho(psi) = sin psi (orthographic) or
        // sin psi (P + 1) / (P - cos psi) times R (perspective, P = 2).
        const vec centre = v[0].to, pole = v[1].to;
        const bool ortho = std::string(c.trans) == "orthograp";
        auto rho = [&](double psi) { return ortho ? std::sin(psi) : std::sin(psi) * 3 / (2 - std::cos(psi)); };
        const double ky = (pole.y - centre.y) / rho(60 * deg), kx = ky / uy * ux;
        ASSERT_GT(ky, 500);
        // On the plane of the projection, in units of the sphere's radius.
        auto plane = [&](vec d) { return vec{(d.x - centre.x) / kx, (d.y - centre.y) / ky}; };
        auto radius = [&](vec d) { return std::hypot(plane(d).x, plane(d).y); };
        const double tol = 4 / ky;  // four device units
        EXPECT_NEAR(rho(c.horizon), c.rim, 1e-12);
        for (const vector_op& op : v) {
            EXPECT_LE(radius(op.to), c.rim + tol);
            const bool on_rim = std::fabs(radius(op.from) - c.rim) < tol && std::fabs(radius(op.to) - c.rim) < tol;
            const vec a = plane(op.from), b = plane(op.to);
            // A line along the rim between visible points bends with it; a
            // chord between two folded points cuts across.
            EXPECT_FALSE(on_rim && std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2) < c.rim - 3 * tol)
                << "chord " << a.x << "," << a.y << " -> " << b.x << "," << b.y;
        }

        // Where a line crosses the horizon: sin(30) sin(lat) + cos(30)
        // cos(lat) cos(dlon) = cos(horizon). Its image lies on the rim in the
        // azimuth alpha of the crossing: x = rim sin alpha, y = rim cos alpha,
        // with tan alpha = sin dlon cos lat / (cos 30 sin lat - sin 30 cos lat cos dlon).
        auto crossing = [&](double lon, double lat) {
            const double dl = lon * deg, p = lat * deg;
            const double a = std::atan2(std::sin(dl) * std::cos(p),
                                        std::cos(30 * deg) * std::sin(p) -
                                            std::sin(30 * deg) * std::cos(p) * std::cos(dl));
            return vec{c.rim * std::sin(a), c.rim * std::cos(a)};
        };
        const double k = std::cos(c.horizon);
        // Meridian 60 east, coming up from the far side: a dot on the rim at
        // the latitude where a sin(lat) + b cos(lat) = k, a = sin 30,
        // b = cos 30 cos 60.
        const double a = 0.5, b = std::cos(30 * deg) * 0.5;
        const double lat60 = (std::asin(k / std::hypot(a, b)) - std::atan2(b, a)) / deg;
        // The equator, going east onto the far side: a line that ends on the
        // rim where cos 30 cos(dlon) = k.
        const double lon0 = std::acos(k / std::cos(30 * deg)) / deg;
        struct Rim {
            vec at;
            bool dot;
        } rims[] = {{crossing(60, lat60), true}, {crossing(lon0, 0), false}};
        for (const Rim& r : rims) {
            bool found = false;
            for (const vector_op& op : v) {
                const vec e = plane(op.to);
                const bool dot = op.from.x == op.to.x && op.from.y == op.to.y;
                if (dot == r.dot && std::fabs(e.x - r.at.x) < tol * 2 && std::fabs(e.y - r.at.y) < tol * 2)
                    found = true;
            }
            EXPECT_TRUE(found) << r.at.x << " " << r.at.y;
        }
    }
}

// Albers of Australia on the standard parallels 36 and 18 south, drawn as
// dots: north up and east to the right, a picture of PROJ's aea up to one
// scale and the centre's position. PROJ's positions, in units of the earth
// radius parameter, from
//   proj -f %.6f +proj=aea +R=3437.9768 +lat_1=-36 +lat_2=-18 +lat_0=-27 +lon_0=132
// on the sphere; the package works on the ellipsoid of 1924, which moves
// these points by up to 5 units (0.3 per cent of the map).
TEST_F(Plots, AlbersOfAustraliaHasNorthUpAndEastRight)
{
    struct City {
        double lon, lat, x, y;
    } cities[] = {
        {132, -27, 0, 0},                        // the centre
        {116, -32, -804.805636, -353.896232},    // Perth
        {151, -34, 936.773805, -494.095754},     // Sydney
        {131, -12.5, -59.628171, 871.464822},    // Darwin
        {147.5, -43, 700.471827, -1001.389650},  // Hobart
        {153, -27.5, 1098.987744, -120.887646},  // Brisbane
    };
    {
        std::ofstream g(grid);
        for (const City& c : cities)
            g << c.lon << " " << c.lat << "\n";
    }
    ASSERT_EQ(0, kivo({"f",   grid,     "xy",  "point",  "albers", "xa",      "110",  "xz",
                       "160", "ya",     "-45", "yz",     "-10",    "midlon",  "132",  "midlat",
                       "-27", "lowpar", "-36", "upppar", "-18",    "noframe", "fast", "1"})
                     .status);
    std::vector<vec> dots;
    for (const vector_op& op : vectors(ops()))
        dots.push_back({op.to.x / ux, op.to.y / uy});  // millimetres
    ASSERT_EQ(dots.size(), std::size(cities));
    // The one scale, mm per unit, that fits the dots best about the centre.
    double num = 0, den = 0;
    for (size_t i = 1; i < dots.size(); i++) {
        num += (dots[i].x - dots[0].x) * cities[i].x + (dots[i].y - dots[0].y) * cities[i].y;
        den += cities[i].x * cities[i].x + cities[i].y * cities[i].y;
    }
    const double s = num / den;
    EXPECT_GT(s, 0.05);  // 2000 units on a window of about 300 mm, and not turned over
    for (size_t i = 1; i < dots.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dots[i].x - dots[0].x, s * cities[i].x, 6 * s);
        EXPECT_NEAR(dots[i].y - dots[0].y, s * cities[i].y, 6 * s);
    }
    // North up, east to the right, in so many words.
    EXPECT_GT(dots[3].y, dots[4].y);  // Darwin above Hobart
    EXPECT_GT(dots[5].x, dots[1].x);  // Brisbane right of Perth
}

// 1000 units on the 311.3 mm window of the tek4014 are 3.212 per mm;
// ascale 10 shrinks the window about its centre (188.85 mm) to 100 mm.
TEST_F(Plots, ScaleKeywords)
{
    run_result r = kivo({"f", line, "xy", "xmargin", "0", "ascale", "10", "dump"});
    ASSERT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find("P: 138.85 238.85")) << r.out;

    r = kivo({"f", line, "xy", "xmargin", "0", "xscale", "100", "dump"});
    EXPECT_NE(std::string::npos, r.out.find("P: 138.85 238.85")) << r.out;

    r = kivo({"f", line, "xy", "dscale", "5", "5", "5", "5", "30", "dump", "sscale"});
    EXPECT_EQ("Distscale error.\n", r.err);
    const size_t dump = r.out.find("typename"), report = r.out.find("absolute scale:");
    EXPECT_NE(std::string::npos, report);
    EXPECT_LT(dump, report);
}

}  // namespace
