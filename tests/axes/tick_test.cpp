// Numeric ticks: step choice, grading, the label budget, the label forms
// of kivo and kivom, decimal alignment, and bad ranges.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "plot.h"
#include "program.h"

namespace {

const bool short_labels = this_program.gcvt_labels;

std::string pad6(const std::string& s) { return s.size() < 6 ? std::string(6 - s.size(), ' ') + s : s; }

// The label of a variant for a number's shortest six-digit text.
std::string lab(const std::string& shortest) { return short_labels ? shortest : pad6(shortest); }

// Arrays of exactly maxtics entries on the heap, so that an overrun shows
// under the address sanitizer.
struct Ticks {
    std::vector<double> locs = std::vector<double>(maxtics);
    std::vector<int32_t> levels = std::vector<int32_t>(maxtics);
    std::vector<const char*> labels = std::vector<const char*>(maxtics);
    int32_t n = 0;

    int32_t run(double lo, double hi, int32_t maxtic, int32_t zlab, int32_t zchr)
    {
        return n = tic(lo, hi, locs.data(), levels.data(), labels.data(), maxtic, zlab, zchr);
    }
    std::string label(int32_t i) const { return labels[i] ? labels[i] : "(none)"; }
};

// 0..100 on the 311.3 mm axis of the tek4014: maxtic 155, zchr 91.
TEST(Tic, HundredUnitsOnAWideAxis)
{
    Ticks t;
    ASSERT_EQ(101, t.run(0, 100, 155, 99999, 91));
    for (int32_t i = 0; i <= 100; i++) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(i, t.locs[i]);
        // One level for the unit step, one more per coarser step with two or
        // more ticks in range (100, 50, 10, 5) that also falls here.
        const int32_t level = 1 + (i % 100 == 0) + (i % 50 == 0) + (i % 10 == 0) + (i % 5 == 0);
        EXPECT_EQ(level, t.levels[i]);
        // kivo labels levels 2 and up (62 characters with blanks fit in 91,
        // level 1 does not); kivom's six-column labels already overflow at
        // level 2 (21 x 7 = 147), so it labels levels 3 and up.
        const bool labelled = short_labels ? i % 5 == 0 : i % 10 == 0;
        EXPECT_EQ(labelled ? lab(std::to_string(i)) : "(none)", t.label(i));
    }
}

TEST(Tic, DebugTrace)
{
    Ticks t;
    testing::internal::CaptureStdout();
    t.run(0, 100, 155, 99999, 91);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());

    debug = 1;
    testing::internal::CaptureStdout();
    t.run(0, 100, 155, 99999, 91);
    debug = 0;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, out.find("tic(0, 100, ")) << out;
    EXPECT_NE(std::string::npos, out.find(", 155, 99999, 91)\n")) << out;
    EXPECT_NE(std::string::npos, out.find("  6: delta =       100  locat =         0 ...   6: num_tic =   2\n"));
    // Levels 0..11 were tried; the 0.5 step (201 ticks) exceeded 155.
    EXPECT_NE(std::string::npos,
              out.find("level = 10  num_tic = 101\n"
                       "beg:      0      0      0      0      0      0      0      0      0      0      0      0\n"
                       "del: 100000  50000  10000   5000   1000    500    100     50     10      5      1    0.5\n"))
        << out;
    if (short_labels) {
        EXPECT_NE(std::string::npos, out.find("tic_lab: 5  0:  1  1   1 <0>\n"));
        EXPECT_NE(std::string::npos, out.find("tic_lab: 5 100:  3  2   4 <100>\n"));
        // All 101 labels take 193 characters: 294 with blanks.
        EXPECT_NE(std::string::npos, out.find("tic_lab: 193 91 asiz = 2  zsiz = 5\n"
                                              "tic_lab: 2 = 0 + 1 + (294 > 91 || 101 > 99999)\n"))
            << out;
    } else {
        EXPECT_NE(std::string::npos, out.find("tic_lab: 126 91 asiz = 3  zsiz = 5\n"
                                              "tic_lab: 3 = 1 + 1 + (147 > 91 || 21 > 99999)\n"))
            << out;
    }
}

