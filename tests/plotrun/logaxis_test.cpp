// Logarithmic axes in whole plots: decade ticks and labels, thinned labels,
// the 1, 2, 5 steps of an axis shorter than two decades, the scan on the
// logarithms, lines cut at the plot window, and labels that never overprint.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "fixture.h"

namespace {

using logaxis = plot_test;

constexpr double CHARX = 3.4, CHARY = 5.7;  // tek4014 character cell, mm

// The text runs of a picture, a run that the screen edge broke in two
// joined again, without the empty title.
std::vector<tekop> labels_of(const picture& p)
{
    std::vector<tekop> got;
    const tekop* prev = nullptr;
    for (const auto& op : p.ops) {
        if (op.kind == tekkind::text && prev && prev->kind == tekkind::text && !got.empty())
            got.back().text += op.text;
        else if (op.kind == tekkind::text)
            got.push_back(op);
        prev = &op;
    }
    std::erase_if(got, [](const tekop& t) { return t.text.find_first_not_of(' ') == std::string::npos; });
    return got;
}

// A label and where its text starts, worked out from the window.
struct placed {
    std::string text;
    xy at;
};

// Decades over [lo, hi] on [a, z] mm: the place of v.
double log_mm(double v, double lo, double hi, double a, double z)
{
    return a + (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) * (z - a);
}

// x labels are centred on their ticks, their baseline 2 tick sizes and a
// character below the frame; y labels end 3 tick sizes (the decade ticks)
// left of it, on the tick's height.
xy x_label(const std::string& s, double mm, double pya)
{
    return {dev_x(mm - 0.5 * static_cast<double>(s.size()) * CHARX), dev_y(pya - 2 - CHARY)};
}
xy y_label(const std::string& s, double mm, double pxa)
{
    return {dev_x(pxa - 3 - static_cast<double>(s.size()) * CHARX), dev_y(mm)};
}

void expect_labels(const std::vector<tekop>& got, const std::vector<placed>& want)
{
    ASSERT_EQ(got.size(), want.size()) << tek_listing(got);
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].text, want[i].text) << i;
        EXPECT_TRUE(near({got[i].x, got[i].y}, want[i].at))
            << want[i].text << ": got (" << got[i].x << ", " << got[i].y << ") want (" << want[i].at.x << ", "
            << want[i].at.y << ")";
    }
}

// No two labels overprint. The x labels come first, on one baseline: their
// printing characters (a device character cell is 40 units wide) may not
// share a stretch of it. The y labels, stacked, are a line apart at least.
void expect_no_overprint(const std::vector<tekop>& labels)
{
    if (labels.empty())
        return;
    std::vector<tekop> row;
    std::vector<int32_t> ys;
    for (const auto& t : labels)
        if (t.y == labels[0].y)
            row.push_back(t);
        else
            ys.push_back(t.y);
    std::sort(row.begin(), row.end(), [](const tekop& a, const tekop& b) { return a.x < b.x; });
    for (size_t i = 1; i < row.size(); i++) {
        const tekop &a = row[i - 1], &b = row[i];
        const auto last = static_cast<int32_t>(a.text.find_last_not_of(' '));
        const auto first = static_cast<int32_t>(b.text.find_first_not_of(' '));
        EXPECT_LE(a.x + (last + 1) * 40, b.x + first * 40 + 1) << "\"" << a.text << "\" and \"" << b.text << "\"";
    }
    std::sort(ys.begin(), ys.end());
    for (size_t i = 1; i < ys.size(); i++)
        EXPECT_GE(ys[i] - ys[i - 1], dev_y(CHARY) - 1) << "y labels at " << ys[i - 1] << " and " << ys[i];
}

}  // namespace

