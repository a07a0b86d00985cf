// The SVG picture joins connected vectors into polylines and its dots into
// one path. The picture must stay what one element per mark drew: both
// forms are rasterised by an outside SVG renderer and their ink compared.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runner.h"
#include "teksvg.h"
#include "termio.h"
#include "tmpdir.h"

namespace {

size_t count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        n++;
    return n;
}

tekop mv(int32_t x, int32_t y) { return {tekkind::move, x, y, {}}; }
tekop dr(int32_t x, int32_t y) { return {tekkind::draw, x, y, {}}; }

TEST(SvgRuns, ConnectedVectorsAreOnePolylineAndDotsOnePath)
{
    const std::vector<tekop> ops = {
        mv(0, 0),     dr(100, 0),   dr(100, 100), dr(0, 100),  // a run of three vectors
        mv(500, 500), dr(600, 600),                            // a lone vector
        mv(700, 700), dr(700, 700),                            // a dot
        dr(800, 700),                                          // a vector from the dot
        mv(900, 900), dr(900, 900),                            // another dot
    };
    const std::string svg = tek_svg(ops);
    EXPECT_EQ(count(svg, "<polyline "), 1u);
    EXPECT_NE(svg.find("<polyline points=\"0,3119 100,3119 100,3019 0,3019\"/>"), std::string::npos) << svg;
    EXPECT_EQ(count(svg, "<line "), 2u);
    EXPECT_NE(svg.find("<line x1=\"500\" y1=\"2619\" x2=\"600\" y2=\"2519\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"700\" y1=\"2419\" x2=\"800\" y2=\"2419\"/>"), std::string::npos);
    EXPECT_EQ(count(svg, "<path "), 1u);
    EXPECT_NE(svg.find("<path d=\"M696,2419a4,4 0 1,0 8,0a4,4 0 1,0 -8,0M896,2219a4,4 0 1,0 8,0a4,4 0 1,0 -8,0\"/>"),
              std::string::npos)
        << svg;
}

// One element per mark, as the picture was written before runs were
// joined; the same header and text.
std::string one_per_mark(const std::vector<tekop>& ops, size_t drop = std::string::npos)
{
    const std::string svg = tek_svg(ops);
    std::string s = svg.substr(0, svg.find("/>\n", svg.find("<rect ")) + 3);
    const std::vector<tekmark> marks = tek_marks(ops);
    for (size_t i = 0; i < marks.size(); i++) {
        const tekmark& m = marks[i];
        if (i == drop)
            continue;
        const auto n = [](int32_t v) { return std::to_string(v); };
        if (m.kind == markkind::line)
            s += "<line x1=\"" + n(m.x1) + "\" y1=\"" + n(m.y1) + "\" x2=\"" + n(m.x2) + "\" y2=\"" + n(m.y2) +
                 "\"/>\n";
        else if (m.kind == markkind::dot)
            s += "<circle cx=\"" + n(m.x1) + "\" cy=\"" + n(m.y1) + "\" r=\"" + n(tek_dot_radius) +
                 "\" fill=\"#000\"/>\n";
        else
            s += "<text x=\"" + n(m.x1) + "\" y=\"" + n(m.y1) + "\" textLength=\"" + n(m.x2) +
                 "\" lengthAdjust=\"spacingAndGlyphs\">" + m.text + "</text>\n";
    }
    return s + "</svg>\n";
}

// The ink of a picture rasterised at a pixel per screen unit (the pen four
// pixels wide) without antialiasing, so that only whole pixels count.
struct ink {
    int w = 0, h = 0;
    std::vector<bool> on;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
};

