// Whole runs: tremo with the catalogue-selection program zadur and the plot
// program kivo (its test build) on a small catalogue in each form, the
// plots decoded from the terminal stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>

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

// The texts under the frame, each with the x of its middle.
std::vector<std::pair<std::string, double>> axis_labels(const std::vector<tekop>& ops, const box& f)
{
    std::vector<std::pair<std::string, double>> v;
    for (const tekop& op : ops)
        if (op.kind == tekkind::text && op.y < f.y0 - 10)
            v.emplace_back(op.text, op.x + op.text.size() * tek_charw / 2.0);
    return v;
}

TEST(WholeRun, AYearOutsideTheTwoDigitWindowKeepsItsCentury)
{
    // A span of 1 to 3 March typed with the century: the time axis runs
    // from 1 to 4 March of that year, labelled at its days, and every event
    // stands at its time. (In 2053 the plot's single-precision x holds the
    // axis end, 4 March, exactly, so its label is drawn.)
    for (const int year : {1940, 2053}) {
        session s;
        use_real_programs(s);
        struct quake {
            int dm, hh, mm, ss;
            double mag;
        };
        const quake quakes[] = {{1, 5, 17, 45, 2.05}, {2, 11, 48, 30, 3.41}, {3, 14, 22, 3, 1.6}};
        std::string text;
        char b[96];
        for (const quake& q : quakes) {
            snprintf(b, sizeof b, "%04d03%02d%02d%02d%02d 37.6 118.9 5 %.2f\n", year, q.dm, q.hh, q.mm, q.ss, q.mag);
            text += b;
        }
        s.file("cat.txt", text);
        const std::string y = std::to_string(year);
        const run_result r = s.run({"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", y + "0301000000", y + "0303000000",
                                    "1", "y", "n"},
                                   {"tekout", "t.out"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(in_order(r.out, {" adate " + y + "0301000000 zdate " + y + "0304000000 ",
                                     " from " + y + "0301000000 to " + y + "0304000000 "}));

        const std::vector<tekop> ops = decoded(s.work + "/t.out");
        const box f = frame_of(ops);
        ASSERT_GT(f.x1 - f.x0, 1000) << year;
        const double from = gmt(year, 3, 1), to = gmt(year, 3, 4);
        auto at = [&](double t) { return f.x0 + (t - from) / (to - from) * (f.x1 - f.x0); };
        const auto labels = axis_labels(ops, f);
        const std::pair<const char*, int> want[] = {{"Mar", 1}, {"2", 2}, {"3", 3}, {"4", 4}};
        ASSERT_EQ(labels.size(), std::size(want)) << year << " " << (labels.empty() ? "" : labels[0].first);
        for (size_t k = 0; k < labels.size(); k++) {
            EXPECT_EQ(labels[k].first, want[k].first) << year;
            EXPECT_NEAR(labels[k].second, at(gmt(year, 3, want[k].second)), 3) << year << " " << want[k].first;
        }
        std::vector<point> tips;
        for (const quake& q : quakes)
            tips.emplace_back(at(gmt(year, 3, q.dm, q.hh, q.mm, q.ss)), f.y0 + q.mag / 4.5 * (f.y1 - f.y0));
        EXPECT_TRUE(same_points(ticks(ops, f), tips)) << year;
    }
}

TEST(WholeRun, MagnitudesBelowZeroAreDrawn)
{
    // Magnitudes -1 to 2: the y axis starts at -1, and each tick runs
    // from 0 to its magnitude, down for the ones below 0.
    session s;
    use_real_programs(s);
    struct quake {
        int dm;
        double mag;
    };
    const quake quakes[] = {{1, -0.8}, {2, 0.5}, {3, 1.7}, {3, -1.0}};
    std::string text;
    char b[96];
    for (const quake& q : quakes) {
        snprintf(b, sizeof b, "202403%02d051745 37.6 118.9 5 %.2f\n", q.dm, q.mag);
        text += b;
    }
    s.file("cat.txt", text);
    const run_result r = s.run({"1", "cat.txt", "1", "-1 2", "0 10", "1", "2", "240301", "240303", "1", "y", "n"},
                               {"tekout", "t.out"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    const std::vector<tekop> ops = decoded(s.work + "/t.out");
    const box f = frame_of(ops);
    ASSERT_GT(f.y1 - f.y0, 1000);
    auto y = [&](double mag) { return f.y0 + (mag + 1) / 3 * (f.y1 - f.y0); };
    auto x = [&](int dm) {
        return f.x0 + (gmt(2024, 3, dm, 5, 17, 45) - gmt(2024, 3, 1)) / (3 * 86400.0) * (f.x1 - f.x0);
    };
    // The labels left of the frame, each at the height of its value.
    std::vector<std::pair<std::string, int32_t>> labels;
    for (const tekop& op : ops)
        if (op.kind == tekkind::text && op.x < f.x0 && op.y >= f.y0 - 3)
            labels.emplace_back(op.text, op.y);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front().first, "-1.0");
    EXPECT_NEAR(labels.front().second, f.y0, 3);
    const auto zero = std::find_if(labels.begin(), labels.end(), [](const auto& l) { return l.first == "0.0"; });
    ASSERT_NE(zero, labels.end());
    EXPECT_NEAR(zero->second, y(0), 3);
    // The ticks: a dot at the foot, then the line to the magnitude.
    size_t n = 0;
    for (size_t i = 0; i + 2 < ops.size(); i++) {
        const tekop &a = ops[i], &dot = ops[i + 1], &tip = ops[i + 2];
        if (a.kind != tekkind::move || dot.kind != tekkind::draw || dot.x != a.x || dot.y != a.y ||
            tip.kind != tekkind::draw || tip.x != a.x || std::abs(a.y - y(0)) > 3)
            continue;
        ASSERT_LT(n, std::size(quakes));
        EXPECT_NEAR(a.x, x(quakes[n].dm), 3) << n;
        // The frame's corners lie a few units apart.
        EXPECT_NEAR(tip.y, y(quakes[n].mag), 5) << n;
        n++;
    }
    EXPECT_EQ(n, std::size(quakes));
}

// A bar as drawn: a dot at its left foot, then its four sides.
struct bar {
    double left, right, height;  // device units; the height above the foot
};

// The bars after the last text (the title), where the data are drawn.
::testing::AssertionResult bars_of(const std::vector<tekop>& ops, std::vector<bar>& found)
{
    size_t i = ops.size();
    while (i > 0 && ops[i - 1].kind != tekkind::text)
        i--;
    while (i + 1 < ops.size() && ops[i + 1].kind != tekkind::draw)
        i++;
    auto near = [](int32_t a, int32_t b) { return std::abs(a - b) <= 2; };
    for (; i + 1 < ops.size() && ops[i].kind == tekkind::move && ops[i + 1].kind == tekkind::draw; i += 6) {
        if (i + 5 >= ops.size())
            return ::testing::AssertionFailure() << "a bar cut short at op " << i;
        const tekop &p = ops[i], &q = ops[i + 2], &r = ops[i + 3], &t = ops[i + 4], &u = ops[i + 5];
        bool drawn = true;
        for (size_t k = i + 1; k <= i + 5; k++)
            drawn = drawn && ops[k].kind == tekkind::draw;
        if (!drawn || ops[i + 1].x != p.x || ops[i + 1].y != p.y || !near(q.y, p.y) || !near(r.x, q.x) ||
            !near(t.y, r.y) || !near(t.x, p.x) || !near(u.x, p.x) || !near(u.y, p.y))
            return ::testing::AssertionFailure() << "no bar at op " << i << ": " << tek_line(p);
        found.push_back({double(p.x), double(q.x), double(r.y - p.y)});
    }
    // The beam is parked at the end.
    for (; i < ops.size(); i++)
        if (ops[i].kind != tekkind::move || ops[i].x != 0 || ops[i].y != 0)
            return ::testing::AssertionFailure() << "after the bars: " << tek_line(ops[i]);
    return ::testing::AssertionSuccess();
}

TEST(WholeRun, EachBarStandsOverItsOwnInterval)
{
    // Events at area 1's centre, depth 5 unless given. A bar is given in data
    // units: the interval's ends and its count. Every plot starts with a bar
    // of no height from one unit before the first interval (the plot
    // program's room for a first bar) to the first interval's start.
    struct quake {
        const char* time;
        double dep = 5;
    };
    struct Case {
        const char* name;
        std::vector<quake> events;
        lines_t kind;           // the kind and its questions
        const char *from, *to;  // the span as typed
        double xa, xz;          // the x axis: one unit before the first interval to the span's end
        std::vector<bar> want;  // in data units
    };
    const double h = 3600, m1 = gmt(2024, 3, 1), d1 = gmt(1988, 2, 1), y1 = gmt(1940, 3, 1);
    const Case cases[] = {
        {"5, 5 and 4 events on 1, 2 and 3 March, per day",
         {{"20240301010000"},
          {"20240301020000"},
          {"20240301030000"},
          {"20240301040000"},
          {"20240301050000"},
          {"20240302000000"},
          {"20240302020000"},
          {"20240302030000"},
          {"20240302040000"},
          {"20240302235959"},
          {"20240303010000"},
          {"20240303020000"},
          {"20240303030000"},
          {"20240303235900"}},
         {"3", "24", "0 5", "0 20", ""},
         "240301",
         "240303",
         m1 - 1,
         m1 + 72 * h,
         {{m1 - 1, m1, 0}, {m1, m1 + 24 * h, 5}, {m1 + 24 * h, m1 + 48 * h, 5}, {m1 + 48 * h, m1 + 72 * h, 4}}},
        {"six hours: two events, an empty interval, one event",
         {{"19880201010000"}, {"19880201055900"}, {"19880201140000"}},
         {"3", "6", "0 5", "0 20", ""},
         "880201",
         "880201",
         d1 - 1,
         d1 + 24 * h,
         {{d1 - 1, d1, 0}, {d1, d1 + 6 * h, 2}, {d1 + 6 * h, d1 + 12 * h, 0}, {d1 + 12 * h, d1 + 18 * h, 1}}},
        {"per day in 1940",
         {{"19400301120000"}, {"19400303000000"}, {"19400303230000"}},
         {"3", "24", "0 5", "0 20", ""},
         "19400301000000",
         "19400303000000",
         y1 - 1,
         y1 + 72 * h,
         {{y1 - 1, y1, 0}, {y1, y1 + 24 * h, 1}, {y1 + 24 * h, y1 + 48 * h, 0}, {y1 + 48 * h, y1 + 72 * h, 2}}},
        {"depths 0 to 10 by 5",
         {{"20240301010000", 1}, {"20240301020000", 2}, {"20240301030000", 7}},
         {"5", "0 5", "0 10", "5"},
         "240301",
         "240303",
         -1,
         10,
         {{-1, 0, 0}, {0, 5, 2}, {5, 10, 1}}},
        {"depths 2 to 11 by 3",
         {{"20240301010000", 2.5},
          {"20240301020000", 3},
          {"20240301030000", 6},
          {"20240301040000", 9},
          {"20240301050000", 10.9}},
         {"5", "0 5", "2 11", "3"},
         "240301",
         "240303",
         1,
         11,
         {{1, 2, 0}, {2, 5, 2}, {5, 8, 1}, {8, 11, 2}}},
    };
    for (const Case& c : cases) {
        session s;
        use_real_programs(s);
        std::string text;
        for (const quake& e : c.events)
            text += std::string(e.time) + " 37.6 118.9 " + std::to_string(e.dep) + " 1.0\n";
        s.file("cat.txt", text);
        lines_t answers = {"1", "cat.txt"};
        answers.insert(answers.end(), c.kind.begin(), c.kind.end());
        answers.insert(answers.end(), {"1", "2", c.from, c.to, "1", "y", "n"});
        const run_result r = s.run(answers, {"tekout", "t.out"});
        ASSERT_EQ(r.status, 0) << c.name << r.out << r.err;

        const std::vector<tekop> ops = decoded(s.work + "/t.out");
        const box f = frame_of(ops);
        std::vector<bar> found;
        ASSERT_TRUE(bars_of(ops, found)) << c.name;
        ASSERT_EQ(found.size(), c.want.size()) << c.name;
        // The y axis runs from 0 to the largest count and a tenth.
        double most = 0;
        for (const bar& b : c.want)
            most = std::max(most, b.height);
        auto x = [&](double v) { return f.x0 + (v - c.xa) / (c.xz - c.xa) * (f.x1 - f.x0); };
        for (size_t k = 0; k < found.size(); k++) {
            EXPECT_NEAR(found[k].left, x(c.want[k].left), 3) << c.name << ", bar " << k;
            EXPECT_NEAR(found[k].right, x(c.want[k].right), 3) << c.name << ", bar " << k;
            EXPECT_NEAR(found[k].height, c.want[k].height / (1.1 * most) * (f.y1 - f.y0), 3) << c.name << ", bar " << k;
        }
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

// The frame of a plot under a transformation, whose edges are chains of
// short vectors: the box of the long horizontal and vertical chains.
box chained_frame(const std::vector<tekop>& ops)
{
    box b;
    int32_t x = 0, y = 0, from = 0;
    char chain = 0;  // 'h' or 'v' while a chain of such vectors goes on
    for (const tekop& op : ops) {
        if (op.kind == tekkind::draw && (op.x != x || op.y != y)) {
            const char dir = op.y == y ? 'h' : op.x == x ? 'v' : 0;
            if (dir != chain)
                from = dir == 'h' ? x : y;
            chain = dir;
            if (dir == 'h' && std::abs(op.x - from) >= 1000) {
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
            if (dir == 'v' && std::abs(op.y - from) >= 1000) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
            }
        } else if (op.kind != tekkind::draw) {
            chain = 0;
        }
        if (op.kind == tekkind::move || op.kind == tekkind::draw) {
            x = op.x;
            y = op.y;
        }
    }
    return b;
}

// The place of magnitude m and count n in a frame whose x runs from xa to xz
// and whose y, a log axis, from 0.5 to yz.
point magfreq_place(const box& f, double xa, double xz, double yz, double m, double n)
{
    return {f.x0 + (m - xa) / (xz - xa) * (f.x1 - f.x0),
            f.y0 + (std::log10(n) - std::log10(0.5)) / (std::log10(yz) - std::log10(0.5)) * (f.y1 - f.y0)};
}

struct magfreq_plot {
    std::string title;
    std::vector<point> octagons, triangles;      // label places by their strokes
    std::vector<std::pair<point, point>> lines;  // long sloped vectors
    box frame;
};

// Kind 8 of the magnitudes (hundredths) drawn by tremo with zadur and kivo.
magfreq_plot magfreq_run(const std::vector<int>& hundredths)
{
    session s;
    use_real_programs(s);
    std::string text;
    char b[96];
    for (size_t k = 0; k < hundredths.size(); k++) {
        // Ten seconds apart from 1 March 2024.
        const long t = static_cast<long>(k) * 10;
        snprintf(b, sizeof b, "202403%02ld%02ld%02ld%02ld 37.6 118.9 5 %d.%02d\n", 1 + t / 86400, t / 3600 % 24,
                 t / 60 % 60, t % 60, hundredths[k] / 100, hundredths[k] % 100);
        text += b;
    }
    s.file("cat.txt", text);
    const run_result r = s.run({"1", "cat.txt", "8", "0 9", "0 20", "1", "2", "240301", "240303", "1", "y", "n"},
                               {"tekout", "t.out"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(s.left_in_tmp().empty());
    const std::vector<tekop> ops = decoded(s.work + "/t.out");
    magfreq_plot p;
    p.frame = chained_frame(ops);
    EXPECT_GT(p.frame.x1 - p.frame.x0, 1000);
    EXPECT_GT(p.frame.y1 - p.frame.y0, 1000);
    // The later plot cycles leave blank titles.
    for (const tekop& op : ops)
        if (op.kind == tekkind::text && op.y > p.frame.y1 && p.title.empty() && op.text != " ")
            p.title = op.text;
    for (const label& l : labels_inside(ops, p.frame)) {
        if (l.strokes == 6)
            p.octagons.push_back(l.at);
        else if (l.strokes == 3)
            p.triangles.push_back(l.at);
        else
            ADD_FAILURE() << "a label of " << l.strokes << " strokes at " << l.at.first << " " << l.at.second;
    }
    int32_t x = 0, y = 0;
    for (const tekop& op : ops) {
        if (op.kind == tekkind::draw && op.x != x && op.y != y && std::hypot(op.x - x, op.y - y) > 100)
            p.lines.push_back({{x, y}, {op.x, op.y}});
        if (op.kind == tekkind::move || op.kind == tekkind::draw) {
            x = op.x;
            y = op.y;
        }
    }
    return p;
}

TEST(WholeRun, MagnitudeFrequencyOfHandMadeCatalogues)
{
    struct bin {
        double m;
        long count, cumulative;
    };
    struct Case {
        const char* name;
        std::vector<int> hundredths;
        const char* title;
        double xa, xz, yz;  // the axes: a bin beyond the bins; to twice the events, at least 10
        std::vector<bin> bins;
        std::vector<point> line;  // its ends in magnitude and count; none without a fit
    };
    const Case cases[] = {
        // Mc 2.0 (three events); the nine at and above it have the mean
        // 20.9 / 9 = 2.322222, so b = log10(e) / (2.322222 - 1.95) = 1.166761;
        // their squares about the mean sum to 1.275556, so sigma =
        // 2.3 b^2 sqrt(1.275556 / 72) = 0.416750; a = log10(9) + 2 b =
        // 3.287765. The line runs from (2.0, 9) down to the foot, 0.5, at
        // (a - log10(0.5)) / b = 3.075861.
        {"a fit",
         {180, 190, 200, 200, 200, 210, 210, 230, 250, 280, 310},
         "Mc 2.0  b 1.17 +- 0.42  a 3.29  n 9",
         1.7,
         3.2,
         22,
         {{1.8, 1, 11},
          {1.9, 1, 10},
          {2.0, 3, 9},
          {2.1, 2, 6},
          {2.2, 0, 4},
          {2.3, 1, 4},
          {2.4, 0, 3},
          {2.5, 1, 3},
          {2.6, 0, 2},
          {2.7, 0, 2},
          {2.8, 1, 2},
          {2.9, 0, 1},
          {3.0, 0, 1},
          {3.1, 1, 1}},
         {{2.0, 9}, {3.075861, 0.5}}},
        // All at and above Mc in one bin.
        {"no fit",
         {300, 250, 300},
         "No b-value  n 3",
         2.4,
         3.1,
         10,
         {{2.5, 1, 3}, {2.6, 0, 2}, {2.7, 0, 2}, {2.8, 0, 2}, {2.9, 0, 2}, {3.0, 2, 2}},
         {}},
    };
    for (const Case& c : cases) {
        const magfreq_plot p = magfreq_run(c.hundredths);
        EXPECT_EQ(p.title, c.title) << c.name;
        std::vector<point> octagons, triangles;
        for (const bin& b : c.bins) {
            octagons.push_back(magfreq_place(p.frame, c.xa, c.xz, c.yz, b.m, b.cumulative));
            if (b.count > 0)
                triangles.push_back(magfreq_place(p.frame, c.xa, c.xz, c.yz, b.m, b.count));
        }
        EXPECT_TRUE(same_points(p.octagons, octagons)) << c.name;
        EXPECT_TRUE(same_points(p.triangles, triangles)) << c.name;
        if (c.line.empty()) {
            EXPECT_TRUE(p.lines.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(p.lines.empty()) << c.name;
        EXPECT_TRUE(same_points({p.lines.front().first, p.lines.back().second},
                                {magfreq_place(p.frame, c.xa, c.xz, c.yz, c.line[0].first, c.line[0].second),
                                 magfreq_place(p.frame, c.xa, c.xz, c.yz, c.line[1].first, c.line[1].second)}))
            << c.name;
    }
}

TEST(WholeRun, MagnitudeFrequencyDrawnFromBOne)
{
    // 20,000 magnitudes from b = 1 above 1.0, those below 1.95 kept with the
    // chance 10^(5 (m - 1.95)): the catalogue is complete from the 2.0 bin
    // on, which holds the most events. Drawn by the inverse of the
    // distribution from a fixed seed, written in hundredths.
    std::mt19937 g(19350101);
    auto uniform = [&] { return (static_cast<double>(g()) + 0.5) / 4294967296.0; };
    std::vector<int> hundredths;
    while (hundredths.size() < 20000) {
        const double m = 1.0 - std::log10(uniform());
        if (m >= 1.95 || uniform() < std::pow(10.0, 5 * (m - 1.95)))
            hundredths.push_back(static_cast<int>(std::lround(m * 100)));
    }
    const magfreq_plot p = magfreq_run(hundredths);
    double mc = 0, b = 0, sigma = 0, a = 0;
    long n = 0;
    ASSERT_EQ(sscanf(p.title.c_str(), "Mc %lf  b %lf +- %lf  a %lf  n %ld", &mc, &b, &sigma, &a, &n), 5) << p.title;
    EXPECT_EQ(p.title.substr(0, 7), "Mc 2.0 ");
    EXPECT_NEAR(b, 1.0, 0.05);
    // One octagon per bin from the lowest to the highest, one triangle per
    // bin with events, binned here to the nearest tenth, halves up.
    std::map<int, long> count;
    for (const int h : hundredths)
        count[(h + 5) / 10]++;
    const int bins = count.rbegin()->first - count.begin()->first + 1;
    EXPECT_EQ(p.octagons.size(), static_cast<size_t>(bins));
    EXPECT_EQ(p.triangles.size(), count.size());
    long at_mc = 0;
    for (const auto& [k, c] : count)
        at_mc += k >= 20 ? c : 0;
    EXPECT_EQ(n, at_mc);
    EXPECT_EQ(p.lines.size(), 1u);
}

TEST(WholeRun, TheSessionFileOfTheReadmeDrawsItsAnswers)
{
    // The example's session by name draws what its answers draw, and the
    // README shows it line for line.
    std::vector<std::string> picture;
    for (const bool named : {false, true}) {
        session s;
        use_real_programs(s);
        for (const char* f : {"quakes.csv", "quakes.cat", "answers", "quakes.ses"})
            std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + f, s.work + "/" + f);
        const run_result r = named ? s.run({}, {"session", "quakes.ses", "tekout", "plots.tek"})
                                   : s.run_text(read_text(s.work + "/answers"), {"tekout", "plots.tek"});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        picture.push_back(read_text(s.work + "/plots.tek"));
    }
    EXPECT_GT(picture[0].size(), 1000u);
    EXPECT_EQ(picture[1], picture[0]);
    std::vector<std::string> shown;
    for (const std::string& l : lines(read_text(EXAMPLES_DIR "/quakes.ses")))
        if (!l.starts_with("#"))
            shown.push_back("    " + l + "\n");
    EXPECT_TRUE(in_order(read_text(EXAMPLES_DIR "/../README.md"), shown));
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