// Decades labelled as far as they fit, tick by tick worked out from the
// window: partx 1 2 gives x 33.2 .. 169.25 mm (half the 350.5 mm screen, the
// left margin 33.2, the right 6); partx 1 3 gives 33.2 .. 110.83; party 1 3
// gives y 11.7 .. 75.75 (a third of 270.9 mm less 11.7 and 14.55 with the
// title's half line). The full height is 11.7 .. 256.35.
TEST_F(logaxis, DecadeLabels)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        double lo, hi;                   // both axes
        double pxz, pyz;                 // window's right and top edges, mm
        std::vector<double> xdec, ydec;  // the labelled values
        std::vector<std::string> xtext, ytext;
    } cases[] = {
        // clang-format off
        // 45 mm a decade: all four decades on both axes.
        {"1..1000", {"partx", "1", "2"}, 1, 1000, 169.25, 256.35, {1, 10, 100, 1000}, {1, 10, 100, 1000},
         {"1", "10", "100", "1000"}, {"1", "10", "100", "1000"}},
        {"0.01..100", {"partx", "1", "2"}, 0.01, 100, 169.25, 256.35, {0.01, 0.1, 1, 10, 100},
         {0.01, 0.1, 1, 10, 100}, {"0.01", "0.1", "1", "10", "100"}, {"0.01", "0.1", "1", "10", "100"}},
        // x: 8 decades on 77.6 mm are 2.9 characters each; every second
        // decade would need 23 characters with blanks of the 22 the axis
        // has, every third fits. y: 64 mm hold 7 labels of 1.5 lines, so
        // every second decade.
        {"1e-4..1e4 thinned", {"partx", "1", "3", "party", "1", "3"}, 1e-4, 1e4, 110.833, 75.75,
         {0.001, 1, 1000}, {1e-4, 0.01, 1, 100, 1e4}, {"0.001", "1", "1000"},
         {"1e-04", "0.01", "1", "100", "10000"}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lo = std::to_string(c.lo), hi = std::to_string(c.hi);
        std::vector<std::string> args{"f", "-", "xy", "loglog", "xa", lo, "xz", hi, "ya", lo, "yz", hi, "fast", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const picture p = plot(args, lo + " " + lo + "\n" + hi + " " + hi + "\n");
        ASSERT_EQ(p.status, 0) << p.out;
        std::vector<placed> want;
        for (size_t i = 0; i < c.xdec.size(); i++)
            want.push_back({c.xtext[i], x_label(c.xtext[i], log_mm(c.xdec[i], c.lo, c.hi, PXA, c.pxz), PYA)});
        for (size_t i = 0; i < c.ydec.size(); i++)
            want.push_back({c.ytext[i], y_label(c.ytext[i], log_mm(c.ydec[i], c.lo, c.hi, PYA, c.pyz), PXA)});
        const auto got = labels_of(p);
        expect_labels(got, want);
        expect_no_overprint(got);
    }
}

// The bottom ticks of 1..1000 on 136 mm: decades 3 mm long, twice and five
// times a decade 2 mm, the other multiples 1 mm (the closest two, 9 and 10,
// are 2.07 mm apart, more than the 2 mm tick spacing).
TEST_F(logaxis, DecadeTicks)
{
    const picture p = plot({"f", "-", "xy", "loglog", "xa", "1", "xz", "1000", "ya", "1", "yz", "1000", "partx", "1",
                            "2", "fast", "1", "axcntl", "1101"},
                           "1 1\n1000 1000\n");
    ASSERT_EQ(p.status, 0) << p.out;
    std::map<int32_t, std::vector<int32_t>> want;  // tick end row -> x
    for (int e = 0; e <= 3; e++) {
        for (int m = 1; m <= 9; m++) {
            const double v = m * std::pow(10.0, e);
            if (v > 1000)
                break;
            const double len = m == 1 ? 3 : m == 2 || m == 5 ? 2 : 1;
            want[dev_y(PYA - len)].push_back(dev_x(log_mm(v, 1, 1000, PXA, 169.25)));
        }
    }
    std::map<int32_t, std::vector<int32_t>> got;
    for (const xy& d : p.draws())
        if (d.y < dev_y(PYA) - 1)
            got[d.y].push_back(d.x);
    ASSERT_EQ(got.size(), 3u);
    for (const auto& [row, xs] : want) {
        ASSERT_EQ(got[row].size(), xs.size()) << "tick row " << row;
        for (size_t i = 0; i < xs.size(); i++)
            EXPECT_LE(std::abs(got[row][i] - xs[i]), 1) << "tick row " << row << " #" << i;
    }
}

// An axis of less than a decade: 0.5 .. 3 holds the 1, 2, 5 steps 0.5, 1
// and 2, each labelled (plain, without the decimals that line up linear
// labels).
TEST_F(logaxis, ShortAxisLabelsItsOneTwoFiveSteps)
{
    const picture p = plot({"f", "-", "xy", "linlog", "xa", "0", "xz", "1", "ya", "0.5", "yz", "3", "fast", "1"},
                           "0 0.5\n1 3\n");
    ASSERT_EQ(p.status, 0) << p.out;
    std::vector<tekop> ylabels;
    for (const auto& t : labels_of(p))
        if (t.x < dev_x(PXA) && t.y > dev_y(PYA - 3))
            ylabels.push_back(t);
    std::vector<placed> want;
    for (const auto& [v, s] : std::vector<std::pair<double, std::string>>{{0.5, "0.5"}, {1, "1"}, {2, "2"}})
        want.push_back({s, y_label(s, log_mm(v, 0.5, 3, PYA, PYZ_TITLE), PXA)});
    expect_labels(ylabels, want);
}

// The scan of a log axis fits the logarithms: margins are fractions of the
// log range, values of 0 or below count as 1 (where they are drawn), a
// fixed edge counts as it is drawn and stays. xy gives x a 10 % margin.
TEST_F(logaxis, ScanOnTheLogarithms)
{
    auto p10 = [](double e) { return static_cast<float>(std::pow(10.0, e)); };
    const double l2 = std::log10(2.0), l5 = std::log10(5.0);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        std::array<float, 4> want;
    } cases[] = {
        {"loglog 1 10 100", {"xy", "loglog"}, "1 1\n10 10\n100 100\n", {p10(-0.2), p10(2.2), p10(-0.2), p10(2.2)}},
        {"linlog 1..5", {"linlog"}, "1 2 3 4 5", {0, 4, p10(-0.1 * l5), p10(1.1 * l5)}},
        {"linln 1..5 scales alike", {"linln"}, "1 2 3 4 5", {0, 4, p10(-0.1 * l5), p10(1.1 * l5)}},
        {"0 counts as 1", {"linlog"}, "0 10 100", {0, 2, p10(-0.2), p10(2.2)}},
        {"a fixed edge", {"linlog", "dya", "2"}, "1 10 100", {0, 2, 2, p10(2 + 0.1 * (2 - l2))}},
        {"a fixed edge of 0 counts as 1", {"linlog", "dya", "0"}, "1 10 100", {0, 2, 0, p10(2.2)}},
        {"loglin: x on logarithms, y linear", {"xy", "loglin"}, "1 5\n1000 6\n", {p10(-0.3), p10(3.3), 4.9f, 6.1f}},
        {"lnlog", {"xy", "lnlog"}, "1 1\n100 1000\n", {p10(-0.2), p10(2.2), p10(-0.3), p10(3.3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"f", "-", "dump", "noframe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const picture p = plot(args, c.input);
        ASSERT_EQ(p.status, 0) << p.out;
        const auto d = p.dspaces();
        ASSERT_EQ(d.size(), 1u) << p.out;
        for (int i = 0; i < 4; i++)  // the dump prints six digits
            EXPECT_NEAR(d[0][i], c.want[i], 1e-5 * std::max(1.0f, std::abs(c.want[i]))) << "edge " << i;
    }
    // The plot of 1, 10, 100: decade labels only, none below 1.
    const picture p = plot({"f", "-", "xy", "loglog", "fast", "1"}, "1 1\n10 10\n100 100\n");
    ASSERT_EQ(p.status, 0);
    std::vector<std::string> texts;
    for (const auto& t : labels_of(p))
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "10", "100", "1", "10", "100"}));
}