ink rasterise(const tmpdir& dir, const std::string& name, std::string svg)
{
    svg.replace(svg.find("<style>"), 7, "<style>*{shape-rendering:crispEdges}");
    const std::string in = dir / (name + ".svg"), out = dir / (name + ".png");
    write_file(in, svg);
    const run_result r = run(RSVG_CONVERT,
                             {"-w", std::to_string(tek_width), "-h", std::to_string(tek_height), "-o", out, in});
    EXPECT_EQ(r.status, 0) << r.err;
    cairo_surface_t* s = cairo_image_surface_create_from_png(out.c_str());
    ink k;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        k.w = cairo_image_surface_get_width(s);
        k.h = cairo_image_surface_get_height(s);
        k.on.resize(static_cast<size_t>(k.w) * k.h);
        for (int y = 0; y < k.h; y++) {
            const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                                y * cairo_image_surface_get_stride(s));
            for (int x = 0; x < k.w; x++)
                k.on[y * k.w + x] = ((row[x] >> 16 & 255) + (row[x] >> 8 & 255) + (row[x] & 255)) < 3 * 128;
        }
    }
    cairo_surface_destroy(s);
    return k;
}

// Ink of `a` with no ink of `b` within a pixel of it: the renderer's
// rounding of an edge moves it by at most a pixel, a lost or moved mark
// by the pen's width or more.
long long stray(const ink& a, const ink& b)
{
    long long n = 0;
    for (int y = 0; y < a.h; y++)
        for (int x = 0; x < a.w; x++)
            if (a.at(x, y)) {
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; dy++)
                    for (int dx = -1; dx <= 1 && !near; dx++)
                        near = b.at(x + dx, y + dy);
                n += !near;
            }
    return n;
}

// The README's month of ten-minute samples, as the demonstration makes it.
std::string month_stream(const tmpdir& dir)
{
    std::string values;
    long long seed = 1988;
    const int n = 31 * 144;
    for (int i = 0; i < n; i++) {
        seed = seed * 16807 % 2147483647;
        char b[32];
        snprintf(b, sizeof b, "%.3f\n",
                 12 + 4 * std::sin(2 * 3.14159265 * (i / 144.0 - 0.25)) + 3.0 * i / n +
                     0.8 * (static_cast<double>(seed) / 2147483647 - 0.5));
        values += b;
    }
    const std::string bot = dir / "demo.bot", tek = dir / "demo.tek";
    EXPECT_EQ(run("mkbot", {bot, "880101", "99999", "600", "2"}, {.input = values}).status, 0);
    const run_result r = run("kivo",
                             {"f", bot, "title", "Daily cycle, January 1988 (ten-minute samples)", "outfile", tek},
                             {.env = {{"KIVODEV", "tek4014"}}});
    EXPECT_EQ(r.status, 0) << r.err;
    return read_file(tek);
}

TEST(SvgRuns, TheMonthIsThePictureOfOneElementPerMarkInAThirdOfTheBytes)
{
    if (std::string(RSVG_CONVERT).empty())
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/deps.sh librsvg2-bin)";
    tmpdir dir;
    const std::vector<tekop> ops = tek_decode(month_stream(dir));
    const std::string joined = tek_svg(ops), separate = one_per_mark(ops);
    ASSERT_GT(count(separate, "<line "), 4000u);
    // Smaller than another plotter's 79 KB picture of the same month.
    EXPECT_LT(joined.size(), 79000u);
    EXPECT_LT(joined.size() * 3, separate.size());

    const ink a = rasterise(dir, "joined", joined), b = rasterise(dir, "separate", separate);
    ASSERT_EQ(a.w, tek_width);
    ASSERT_EQ(a.h, tek_height);
    ASSERT_EQ(b.w, a.w);
    EXPECT_EQ(stray(a, b), 0);
    EXPECT_EQ(stray(b, a), 0);
    // The comparison sees a mark that is missing: a vector of the curve.
    const std::vector<tekmark> marks = tek_marks(ops);
    const size_t vector = marks.size() / 2;
    ASSERT_EQ(marks[vector].kind, markkind::line);
    const ink c = rasterise(dir, "dropped", one_per_mark(ops, vector));
    EXPECT_GT(stray(a, c), 10);
}

}  // namespace
