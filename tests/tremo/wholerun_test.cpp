// Whole runs: tremo with the catalogue-selection program zadur and the plot
// program kivo (its test build) on a small catalogue in each form, the
// plots decoded from the terminal stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "civil.h"
#include "session.h"
#include "tekdecode.h"

namespace {

using lines_t = std::vector<std::string>;

struct event {
    int mo, dm, hh, mm, ss;  // March 2024, GMT
    double lat, lonw, dep;   // degrees north, degrees west, km
    const char* mag;         // empty: none
    bool in_area1;           // selected for area 1, magnitudes 0..4.5, depths 0..10, 1-3 March
};

// Out of time order; some outside the area, the depths, the magnitudes,
// the span, and one without a magnitude.
const event events[] = {
    {3, 3, 14, 22, 3, 37.7210, 118.7764, 8.33, "1.60", true},
    {3, 1, 5, 17, 45, 37.6045, 118.9533, 2.87, "2.05", true},
    {3, 5, 9, 9, 9, 37.6411, 118.8877, 3.50, "1.75", false},  // after the span
    {3, 2, 11, 48, 30, 37.4012, 118.5897, 7.40, "3.41", true},
    {3, 2, 2, 10, 55, 36.6021, 121.2015, 7.05, "2.95", false},  // outside the area
    {3, 1, 1, 4, 12, 37.6452, 118.8910, 6.21, "0.87", true},
    {3, 2, 18, 36, 41, 37.5866, 118.8502, 15.92, "4.12", false},  // too deep
    {3, 3, 6, 0, 0, 37.6489, 118.9601, 4.02, "4.80", false},      // magnitude too high
    {3, 2, 20, 0, 0, 37.6100, 118.9000, 5.00, "", false},         // no magnitude
};

const char* const station_block = "bbbb\nMCM   37 35.2 118 56.40\nKRD   37 41.0 119  1.50\neeee\n";
struct station {
    double lat, lonw;
};
const station stations[] = {{37 + 35.2 / 60, 118 + 56.4 / 60}, {37 + 41.0 / 60, 119 + 1.5 / 60}};

std::string own_form()
{
    std::string s = station_block;
    char b[128];
    for (const event& e : events)
        if (*e.mag) {
            snprintf(b, sizeof b, "2024%02d%02d%02d%02d%02d %.4f %.4f %.2f %s\n", e.mo, e.dm, e.hh, e.mm, e.ss, e.lat,
                     e.lonw, e.dep, e.mag);
            s += b;
        }
    return s;
}

std::string comcat_form()
{
    std::string s = "time,latitude,longitude,depth,mag,magType,place,type\n";
    char b[200];
    for (const event& e : events) {
        snprintf(b, sizeof b,
                 "2024-%02d-%02dT%02d:%02d:%02d.250Z,%.4f,%.4f,%.2f,%s,md,\"3 km N of A, CA\",earthquake\n", e.mo, e.dm,
                 e.hh, e.mm, e.ss, e.lat, -e.lonw, e.dep, e.mag);
        s += b;
    }
    return s;
}

std::string fdsn_form()
{
    std::string s = "#EventID|Time|Latitude|Longitude|Depth/km|Author|MagType|Magnitude|EventLocationName\n";
    char b[200];
    int id = 0;
    for (const event& e : events) {
        snprintf(b, sizeof b, "ev%d|2024-%02d-%02dT%02d:%02d:%02d.5|%.4f|%.4f|%.2f|xx|md|%s|A, CA\n", ++id, e.mo, e.dm,
                 e.hh, e.mm, e.ss, e.lat, -e.lonw, e.dep, e.mag);
        s += b;
    }
    return s;
}

void use_real_programs(session& s)
{
    const std::string kivo = TESTBIN_DIR "/kivo_nowait";
    s.env = {{"TREMO_SELECT", bin_path("zadur")},
             {"TREMO_PLOT", kivo},
             {"TREMO_TEKPLOT", kivo},
             {"TREMO_OVERLAY", kivo}};
}

std::vector<tekop> decoded(const std::string& path) { return tek_decode(read_text(path)); }

struct box {
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// The frame: the bounding box of the long horizontal and vertical lines.
box frame_of(const std::vector<tekop>& ops)
{
    box b;
    int32_t x = 0, y = 0;
    for (const tekop& op : ops) {
        if (op.kind == tekkind::draw &&
            ((op.x == x && std::abs(op.y - y) >= 200) || (op.y == y && std::abs(op.x - x) >= 200)))
            for (const auto& [px, py] : {std::pair{x, y}, std::pair{op.x, op.y}}) {
                b.x0 = std::min(b.x0, px);
                b.x1 = std::max(b.x1, px);
                b.y0 = std::min(b.y0, py);
                b.y1 = std::max(b.y1, py);
            }
        if (op.kind == tekkind::move || op.kind == tekkind::draw) {
            x = op.x;
            y = op.y;
        }
    }
    return b;
}

using point = std::pair<double, double>;

// Each wanted point has one found point of its own within 3 device units.
::testing::AssertionResult same_points(std::vector<point> found, const std::vector<point>& want)
{
    if (found.size() != want.size())
        return ::testing::AssertionFailure() << found.size() << " found, " << want.size() << " wanted";
    for (const point& w : want) {
        auto near = std::find_if(found.begin(), found.end(), [&](const point& f) {
            return std::abs(f.first - w.first) <= 3 && std::abs(f.second - w.second) <= 3;
        });
        if (near == found.end())
            return ::testing::AssertionFailure() << "nothing at " << w.first << " " << w.second;
        found.erase(near);
    }
    return ::testing::AssertionSuccess();
}

// The tips of the ticks standing on the frame's foot.
std::vector<point> ticks(const std::vector<tekop>& ops, const box& f)
{
    std::vector<point> found;
    int32_t x = 0, y = 0;
    for (const tekop& op : ops) {
        if (op.kind == tekkind::draw && op.x == x && std::abs(y - f.y0) <= 4 && op.y > y + 4 && op.x > f.x0 + 2 &&
            op.x < f.x1 - 2)
            found.emplace_back(op.x, op.y);
        if (op.kind == tekkind::move || op.kind == tekkind::draw) {
            x = op.x;
            y = op.y;
        }
    }
    return found;
}

TEST(WholeRun, MagnitudeAgainstTimeFromEachForm)
{
    const std::pair<const char*, std::string> forms[] = {{"own", own_form()},
                                                         {"ComCat CSV", comcat_form()},
                                                         {"FDSN text", fdsn_form()}};
    for (const auto& [form, text] : forms) {
        session s;
        use_real_programs(s);
        s.file("cat.txt", text);
        const run_result r = s.run({"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "240301", "240303", "1", "y", "n"},
                                   {"tekout", "t.out"});
        EXPECT_EQ(r.status, 0) << form << r.out;
        EXPECT_EQ(r.err, "") << form;
        EXPECT_TRUE(s.left_in_tmp().empty());

        // One tick per selected event, from the frame's foot up to its
        // magnitude, at its time: the window runs from 1 March to 4 March
        // and from magnitude 0 to 4.5.
        const std::vector<tekop> ops = decoded(s.work + "/t.out");
        const box f = frame_of(ops);
        ASSERT_GT(f.x1 - f.x0, 1000) << form;
        const double from = gmt(2024, 3, 1), to = gmt(2024, 3, 4);
        std::vector<point> want;
        for (const event& e : events)
            if (e.in_area1) {
                const double t = gmt(2024, e.mo, e.dm, e.hh, e.mm, e.ss);
                want.emplace_back(f.x0 + (t - from) / (to - from) * (f.x1 - f.x0),
                                  f.y0 + atof(e.mag) / 4.5 * (f.y1 - f.y0));
            }
        EXPECT_TRUE(same_points(ticks(ops, f), want)) << form;
    }
}

// A label drawn by the plot program: a move to its place, a move to the
// first stroke, strokes, and a move back.
struct label {
    point at;
    int strokes;
};

std::vector<label> labels_inside(const std::vector<tekop>& ops, const box& f)
{
    auto is = [&](size_t k, tekkind kind) { return k < ops.size() && ops[k].kind == kind; };
    std::vector<label> v;
    for (size_t i = 0; i + 2 < ops.size(); i++) {
        const tekop &a = ops[i], &b = ops[i + 1];
        if (!is(i, tekkind::move) || !is(i + 1, tekkind::move) || !is(i + 2, tekkind::draw) ||
            (a.x == b.x && a.y == b.y))
            continue;
        // Strings of several characters move from one to the next; the
        // label ends with the move back near its place. Two moves in a row
        // start another label.
        int strokes = 0;
        size_t j = i + 2;
        bool closed = false;
        for (; j < ops.size(); j++) {
            if (is(j, tekkind::draw))
                strokes++;
            if (!is(j, tekkind::move))
                continue;
            if (std::abs(ops[j].x - a.x) <= 3 && std::abs(ops[j].y - a.y) <= 3) {
                closed = true;
                break;
            }
            if (is(j + 1, tekkind::move))
                break;
        }
        if (!closed)
            continue;
        if (a.x > f.x0 && a.x < f.x1 && a.y > f.y0 && a.y < f.y1)
            v.push_back({{double(a.x), double(a.y)}, strokes});
        i = j - 1;
    }
    return v;
}

TEST(WholeRun, OverlayMap)
{
    // Events and stations on a Mercator map of 37.5..37.8 N, 118.7..119.1 W.
    const double south = 37.5, north = 37.8, west = 119.1, east = 118.7;
    auto merc = [](double lat) { return std::log(std::tan(M_PI / 4 + lat * M_PI / 360)); };
    struct Case {
        const char* form;
        std::string catalogue;
        lines_t stations;  // the answers on stations
    };
    const Case cases[] = {
        {"own, station triangles", own_form(), {"2", "2", "4"}},
        {"own, station names", own_form(), {"2", "1", "4"}},
        {"ComCat CSV", comcat_form(), {"1"}},
        {"FDSN text", fdsn_form(), {"1"}},
    };
    for (const Case& c : cases) {
        session s;
        use_real_programs(s);
        s.file("cat.txt", c.catalogue);
        lines_t answers = {"1",     "cat.txt", "6",      "0 4.5",  "0 10",   "Long Valley", "1",
                           "x",     "n",       "250000", "d",      "37.5",   "37.8",        "119.1",
                           "118.7", "y",       "2",      "240301", "240303", "map.ovl",     "3"};
        answers.insert(answers.end(), c.stations.begin(), c.stations.end());
        const run_result r = s.run(answers);
        ASSERT_EQ(r.status, 0) << c.form << r.out << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(s.left_in_tmp().empty());

        const std::vector<tekop> ops = decoded(s.work + "/map.ovl");
        const box f = frame_of(ops);
        ASSERT_GT(f.x1 - f.x0, 500);
        auto place = [&](double lat, double lonw) {
            return point{f.x0 + (west - lonw) / (west - east) * (f.x1 - f.x0),
                         f.y0 + (merc(lat) - merc(south)) / (merc(north) - merc(south)) * (f.y1 - f.y0)};
        };
        std::vector<point> quakes, sites;
        for (const event& e : events)
            if (*e.mag && e.lat >= south && e.lat <= north && e.lonw >= east && e.lonw <= west && e.dep <= 10 &&
                atof(e.mag) <= 4.5 && e.dm <= 3)
                quakes.push_back(place(e.lat, e.lonw));
        if (c.stations.size() > 1)
            for (const station& st : stations)
                sites.push_back(place(st.lat, st.lonw));
        ASSERT_EQ(quakes.size(), 3u);

        // An X of four strokes for each event; a triangle of three for each
        // station, or its name.
        std::vector<point> xs, others;
        for (const label& l : labels_inside(ops, f)) {
            if (l.strokes == 4)
                xs.push_back(l.at);
            else
                others.push_back(l.at);
            if (c.stations == lines_t{"2", "2", "4"}) {
                EXPECT_TRUE(l.strokes == 4 || l.strokes == 3) << l.strokes;
            }
        }
        EXPECT_TRUE(same_points(xs, quakes)) << c.form;
        EXPECT_TRUE(same_points(others, sites)) << c.form;
    }
}

TEST(WholeRun, TheRotatedMapIsTheMapTurnedAtItsScale)
{
    // The two stations of the catalogue as triangles, on the map as it is
    // and rotated: the rotated one is turned a quarter turn, to the left,
    // and keeps its millimetres. The tek4014 has 4095 units over 350.5 mm
    // across, 3116 over 270.9 mm up.
    auto stations_of = [](const std::string& rotate) {
        session s;
        use_real_programs(s);
        s.file("cat.txt", own_form());
        const run_result r = s.run({"1",    "cat.txt", "6",      "0 4.5",   "0 10", "Long Valley", "1",     "x",
                                    rotate, "250000",  "d",      "37.5",    "37.8", "119.1",       "118.7", "y",
                                    "2",    "240301",  "240303", "map.ovl", "3",    "2",           "2",     "4"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const std::vector<tekop> ops = decoded(s.work + "/map.ovl");
        std::vector<point> v;
        for (const label& l : labels_inside(ops, frame_of(ops)))
            if (l.strokes == 3)
                v.push_back({l.at.first * 350.5 / 4095, l.at.second * 270.9 / 3116});
        return v;
    };
    const std::vector<point> upright = stations_of("n"), turned = stations_of("y");
    ASSERT_EQ(upright.size(), 2u);
    ASSERT_EQ(turned.size(), 2u);
    const double ux = upright[1].first - upright[0].first, uy = upright[1].second - upright[0].second;
    const double tx = turned[1].first - turned[0].first, ty = turned[1].second - turned[0].second;
    EXPECT_NEAR(std::hypot(tx, ty) / std::hypot(ux, uy), 1, 0.01);
    EXPECT_NEAR(std::remainder(std::atan2(ty, tx) - std::atan2(uy, ux), 2 * M_PI), M_PI / 2, 0.02);
}

TEST(WholeRun, EveryKindIsDrawn)
{
    // Two runs of three plots, each on a part of the screen.
    const lines_t runs[] = {
        {"2",       "cat.txt", "2",  "0 10",  "0 4.5", "1",  "2", "240301", "240303", "2",      "y", "y",
         "cat.txt", "3",       "12", "0 4.5", "0 10",  "",   "1", "2",      "240301", "240303", "5", "n",
         "y",       "cat.txt", "4",  "0 4.5", "0 10",  "10", "1", "2",      "240301", "240303", "6", "n"},
        {"1", "cat.txt", "5", "0 4.5", "0 10",  "2",    "1",        "2", "240301", "240303", "4",      "y",
         "y", "cat.txt", "7", "0 4.5", "0 10",  "",     "1.5 16.1", "1", "2",      "240301", "240303", "5",
         "n", "y",       "",  "1",     "0 4.5", "0 10", "1",        "3", "6",      "n"},
    };
    for (const lines_t& answers : runs) {
        session s;
        use_real_programs(s);
        s.file("cat.txt", comcat_form());
        const run_result r = s.run(answers, {"tekout", "t.out"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.err, "");
        const std::vector<tekop> ops = decoded(s.work + "/t.out");
        EXPECT_GT(std::count_if(ops.begin(), ops.end(), [](const tekop& o) { return o.kind == tekkind::draw; }), 100);
        EXPECT_TRUE(s.left_in_tmp().empty());
    }
}

TEST(WholeRun, TypedTextsWithTheRealPrograms)
{
    session s;
    use_real_programs(s);
    const std::string catalogue = "my cat $(id).txt", overlay = "ovl;$(touch`id`)#*";
    s.file(catalogue, own_form());
    const run_result r = s.run({"1",      catalogue, "6",     "0 4.5",  "0 10", "x\"; touch HACKED; \"",
                                "1",      ";",       "n",     "250000", "d",    "37.5",
                                "37.8",   "119.1",   "118.7", "y",      "2",    "240301",
                                "240303", overlay,   "3",     "2",      "1",    "4"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(s.left_in_work(), (lines_t{catalogue, overlay}));
    EXPECT_GT(read_text(s.work + "/" + overlay).size(), 100u);
    EXPECT_TRUE(s.left_in_tmp().empty());
}

TEST(WholeRun, CatalogueTheSelectionProgramRefuses)
{
    // Empty, text where a number belongs, a short row, a bad time: the
    // selection program says what is wrong, tremo that it failed.
    const std::string header = "time,latitude,longitude,depth,mag\n";
    const std::string broken[] = {
        "",
        header + "2024-03-01T05:17:45Z,37.6,abc,5,2\n",
        header + "2024-03-01T05:17:45Z,37.6,-118.9\n",
        header + "2024-13-01T05:17:45Z,37.6,-118.9,5,2\n",
    };
    for (const std::string& text : broken) {
        session s;
        use_real_programs(s);
        s.file("cat.txt", text);
        const run_result r = s.run({"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "240301", "240303", "1", "n", "n"},
                                   {"tekout", "t.out"});
        const std::string failed = "tremo: " + bin_path("zadur") + " ended with status 1\n";
        EXPECT_TRUE(r.err.starts_with("zadur: cat.txt")) << r.err;
        EXPECT_TRUE(r.err.ends_with(failed)) << r.err;
        EXPECT_EQ(r.status, 1);
        // The plot of nothing is still drawn.
        EXPECT_TRUE(in_order(r.out, {"Preparing Plot ..."}));
        EXPECT_FALSE(decoded(s.work + "/t.out").empty());
        EXPECT_TRUE(s.left_in_tmp().empty());
    }
}

TEST(WholeRun, TheExampleOfTheReadme)
{
    session s;
    use_real_programs(s);
    for (const char* f : {"quakes.csv", "quakes.cat", "answers"})
        std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + f, s.work + "/" + f);
    const run_result r = s.run_text(read_text(s.work + "/answers"), {"tekout", "plots.tek"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
    // The magnitude plot and the map on one screen: 14 of the 16 events are
    // in the span and the area, and all of them on the map, with 3 stations.
    const std::vector<tekop> ops = decoded(s.work + "/plots.tek");
    const auto erase = std::find_if(ops.begin(), ops.end(), [](const tekop& o) { return o.kind == tekkind::erase; });
    const auto map = std::find_if(erase + 1, ops.end(), [](const tekop& o) { return o.x == 0 && o.y == 0; });
    const std::vector<tekop> plot(erase, map), overlay(map, ops.end());
    EXPECT_EQ(ticks(plot, frame_of(plot)).size(), 14u);
    int xs = 0, triangles = 0;
    for (const label& l : labels_inside(overlay, frame_of(overlay))) {
        xs += l.strokes == 4;
        triangles += l.strokes == 3;
    }
    EXPECT_EQ(xs, 14);
    EXPECT_EQ(triangles, 3);
    EXPECT_EQ(read_text(s.work + "/map.ovl"), "");
}

}  // namespace