// linlog with ya -5 yz 100: the data box admits y from -5, but the window
// starts at the image of 1 (11.7 mm) and 100 is at its top (256.35). The
// line through (0, 0.01), (1, 0.5), (2, 3), (3, 50), (4, 0), (5, 0.2) is cut
// where it crosses the window's bottom: (1, 0.5) .. (2, 3) enters at
// t = log 2 / log 6 of the way; 0 is drawn at the image of 1, on the edge;
// the rest lies below and is left out, dots included.
TEST_F(logaxis, NothingBelowTheWindow)
{
    text_file("d", "0 0.01\n1 0.5\n2 3\n3 50\n4 0\n5 0.2\n");
    auto x = [](double v) { return PXA + v / 5 * (PXZ - PXA); };
    auto y = [](double v) { return PYA + std::log10(v) / 2 * (PYZ_TITLE - PYA); };
    const double t = std::log10(2.0) / std::log10(6.0);
    const xy in{dev_x(x(1) + t * (x(2) - x(1))), dev_y(PYA)};
    const xy p3{dev_x(x(2)), dev_y(y(3))}, p50{dev_x(x(3)), dev_y(y(50))}, p0{dev_x(x(4)), dev_y(PYA)};
    struct Case {
        const char* style;
        std::vector<xy> draws;  // a dot is a move and a draw to the same place
    } cases[] = {
        {"con", {in, p3, p50, p0}},
        {"point", {p3, p50, p0}},
        {"noclip", {in, p3, p50, p0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const picture p = plot(
            {"f", "d", "xy", "linlog", "xa", "0", "xz", "5", "ya", "-5", "yz", "100", c.style, "noframe", "fast", "1"});
        ASSERT_EQ(p.status, 0) << p.out;
        const auto d = p.draws();
        ASSERT_EQ(d.size(), c.draws.size()) << tek_listing(p.ops);
        for (size_t i = 0; i < d.size(); i++)
            EXPECT_TRUE(near(d[i], c.draws[i])) << i;
        for (const auto& op : p.ops) {
            if (op.kind == tekkind::draw) {
                EXPECT_GE(op.y, dev_y(PYA)) << tek_line(op);
            }
        }
    }
    // With the frame the axes draw below it (ticks, labels), the data not:
    // every vector below the window is a vertical tick mark.
    const picture f = plot({"f", "d", "xy", "linlog", "xa", "0", "xz", "5", "ya", "-5", "yz", "100", "fast", "1"});
    ASSERT_EQ(f.status, 0);
    const tekop* prev = nullptr;
    for (const auto& op : f.ops) {
        if (op.kind == tekkind::draw && op.y < dev_y(PYA)) {
            ASSERT_TRUE(prev && prev->kind == tekkind::move) << tek_line(op);
            EXPECT_EQ(prev->x, op.x) << tek_line(op);
            EXPECT_EQ(prev->y, dev_y(PYA)) << tek_line(op);
        }
        prev = &op;
    }
}

// Crowded numeric axes, linear and logarithmic, in kivo and in kivom (whose
// six-column labels are mostly blanks): no two labels overprint.
TEST_F(logaxis, LabelsNeverOverprint)
{
    text_file("wide", "-100000 -0.003\n111000 0.003\n");
    text_file("small", "0 1000000\n0.0199 1007400\n");
    text_file("span", "1e-20 1e-20\n1e20 1e20\n");
    const std::vector<std::vector<std::string>> cases = {
        {"f", "wide", "xy", "partx", "2", "4", "party", "1", "2"},
        {"f", "small", "xy", "partx", "1", "5"},
        {"f", "small", "xy", "partx", "1", "8"},
        {"f", "span", "xy", "loglog", "xa", "1e-20", "xz", "1e20", "ya", "1e-20", "yz", "1e20", "partx", "1", "3"},
        {"f", "span", "xy", "loglog", "partx", "1", "4", "party", "1", "4"},
        {"f", "span", "xy", "lnln", "xa", "1e-3", "xz", "1e5", "partx", "2", "5"},
    };
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        for (const auto& args : cases) {
            std::vector<std::string> a = args;
            a.insert(a.end(), {"fast", "1"});
            SCOPED_TRACE(std::string(prog) + " " + args[1] + " " + args[args.size() - 1]);
            const picture p = plot(a, "", prog);
            ASSERT_EQ(p.status, 0) << p.out;
            const auto labels = labels_of(p);
            EXPECT_GE(labels.size(), 4u);
            expect_no_overprint(labels);
        }
    }
}