TEST(Tic, StepChoice)
{
    struct Case {
        const char* what;
        double lo, hi;
        int32_t maxtic;
        int32_t n;
        double beg, step;
    } cases[] = {
        // 5 ticks at the 100000 step fit, 9 at 50000 do not: nothing below
        // the first level is left to choose.
        {"only the coarsest step fits", 0, 400000, 5, 0, 0, 0},
        {"not even the coarsest step fits", 0, 1e6, 10, 0, 0, 0},
        {"steps of 5 from a negative start", -7.3, 12, 5, 4, -5, 5},
        {"steps of 0.5 off zero", 100000.2, 100003.9, 10, 7, 100000.5, 0.5},
        // Below 0.00001: 5e-06 is the finest step ever chosen (the 1e-06
        // level is the last one tried).
        {"steps of 5e-06", 0.0000123, 0.0000623, 155, 10, 0.000015, 0.000005},
        {"the 1e-06 level is never chosen", 0, 0.00002, 155, 5, 0, 0.000005},
        // A caller's maxtic above 256 is held at 256: 101 ticks of 5, not
        // 501 of 1.
        {"at most 256 ticks", 0, 500, 1000, 101, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ticks t;
        ASSERT_EQ(c.n, t.run(c.lo, c.hi, c.maxtic, 99999, 99999));
        for (int32_t i = 0; i < c.n; i++)
            EXPECT_NEAR(c.beg + i * c.step, t.locs[i], c.step * 1e-9);
    }
}

TEST(Tic, SmallStepsAndTheirLabels)
{
    Ticks t;
    ASSERT_EQ(10, t.run(0.0000123, 0.0000623, 155, 99999, 99999));
    const char* text[] = {"1.5e-05", "2e-05",   "2.5e-05", "3e-05",   "3.5e-05",
                          "4e-05",   "4.5e-05", "5e-05",   "5.5e-05", "6e-05"};
    for (int32_t i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        // The 1e-05 step has five ticks in range, the 5e-05 step only one.
        EXPECT_EQ(i % 2 ? 2 : 1, t.levels[i]);
        EXPECT_EQ(lab(text[i]), t.label(i));
    }
}

// -0.2 + 2 x 0.1 is -2.8e-17 in doubles; the tick is put on 0 exactly.
TEST(Tic, RoundingNoiseAtZero)
{
    Ticks t;
    const int32_t n = t.run(-0.3, 0.3, 10, 99999, 99999);
    int32_t zeros = 0;
    for (int32_t i = 0; i < n; i++) {
        if (std::fabs(t.locs[i]) < 0.01) {
            zeros++;
            EXPECT_EQ(0.0, t.locs[i]);
            EXPECT_FALSE(std::signbit(t.locs[i]));
            EXPECT_EQ(lab("0"), t.label(i));
        }
    }
    EXPECT_EQ(1, zeros);
}

// Whatever the range, the result stays within the arrays and the limits,
// ascending inside the range, and comes back at once.
TEST(Tic, BadRanges)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double lo, hi;
        int32_t maxtic;
        int32_t n;  // -1: any count within the limits
    } cases[] = {
        {"not a number", nan, 1, 155, 0},
        {"not a number at the top", 0, nan, 155, 0},
        {"infinite", -inf, inf, 155, 0},
        {"inverted", 10, 0, 155, 0},
        {"zero width", 5, 5, 155, 0},
        {"zero width at 0", 0, 0, 155, 0},
        {"huge", -1e30, 1e30, 155, 0},
        {"largest doubles", -1.7e308, 1.7e308, 155, 0},
        {"far from zero", 1e20, 1e20 + 1e6, 155, -1},
        {"beyond the integer quotient", 1e300, 1e300 * 1.0000001, 155, -1},
        {"tiny", 1e-300, 2e-300, 155, 0},
        {"no room", 0, 100, 0, 0},
        {"negative room", 0, 100, -5, 0},
        {"huge room", 0, 1e9, 2147483647, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ticks t;
        const auto start = std::chrono::steady_clock::now();
        const int32_t n = t.run(c.lo, c.hi, c.maxtic, 99999, 99999);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        if (c.n >= 0) {
            EXPECT_EQ(c.n, n);
        }
        EXPECT_GE(n, 0);
        EXPECT_LE(n, std::min(std::max(c.maxtic, 0), maxtics));
        for (int32_t i = 0; i < n; i++) {
            EXPECT_GE(t.locs[i], c.lo);
            EXPECT_LE(t.locs[i], c.hi);
            EXPECT_GE(t.levels[i], 1);
            if (i > 0) {
                EXPECT_GT(t.locs[i], t.locs[i - 1]);
            }
        }
    }
}

