// The printer-overlay map's labels and ticks, read back from the terminal
// stream that tremo's run of kivo writes: the stroked label texts, where
// they stand against the frame, and the ticks at their places. The places
// come from the Mercator projection's own formula, between the frame's
// corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "session.h"
#include "tekdecode.h"

namespace {

using lines_t = std::vector<std::string>;

// Page millimetres of the tek4014's device units (4095 over 350.5 mm
// across, 3116 over 270.9 mm up); on the turned screen page x runs up and
// page y from the right edge to the left.
struct mm {
    double x, y;
};
mm page(const tekop& op, bool turned)
{
    if (turned)
        return {op.y * 270.9 / 3116, (4095 - op.x) * 350.5 / 4095};
    return {op.x * 350.5 / 4095, op.y * 270.9 / 3116};
}

struct pen {
    bool draw;
    mm at;
};

std::vector<pen> pens(const std::string& stream, bool turned)
{
    std::vector<pen> v;
    for (const tekop& op : tek_decode(stream))
        if (op.kind == tekkind::move || op.kind == tekkind::draw)
            v.push_back({op.kind == tekkind::draw, page(op, turned)});
    return v;
}

// The glyphs of the stroke font that labels use, from the lettering's
// table: vertices on the grid of a cell, 5 units wide and high.
using glyph = std::vector<std::pair<int, int>>;
const std::map<char, glyph> font = {
    {'.', {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    {'0', {{2, 4}, {4, 2}, {2, 0}, {0, 2}, {2, 4}}},
    {'1', {{2, 0}, {2, 4}}},
    {'2', {{4, 0}, {0, 0}, {4, 3}, {2, 4}, {0, 3}}},
    {'3', {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}}},
    {'4', {{3, 0}, {3, 4}, {0, 2}, {4, 2}}},
    {'5', {{0, 0}, {4, 1}, {0, 2}, {0, 4}, {4, 4}}},
    {'6', {{0, 1}, {2, 2}, {4, 1}, {2, 0}, {0, 1}, {1, 4}}},
    {'7', {{2, 0}, {4, 4}, {0, 4}}},
    {'8', {{2, 4}, {4, 3}, {0, 1}, {2, 0}, {4, 1}, {0, 3}, {2, 4}}},
    {'9', {{3, 0}, {4, 3}, {2, 4}, {0, 3}, {2, 2}, {4, 3}}},
    {'E', {{4, 0}, {0, 0}, {0, 2}, {3, 2}, {0, 2}, {0, 4}, {4, 4}}},
    {'N', {{4, 4}, {4, 0}, {0, 4}, {0, 0}}},
    {'S', {{0, 0}, {4, 1}, {0, 3}, {4, 4}}},
    {'W', {{4, 4}, {3, 0}, {2, 2}, {1, 0}, {0, 4}}},
};

// A polyline read as a glyph: the character whose shape it has at some
// grid unit u (mm), and the origin of its cell.
struct letter {
    char c = 0;
    double u = 0;
    mm origin{};
};

letter read_glyph(const std::vector<mm>& line)
{
    for (const auto& [c, g] : font) {
        if (g.size() != line.size())
            continue;
        // The unit that fits the shape best, then every vertex within a
        // quarter of it (a device unit of rounding).
        double num = 0, den = 0;
        for (size_t k = 1; k < g.size(); k++) {
            const double ex = g[k].first - g[0].first, ey = g[k].second - g[0].second;
            num += ex * (line[k].x - line[0].x) + ey * (line[k].y - line[0].y);
            den += ex * ex + ey * ey;
        }
        const double u = num / den;
        bool fits = u > 0;
        for (size_t k = 1; fits && k < g.size(); k++)
            fits = std::abs(line[0].x + u * (g[k].first - g[0].first) - line[k].x) < 0.25 * u &&
                   std::abs(line[0].y + u * (g[k].second - g[0].second) - line[k].y) < 0.25 * u;
        if (fits)
            return {c, u, {line[0].x - u * g[0].first, line[0].y - u * g[0].second}};
    }
    return {};
}

// A stroked string as the lettering writes it: a move to its place, a
// polyline for each character, in cells side by side, and a move back.
// Its extent is that of its cells' glyph areas (4 units of each 5).
struct text_run {
    std::string text;
    double x0, x1, y0, y1;
};

std::vector<text_run> texts(const std::vector<pen>& v)
{
    std::vector<text_run> found;
    for (size_t i = 0; i + 2 < v.size(); i++) {
        if (v[i].draw || v[i + 1].draw || !v[i + 2].draw)
            continue;
        std::vector<letter> letters;
        size_t j = i + 1;
        while (j + 1 < v.size() && !v[j].draw && v[j + 1].draw) {
            std::vector<mm> line{v[j].at};
            for (j++; j < v.size() && v[j].draw; j++)
                line.push_back(v[j].at);
            letters.push_back(read_glyph(line));
        }
        const bool back = j < v.size() && std::abs(v[j].at.x - v[i].at.x) < 0.01 &&
                          std::abs(v[j].at.y - v[i].at.y) < 0.01;
        if (!back || letters.empty())
            continue;
        // The cells one after the other at one pitch, 5 units of each
        // glyph's.
        bool ok = true;
        const mm o = letters.front().origin;
        const double n = static_cast<double>(letters.size());
        const double pitch = n > 1 ? (letters.back().origin.x - o.x) / (n - 1) : 5 * letters.front().u;
        const double u = pitch / 5;
        text_run t{"", 0, 0, 0, 0};
        for (size_t k = 0; ok && k < letters.size(); k++) {
            const letter& a = letters[k];
            ok = a.c != 0 && std::abs(a.u - u) < 0.25 * u &&
                 std::abs(a.origin.x - (o.x + pitch * static_cast<double>(k))) < 0.25 * u &&
                 std::abs(a.origin.y - o.y) < 0.25 * u;
            t.text += a.c;
        }
        if (!ok)
            continue;
        t.x0 = o.x;
        t.x1 = letters.back().origin.x + 4 * u;
        t.y0 = o.y;
        t.y1 = o.y + 4 * u;
        found.push_back(t);
        i = j;
    }
    return found;
}

// The frame: the bounding box of the lines 20 mm long or more that run
// across or up the page.
struct box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};
box frame_of(const std::vector<pen>& v)
{
    box b;
    for (size_t i = 1; i < v.size(); i++) {
        const mm p = v[i - 1].at, q = v[i].at;
        if (!v[i].draw || !((std::abs(p.x - q.x) < 0.01 && std::abs(p.y - q.y) >= 20) ||
                            (std::abs(p.y - q.y) < 0.01 && std::abs(p.x - q.x) >= 20)))
            continue;
        b = {std::min({b.x0, p.x, q.x}), std::min({b.y0, p.y, q.y}), std::max({b.x1, p.x, q.x}),
             std::max({b.y1, p.y, q.y})};
    }
    return b;
}

// Whether a stroke leaves the point `from` inwards, in direction (dx, dy),
// 1.5 mm long.
bool tick_at(const std::vector<pen>& v, mm from, double dx, double dy)
{
    for (size_t i = 1; i < v.size(); i++) {
        const mm p = v[i - 1].at, q = v[i].at;
        const double along = (q.x - p.x) * dx + (q.y - p.y) * dy, across = (q.x - p.x) * dy - (q.y - p.y) * dx;
        if (v[i].draw && std::abs(p.x - from.x) < 0.4 && std::abs(p.y - from.y) < 0.4 && std::abs(along - 1.5) < 0.3 &&
            std::abs(across) < 0.2)
            return true;
    }
    return false;
}

const char* const catalogue = "bbbb\nMCM   37 35.2 118 56.40\neeee\n20240302100000 37.6500 118.9000 5.00 2.10\n";

double merc(double lat) { return std::log(std::tan(M_PI / 4 + lat * M_PI / 360)); }

}  // namespace