// The label of every tick, all of one level, when everything fits: the
// shortest six-digit form, or six columns in kivom.
TEST(TicLab, LabelForms)
{
    struct Case {
        double v;
        const char* shortest;  // by hand
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {100000, "100000"},
        {123456, "123456"},
        {1234567, "1.23457e+06"},
        {1e6, "1e+06"},
        {999999.5, "1e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {3.14159265, "3.14159"},
        {0.000123456789, "0.000123457"},
        {1e-300, "1e-300"},
        {-1e20, "-1e+20"},
        {3e-17, "3e-17"},
    };
    const auto n = static_cast<int32_t>(std::size(cases));
    std::vector<double> locs;
    for (const auto& c : cases)
        locs.push_back(c.v);
    std::vector<int32_t> levels(n, 1);
    std::vector<const char*> labels(n);
    tic_lab(locs.data(), levels.data(), labels.data(), n, 99999, 99999);
    for (int32_t i = 0; i < n; i++) {
        SCOPED_TRACE(cases[i].v);
        ASSERT_NE(nullptr, labels[i]);
        if (short_labels) {
            char ref[64];
            EXPECT_STREQ(gcvt(cases[i].v, 6, ref), labels[i]);
            EXPECT_STREQ(cases[i].shortest, labels[i]);
        } else {
            EXPECT_EQ(pad6(cases[i].shortest), labels[i]);
        }
    }
}

// Which ticks get labels: the levels that fit from the top down; when not
// even the top level fits, its first three ticks. Character budgets are in
// label cells (a label and its blank) so that they hold for both label
// widths.
TEST(TicLab, Budget)
{
    const int32_t cell = short_labels ? 2 : 7;  // "0".."9" or "     0"
    struct Case {
        const char* what;
        std::vector<int32_t> levels;
        int32_t zlab;
        double cells;  // zchr in cells
        std::vector<int32_t> labelled;
    } cases[] = {
        {"everything fits", {3, 1, 2, 1, 3}, 99999, 5, {0, 1, 2, 3, 4}},
        {"level 1 over by one character", {3, 1, 2, 1, 3}, 99999, 4.5, {0, 2, 4}},
        {"level 2 over", {3, 1, 2, 1, 3}, 99999, 2.5, {0, 4}},
        {"level 2 has one label too many", {3, 1, 2, 1, 3}, 2, 99999, {0, 4}},
        {"top level over the label count", {3, 1, 2, 1, 3}, 1, 99999, {0, 4}},
        {"top level over: its first three", {2, 2, 1, 2, 2, 2}, 99999, 1.5, {0, 1, 3}},
        {"negative character budget", {1, 1, 1, 1, 1}, 99999, -1, {0, 1, 2}},
        {"negative label budget", {1, 1, 1, 1, 1}, -1, 99999, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto n = static_cast<int32_t>(c.levels.size());
        std::vector<double> locs;
        for (int32_t i = 0; i < n; i++)
            locs.push_back(i);
        std::vector<int32_t> levels = c.levels;
        std::vector<const char*> labels(n, "stale");
        tic_lab(locs.data(), levels.data(), labels.data(), n, c.zlab, static_cast<int32_t>(c.cells * cell));
        std::vector<int32_t> got;
        for (int32_t i = 0; i < n; i++) {
            if (labels[i]) {
                got.push_back(i);
                EXPECT_EQ(lab(std::to_string(i)), labels[i]);
            }
        }
        EXPECT_EQ(c.labelled, got);
    }
}

TEST(Lineupdp, SameDecimals)
{
    struct Case {
        std::vector<const char*> in;
        std::vector<const char*> out;  // null stays null
    } cases[] = {
        {{"1", "1.5", "2"}, {"1.0", "1.5", "2.0"}},
        {{"10", "2.25"}, {"10.00", "2.25"}},
        {{"0", "0.5", "1", "1.5"}, {"0.0", "0.5", "1.0", "1.5"}},
        {{"1", nullptr, "", "0.125"}, {"1.000", nullptr, "", "0.125"}},
        {{"1", "20", "300"}, {"1", "20", "300"}},
        {{"     1", "   1.5"}, {"     1.0", "   1.5"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> labels = c.in;
        lineupdp(labels.data(), static_cast<int32_t>(labels.size()));
        for (size_t i = 0; i < labels.size(); i++) {
            SCOPED_TRACE(i);
            if (!c.out[i])
                EXPECT_EQ(nullptr, labels[i]);
            else
                EXPECT_STREQ(c.out[i], labels[i]);
        }
    }
}

TEST(Lineupdp, PlacesAndWhere)
{
    struct Case {
        const char* s;
        int32_t places, where;
    } cases[] = {
        {"", 0, -1}, {"12", 0, -1}, {"1.", 1, 1}, {"1.5", 2, 1}, {".25", 3, 0}, {"1.2.3", 4, 1}, {"1e-05", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.places, places(c.s));
        EXPECT_EQ(c.where, where(c.s));
    }
}

}  // namespace

// Log ticks on their own: which multiples of each decade get ticks, their
// levels, and which of them are labelled, for the room the axis gives.
struct LogTicks : Ticks {
    int32_t run(double lo, double hi, int32_t maxtic, int32_t zlab, int32_t zchr)
    {
        return n = logtic(lo, hi, locs.data(), levels.data(), labels.data(), maxtic, zlab, zchr);
    }
};

TEST(LogTic, DecadesAndTheirMultiples)
{
    struct Case {
        const char* what;
        double lo, hi;
        int32_t maxtic, zlab, zchr;
        std::vector<int32_t> mults;         // multiples of each decade with ticks
        std::vector<std::string> labelled;  // kivo's texts, ascending
    } cases[] = {
        // 3 decades on 155 ticks: the closest pair, 9 and 10, is 0.0153 of
        // the axis apart, more than 1/155.
        {"1..1000 wide", 1, 1000, 155, 99999, 91, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {"1", "10", "100", "1000"}},
        // 8 decades on 38 ticks: 9..10 would be 0.0057 of the axis, below
        // 1/38; 1, 2, 5 keep 0.038. 22 characters: every third decade.
        {"1e-4..1e4 narrow", 1e-4, 1e4, 38, 99999, 22, {1, 2, 5}, {"0.001", "1", "1000"}},
        // 7 labels to a y axis: every second of the 9 decades.
        {"1e-4..1e4 low y", 1e-4, 1e4, 32, 7, 99999, {1, 2, 5}, {"1e-04", "0.01", "1", "100", "10000"}},
        // 40 decades on 30 ticks: decades only, every second one.
        {"1e-20..1e20", 1e-20, 1e20, 30, 99999, 91, {1}, {"1e-18", "1e-12", "1e-06", "1", "1e+06", "1e+12", "1e+18"}},
        // Less than a decade: its 1, 2, 5 steps are labelled.
        {"0.5..3", 0.5, 3, 122, 28, 99999, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {"0.5", "1", "2"}},
        // An edge of 0 or below is drawn where 1 is.
        {"-5..100", -5, 100, 122, 28, 99999, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {"1", "10", "100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogTicks t;
        const int32_t n = t.run(c.lo, c.hi, c.maxtic, c.zlab, c.zchr);
        const double lo = c.lo > 0 ? c.lo : 1;
        // Every tick: a multiple of its decade from the list, inside the
        // range, ascending, graded 3 (decade), 2 (2 and 5) or 1.
        std::vector<double> want;
        for (int e = -25; e <= 25; e++) {
            for (const int32_t m : c.mults) {
                const double v = m * std::pow(10.0, e);
                if (static_cast<float>(v) >= static_cast<float>(lo) &&
                    static_cast<float>(v) <= static_cast<float>(c.hi))
                    want.push_back(v);
            }
        }
        // 40 decades leave out every second decade's tick too.
        if (c.mults.size() == 1)
            std::erase_if(want, [](double v) { return static_cast<int>(std::lround(std::log10(v))) % 2 != 0; });
        ASSERT_EQ(static_cast<int32_t>(want.size()), n);
        std::vector<std::string> labelled;
        for (int32_t i = 0; i < n; i++) {
            EXPECT_NEAR(want[i], t.locs[i], want[i] * 1e-12) << i;
            const double m = want[i] / std::pow(10.0, std::floor(std::log10(want[i]) + 1e-9));
            const int32_t mm = static_cast<int32_t>(std::lround(m));
            EXPECT_EQ(mm == 1 ? 3 : mm == 2 || mm == 5 ? 2 : 1, t.levels[i]) << want[i];
            if (t.labels[i])
                labelled.push_back(t.labels[i]);
        }
        if (short_labels)
            EXPECT_EQ(c.labelled, labelled);
        else
            EXPECT_FALSE(labelled.empty());
    }
}

// Ranges without two log ticks in them are left to the linear ticks.
TEST(LogTic, TooFewTicksForTheLinearOnes)
{
    LogTicks t;
    EXPECT_EQ(0, t.run(2.1, 2.9, 155, 99999, 91));
    EXPECT_EQ(0, t.run(-5, 0.5, 155, 99999, 91));  // 1 .. 0.5: reversed
    EXPECT_EQ(0, t.run(1, 1, 155, 99999, 91));
    EXPECT_EQ(0, t.run(1, std::numeric_limits<double>::infinity(), 155, 99999, 91));
    EXPECT_EQ(0, t.run(std::nan(""), 10, 155, 99999, 91));
}

// Labels that would overprint: the lowest labelled level goes first, then
// every second label of the one left.
TEST(LabUnclash, LowestLevelFirstThenEverySecond)
{
    // Two-character labels centred on places 10 mm apart along a line.
    const float along[] = {-3.4f, 6.6f, 16.6f, 26.6f, 36.6f}, line[] = {0, 0, 0, 0, 0};
    int32_t levels[] = {3, 1, 2, 1, 3};
    const char* labels[] = {"00", "10", "20", "30", "40"};
    // Characters of 3.4 mm cover 6.8 of the 10 mm: all fit.
    lab_unclash(along, line, levels, labels, 5, 3.4f, 5.7f);
    for (const char* s : labels)
        EXPECT_NE(nullptr, s);
    // Characters of 6 mm cover 12 mm: level 1 goes, then 00, 20, 40 are
    // 20 mm apart and fit.
    lab_unclash(along, line, levels, labels, 5, 6, 5.7f);
    EXPECT_STREQ("00", labels[0]);
    EXPECT_EQ(nullptr, labels[1]);
    EXPECT_STREQ("20", labels[2]);
    EXPECT_EQ(nullptr, labels[3]);
    EXPECT_STREQ("40", labels[4]);
    // Stacked in a column 10 mm apart, with lines of 25 mm: of 00, 20, 40
    // (20 mm apart) every second is kept.
    const float column[] = {0, 0, 0, 0, 0}, height[] = {0, 10, 20, 30, 40};
    lab_unclash(column, height, levels, labels, 5, 3.4f, 25);
    EXPECT_STREQ("00", labels[0]);
    EXPECT_EQ(nullptr, labels[2]);
    EXPECT_STREQ("40", labels[4]);
    // Labels a line apart, or side by side, do not clash however close.
    const float two_x[] = {0, 1}, two_y[] = {0, 6}, side_x[] = {0, 7}, side_y[] = {0, 1};
    int32_t lv[] = {1, 1};
    const char* a[] = {"12", "34"};
    lab_unclash(two_x, two_y, lv, a, 2, 3.4f, 5.7f);
    lab_unclash(side_x, side_y, lv, a, 2, 3.4f, 5.7f);
    EXPECT_NE(nullptr, a[0]);
    EXPECT_NE(nullptr, a[1]);
    // Blanks print nothing: "  1" and "2  " starting 1 mm apart share no
    // printing character (1 covers 2..3, 2 covers 1..2).
    const float pad_x[] = {0, 1}, pad_y[] = {0, 0};
    const char* pad[] = {"  1", "2  "};
    lab_unclash(pad_x, pad_y, lv, pad, 2, 1, 5.7f);
    EXPECT_NE(nullptr, pad[0]);
    EXPECT_NE(nullptr, pad[1]);
}