TEST(MapLabels, DegreesWithHemisphereOnEverySide)
{
    struct Case {
        const char* what;
        double south, north, west, east;  // degrees north, degrees west
        const char* scale;
        bool rotated;
        lines_t foot, side;  // from west to east, from south to north
    };
    const Case cases[] = {
        {"the README's map, a quarter of a degree",
         37.55,
         37.75,
         119.05,
         118.80,
         "400000",
         false,
         {"119.00W", "118.90W", "118.80W"},
         {"37.55N", "37.60N", "37.65N", "37.70N", "37.75N"}},
        {"the same map rotated",
         37.55,
         37.75,
         119.05,
         118.80,
         "400000",
         true,
         {"119.00W", "118.90W", "118.80W"},
         {"37.55N", "37.60N", "37.65N", "37.70N", "37.75N"}},
        {"Long Valley",
         37.5,
         37.8,
         119.1,
         118.7,
         "250000",
         false,
         {"119.10W", "119.00W", "118.90W", "118.80W", "118.70W"},
         {"37.50N", "37.60N", "37.70N", "37.80N"}},
        {"south and east",
         -33.9,
         -33.6,
         -151.0,
         -151.3,
         "250000",
         false,
         {"151.00E", "151.10E", "151.20E", "151.30E"},
         {"33.90S", "33.80S", "33.70S", "33.60S"}},
        {"half a degree on each side",
         37.25,
         37.75,
         119.25,
         118.75,
         "1000000",
         false,
         {"119.25W", "119.00W", "118.75W"},
         {"37.25N", "37.50N", "37.75N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session s;
        const std::string kivo = TESTBIN_DIR "/kivo_nowait";
        s.env = {{"TREMO_SELECT", bin_path("zadur")}, {"TREMO_OVERLAY", kivo}};
        s.file("cat.txt", catalogue);
        auto deg = [](double v) {
            char b[32];
            snprintf(b, sizeof b, "%.2f", v);
            return std::string(b);
        };
        const run_result r = s.run(
            {"1",      "cat.txt", "6",          "0 5",        "0 20",      "Map",       "1", "x", c.rotated ? "y" : "n",
             c.scale,  "d",       deg(c.south), deg(c.north), deg(c.west), deg(c.east), "y", "2", "240301",
             "240303", "map.ovl", "3",          "2",          "2",         "4"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::vector<pen> v = pens(read_text(s.work + "/map.ovl"), c.rotated);
        const box f = frame_of(v);
        ASSERT_GT(f.x1 - f.x0, 20);
        ASSERT_GT(f.y1 - f.y0, 20);

        // Under the foot: centred under the meridian, within a cell below
        // the frame. Left of the west edge: centred on the parallel,
        // ending within a cell before the frame.
        auto x_of = [&](double w) { return f.x0 + (c.west - w) / (c.west - c.east) * (f.x1 - f.x0); };
        auto y_of = [&](double n) {
            return f.y0 + (merc(n) - merc(c.south)) / (merc(c.north) - merc(c.south)) * (f.y1 - f.y0);
        };
        std::vector<std::pair<double, std::string>> foot_at, side_at;
        for (const text_run& t : texts(v)) {
            const double cell = (t.y1 - t.y0) * 5 / 4;
            const double w = atof(t.text.c_str()) * (t.text.back() == 'E' ? -1 : 1);
            const double n = atof(t.text.c_str()) * (t.text.back() == 'S' ? -1 : 1);
            if (t.y1 < f.y0) {
                foot_at.emplace_back(t.x0, t.text);
                EXPECT_NEAR((t.x0 + t.x1) / 2, x_of(w), 0.4) << t.text;
                EXPECT_LT(f.y0 - t.y1, cell) << t.text;
                if (x_of(w) > f.x0 + 1 && x_of(w) < f.x1 - 1) {
                    EXPECT_TRUE(tick_at(v, {x_of(w), f.y0}, 0, 1)) << t.text;
                    EXPECT_TRUE(tick_at(v, {x_of(w), f.y1}, 0, -1)) << t.text;
                }
            } else if (t.x1 < f.x0) {
                side_at.emplace_back(t.y0, t.text);
                EXPECT_NEAR((t.y0 + t.y1) / 2, y_of(n), 0.4) << t.text;
                EXPECT_GT(f.x0 - t.x1, 0) << t.text;
                EXPECT_LT(f.x0 - t.x1, cell) << t.text;
                if (y_of(n) > f.y0 + 1 && y_of(n) < f.y1 - 1) {
                    EXPECT_TRUE(tick_at(v, {f.x0, y_of(n)}, 1, 0)) << t.text;
                    EXPECT_TRUE(tick_at(v, {f.x1, y_of(n)}, -1, 0)) << t.text;
                }
            }
        }
        auto by_place = [](std::vector<std::pair<double, std::string>> at) {
            std::sort(at.begin(), at.end());
            lines_t t;
            for (const auto& [x, text] : at)
                t.push_back(text);
            return t;
        };
        EXPECT_EQ(by_place(foot_at), c.foot);
        EXPECT_EQ(by_place(side_at), c.side);
    }
}
