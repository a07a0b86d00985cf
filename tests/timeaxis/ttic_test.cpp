// Calendar time axis: tick locations, levels and labels for ranges of
// years down to hours, the numeric decimal-year fallback, the limits, the
// debug traces and the shared number texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "civil.h"
#include "date.h"
#include "plot.h"
#include "ttic_internal.h"

// The time axis's interned number texts.

namespace {

const char* const month[] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double day(int y, unsigned m, unsigned d) { return static_cast<double>(days_from_civil(y, m, d)); }

int month_days(int y, int m)
{
    static const int len[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : len[m];
}

const char untouched[] = "untouched";

// Tick arrays with room beyond the 256 ticks, so that a write past the
// limit shows.
struct Axis {
    static constexpr int32_t room = maxtics + 16;
    double loc[room];
    int32_t lev[room];
    const char* lab[room];
    int32_t n = -1;
    Axis()
    {
        for (int32_t i = 0; i < room; i++) {
            loc[i] = -777;
            lev[i] = -777;
            lab[i] = untouched;
        }
    }
    int32_t find(double at) const
    {
        for (int32_t i = 0; i < n; i++)
            if (std::fabs(loc[i] - at) <= 1e-9 * std::max(1.0, std::fabs(at)))
                return i;
        return -1;
    }
    std::string text(int32_t i) const { return lab[i] ? lab[i] : "(null)"; }
};

struct TimeAxis : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        debug = Debug = verbose = 0;
        drawopt.labhrs = 0;
        zone = 0;
    }
    static void run(Axis& a, double lo, double hi, int32_t ztic, int32_t zlab, int32_t zchr, double tgrain = 86400,
                    double tbase = 0)
    {
        a.n = ttic(lo, hi, a.loc, a.lev, a.lab, ztic, zlab, zchr, tgrain, tbase);
    }
};

// Nothing written beyond the tick limit, and what was written is sane.
void expect_within_limits(const Axis& a, double lo, double hi, int32_t ztic)
{
    const int32_t limit = std::clamp(ztic, 0, maxtics);
    ASSERT_GE(a.n, 0);
    ASSERT_LE(a.n, limit);
    for (int32_t i = limit; i < Axis::room; i++) {
        EXPECT_EQ(-777, a.loc[i]) << i;
        EXPECT_EQ(-777, a.lev[i]) << i;
        EXPECT_EQ(untouched, a.lab[i]) << i;
    }
    const double slack = 1e-9 * std::max(1.0, hi - lo);
    for (int32_t i = 0; i < a.n; i++) {
        EXPECT_TRUE(std::isfinite(a.loc[i])) << i;
        EXPECT_GE(a.loc[i], lo - slack) << i;
        EXPECT_LE(a.loc[i], hi + slack) << i;
        EXPECT_GE(a.lev[i], 0) << i;
        if (a.lab[i]) {
            EXPECT_LT(strlen(a.lab[i]), 40u) << i;
        }
    }
}

// ---------------------------------------------------------------------------
// Ranges of days: every day gets a tick, graded by the coarsest calendar
// boundary it starts (year, quarter, month, ten-day block, day).

enum Kind { year, quarter, mon, tenday, oneday, nkinds };

struct DayCase {
    const char* name;
    int y0, m0, d0, y1, m1, d1;
    int32_t zlab, zchr;
    Kind finest_labelled;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class DayRanges : public TimeAxis, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayRanges, EveryDayOnceGradedAndLabelled)
{
    const DayCase& c = GetParam();
    struct Want {
        double at;
        Kind kind;
        std::string text;
        int dm;
    };
    std::vector<Want> want;
    bool present[nkinds] = {};
    for (int y = c.y0, m = c.m0, d = c.d0;;) {
        const Kind k = m == 1 && d == 1       ? year
                       : d == 1 && m % 3 == 1 ? quarter
                       : d == 1               ? mon
                       : d % 10 == 0          ? tenday
                                              : oneday;
        const std::string text = k == year ? std::to_string(y) : d == 1 ? month[m] : std::to_string(d);
        want.push_back({day(y, m, d), k, text, d});
        present[k] = true;
        if (y == c.y1 && m == c.m1 && d == c.d1)
            break;
        if (++d > month_days(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                y++;
            }
        }
    }
    // The finest kind present is level 1, each coarser kind present one more.
    int32_t level_of[nkinds] = {};
    for (int k = nkinds - 1, l = 0; k >= 0; k--)
        if (present[k])
            level_of[k] = ++l;

    Axis a;
    run(a, want.front().at, want.back().at, 155, c.zlab, c.zchr);
    expect_within_limits(a, want.front().at, want.back().at, 155);
    ASSERT_EQ(static_cast<int32_t>(want.size()), a.n);
    for (const Want& w : want) {
        const int32_t i = a.find(w.at);
        ASSERT_GE(i, 0) << w.text;
        EXPECT_EQ(level_of[w.kind], a.lev[i]) << w.text;
        const bool labelled = w.kind <= c.finest_labelled &&
                              !(c.finest_labelled == tenday && w.kind == tenday && w.dm == 30);
        EXPECT_EQ(labelled ? w.text : "(null)", a.text(i)) << "day " << w.at;
    }
    // Stored coarse levels first.
    for (int32_t i = 1; i < a.n; i++)
        EXPECT_GE(a.lev[i - 1], a.lev[i]) << i;
}

// Label budget of 1 Feb .. 1 May 1987, level by level (labels + characters):
// quarter "Apr" 4, months 16, ten-day 40, days 250.
INSTANTIATE_TEST_SUITE_P(Calendar, DayRanges,
                         ::testing::Values(DayCase{"FebToMayMonthNames", 1987, 2, 1, 1987, 5, 1, 99999, 16, mon},
                                           DayCase{"FebToMayTenDayJustShort", 1987, 2, 1, 1987, 5, 1, 99999, 39, mon},
                                           DayCase{"FebToMayTenDayLoses30", 1987, 2, 1, 1987, 5, 1, 99999, 40, tenday},
                                           DayCase{"FebToMayDaysShortBy1", 1987, 2, 1, 1987, 5, 1, 99999, 249, tenday},
                                           DayCase{"FebToMayAllDays", 1987, 2, 1, 1987, 5, 1, 99999, 250, oneday},
                                           DayCase{"FebToMayLabelCount", 1987, 2, 1, 1987, 5, 1, 12, 99999, tenday},
                                           DayCase{"NewYearOnceAsYear", 1986, 12, 1, 1987, 2, 1, 99999, 999, oneday},
                                           DayCase{"LeapFebruary", 1988, 2, 1, 1988, 3, 31, 99999, 999, oneday},
                                           DayCase{"BeforeEpoch", 1969, 12, 5, 1970, 1, 25, 99999, 999, oneday}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TimeAxis, TickLimitDropsTheLevelThatFillsIt)
{
    // 1 Feb .. 1 May 1987: 1 quarter tick, 3 more month ticks, 8 ten-day
    // ticks, 78 day ticks, then 267 six-hour ticks.
    const double lo = day(1987, 2, 1), hi = day(1987, 5, 1);
    const struct {
        int32_t ztic, n;
    } cases[] = {{256, 90}, {91, 90}, {90, 12}, {13, 12}, {12, 4}};
    for (const auto& c : cases) {
        Axis a;
        run(a, lo, hi, c.ztic, 99999, 91);
        expect_within_limits(a, lo, hi, c.ztic);
        EXPECT_EQ(c.n, a.n) << "ztic " << c.ztic;
    }
    for (int32_t ztic = -3; ztic <= 300; ztic++) {
        Axis a;
        run(a, lo, hi, ztic, 99999, 91);
        expect_within_limits(a, lo, hi, ztic);
    }
}

TEST_F(TimeAxis, OnlyYearTicksHaveLevelZeroAndFourDigits)
{
    // 311.3 mm with ticsep 20: 15 ticks; eleven years fit, their quarters not.
    Axis a;
    run(a, day(1980, 1, 1), day(1990, 1, 1), 15, 99999, 91);
    ASSERT_EQ(11, a.n);
    for (int32_t i = 0; i < a.n; i++) {
        EXPECT_DOUBLE_EQ(day(1980 + i, 1, 1), a.loc[i]);
        EXPECT_EQ(0, a.lev[i]);
        EXPECT_EQ(std::to_string(1980 + i), a.text(i));
    }
}

// ---------------------------------------------------------------------------
// Times of day.

struct Mark {
    double at;
    int32_t level;
    std::string text;
};

void expect_marks(const Axis& a, const std::vector<Mark>& want)
{
    ASSERT_EQ(static_cast<int32_t>(want.size()), a.n);
    for (const Mark& w : want) {
        const int32_t i = a.find(w.at);
        ASSERT_GE(i, 0) << w.at;
        EXPECT_EQ(w.level, a.lev[i]) << w.at;
        EXPECT_EQ(w.text, a.text(i)) << w.at;
    }
}

// Ten-minute marks from h0:m0 to h1:m1 of one day; six-hour marks level 3,
// other hours level 2 with their label, the rest level 1 without.
std::vector<Mark> ten_minute_marks(double base, double tgrain, int h0, int m0, int h1, int m1, bool hours)
{
    std::vector<Mark> want;
    for (int t = h0 * 60 + m0; t <= h1 * 60 + m1; t += 10) {
        const int h = t / 60, m = t % 60;
        const double at = (gmt(1987, 3, 15, h, m) - base) / tgrain;
        if (m != 0)
            want.push_back({at, 1, "(null)"});
        else
            want.push_back({at, h % 6 == 0 ? 3 : 2, hours ? std::to_string(h) : ""});
    }
    return want;
}

TEST_F(TimeAxis, HoursWithinADay)
{
    // 15 Mar 1987 03:00 .. 09:00 in days. Labels: "6" (2), then 3, 4, 5, 7,
    // 8, 9 (14 with the blanks); the ten-minute labels would need 104.
    const double lo = day(1987, 3, 15) + 3.0 / 24, hi = day(1987, 3, 15) + 9.0 / 24;
    for (int32_t on : {0, 1}) {
        drawopt.labhrs = on;
        Axis a;
        run(a, lo, hi, 155, 99999, 14);
        expect_within_limits(a, lo, hi, 155);
        expect_marks(a, ten_minute_marks(0, 86400, 3, 0, 9, 0, on));
    }
}

TEST_F(TimeAxis, BottleSampleIndexes)
{
    // Minute samples from 15 Mar 1987 10:17; x is the sample index.
    const double tbase = gmt(1987, 3, 15, 10, 17);
    drawopt.labhrs = 1;
    Axis a;
    run(a, 0, 599, 155, 99999, 91, 60, tbase);
    expect_within_limits(a, 0, 599, 155);
    expect_marks(a, ten_minute_marks(tbase, 60, 10, 20, 20, 10, true));
}

TEST_F(TimeAxis, ZoneTicksAtLocalMidnight)
{
    // Zone -8: local midnight is 08:00 GMT in winter, 07:00 in daylight time.
    // Labelled are the local days 10 .. 14 and, blank, their six-hour marks.
    zone = -8;
    const struct {
        unsigned mo;
        int offset;
    } cases[] = {{1, 8}, {7, 7}};
    for (const auto& c : cases) {
        const double lo = day(1987, c.mo, 10), hi = day(1987, c.mo, 15);
        Axis a;
        run(a, lo, hi, 155, 99999, 91);
        expect_within_limits(a, lo, hi, 155);
        EXPECT_EQ(121, a.n) << "hourly from 16:00 local on the 9th to 16:00 on the 14th";
        std::vector<double> days;
        for (int32_t i = 0; i < a.n; i++)
            if (a.lab[i] && *a.lab[i])
                days.push_back(a.loc[i]);
        ASSERT_EQ(5u, days.size()) << "month " << c.mo;
        for (unsigned d = 10; d <= 14; d++) {
            const int32_t i = a.find(day(1987, c.mo, d) + c.offset / 24.0);
            ASSERT_GE(i, 0) << "month " << c.mo << " day " << d;
            EXPECT_EQ(std::to_string(d), a.text(i));
            EXPECT_EQ(d == 10 ? 4 : 3, a.lev[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// Fewer than two calendar labels: numeric ticks in decimal years (365.25
// days from 1970), mapped back into days.

double years_to_days(double y) { return (y - 1970) * 365.25; }

// Half the unit of the label's last digit, in years.
double resolution(const char* s)
{
    const char* dot = strchr(s, '.');
    return dot ? 0.5 * std::pow(10.0, -static_cast<double>(strlen(dot + 1))) : 0.5;
}

struct FallbackCase {
    const char* name;
    double lo, hi;
    int32_t ztic, zchr, labhrs;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class Fallback : public TimeAxis, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallback, DecimalYearTicksInDataUnits)
{
    const FallbackCase& c = GetParam();
    drawopt.labhrs = c.labhrs;
    Axis a;
    run(a, c.lo, c.hi, c.ztic, 99999, c.zchr);
    expect_within_limits(a, c.lo, c.hi, c.ztic);
    ASSERT_GE(a.n, 2);
    int32_t labels = 0;
    for (int32_t i = 0; i < a.n; i++) {
        if (i > 0) {
            EXPECT_LT(a.loc[i - 1], a.loc[i]) << "numeric ticks ascend";
        }
        if (!a.lab[i])
            continue;
        labels++;
        const double y = strtod(a.lab[i], nullptr);
        EXPECT_NEAR(years_to_days(y), a.loc[i], resolution(a.lab[i]) * 365.25 + 1e-6) << a.lab[i];
    }
    EXPECT_GE(labels, 1);
}

INSTANTIATE_TEST_SUITE_P(Calendar, Fallback,
                         ::testing::Values(
                             // 50 years on 311.3 mm: 50 year labels need 250 of 91 characters.
                             FallbackCase{"FiftyYears", day(1950, 1, 1), day(2000, 1, 1), 155, 91, 0},
                             // 4000 year ticks exceed the 155 ticks: not even the years fit.
                             FallbackCase{"FourThousandYears", day(1000, 1, 1), day(5000, 1, 1), 155, 91, 0},
                             // Only the quarter label "Apr" (4 of 15) fits.
                             FallbackCase{"OneLabelOnly", day(1987, 2, 1), day(1987, 5, 1), 155, 15, 0},
                             // The blank hour labels still count: "6" fits, the other hours do not.
                             FallbackCase{"BlankHoursCount", day(1987, 3, 15) + 3.0 / 24, day(1987, 3, 15) + 9.0 / 24,
                                          155, 13, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TimeAxis, FiftyYearsEveryHalfYear)
{
    // 1950.0 .. 1999.9986: steps down to 1 year give at most 50 ticks, 0.5
    // gives 100, 0.1 would need 500 > 155: ticks every half year.
    Axis a;
    run(a, day(1950, 1, 1), day(2000, 1, 1), 155, 99999, 91);
    ASSERT_EQ(100, a.n);
    for (int32_t k = 0; k < a.n; k++)
        EXPECT_NEAR(years_to_days(1950 + k / 2.0), a.loc[k], 1e-6) << k;
}

// ---------------------------------------------------------------------------
// Input that has no sensible axis ends cleanly and quickly.

TEST_F(TimeAxis, BadRangesEndCleanly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double d0 = day(1987, 2, 1);
    const struct {
        const char* name;
        double lo, hi, tgrain, tbase;
        int32_t ztic, zlab, zchr;
        int32_t n;  // -1: any count within the limits
    } cases[] = {
        {"nan lo", nan, d0, 86400, 0, 155, 99999, 91, 0},
        {"nan hi", d0, nan, 86400, 0, 155, 99999, 91, 0},
        {"infinite hi", d0, inf, 86400, 0, 155, 99999, 91, 0},
        {"infinite lo", -inf, d0, 86400, 0, 155, 99999, 91, 0},
        {"nan tgrain", d0, d0 + 30, nan, 0, 155, 99999, 91, 0},
        {"infinite tbase", d0, d0 + 30, 86400, inf, 155, 99999, 91, 0},
        {"inverted", d0 + 30, d0, 86400, 0, 155, 99999, 91, 0},
        {"inverted, negative tgrain", 1e12, -1e12, -86400, 0, 155, 99999, 91, 0},
        {"negative tgrain", d0, d0 + 30, -86400, 0, 155, 99999, 91, 0},
        {"zero width at midnight", d0, d0, 86400, 0, 155, 99999, 91, 0},
        {"zero width", d0 + 0.3, d0 + 0.3, 86400, 0, 155, 99999, 91, 0},
        {"zero tgrain", d0, d0 + 30, 0, 0, 155, 99999, 91, 0},
        {"no ticks allowed", d0, d0 + 30, 86400, 0, 0, 99999, 91, 0},
        {"negative tick limit", d0, d0 + 30, 86400, 0, -5, 99999, 91, 0},
        {"one tick allowed", d0, d0 + 30, 86400, 0, 1, 99999, 91, -1},
        {"tick limit above 256", d0, d0 + 30, 86400, 0, 100000, 99999, 99999, -1},
        {"negative label limits", d0, d0 + 30, 86400, 0, 155, -1, -1, -1},
        {"whole double range", -1e300, 1e300, 86400, 0, 155, 99999, 91, -1},
        {"beyond the calendar", -1e15, 1e15, 86400, 0, 155, 99999, 91, -1},
        {"all before the calendar", -1e15, -1e14, 86400, 0, 155, 99999, 91, -1},
        {"millions of years", -4e8, 4e8, 86400, 0, 155, 99999, 91, -1},
        {"huge tgrain", 0, 1, 1e300, 0, 155, 99999, 91, -1},
        {"tiny tgrain", 0, 1e300, 1e-300, 0, 155, 99999, 91, -1},
        {"within one second", 0.1, 0.9, 1, 1e9, 155, 99999, 91, 0},
        // Near 1e30 neighbouring instants collapse onto the same location.
        {"collapsing locations", -1e30 - 3e16, -1e30 + 3e16, 1, 1e30, 155, 99999, 91, -1},
    };
    for (const auto& c : cases) {
        Axis a;
        const auto start = std::chrono::steady_clock::now();
        run(a, c.lo, c.hi, c.ztic, c.zlab, c.zchr, c.tgrain, c.tbase);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(20)) << c.name;
        if (c.n >= 0) {
            EXPECT_EQ(c.n, a.n) << c.name;
        }
        if (std::isfinite(c.lo) && std::isfinite(c.hi) && c.lo <= c.hi)
            expect_within_limits(a, c.lo, c.hi, c.ztic);
        else
            expect_within_limits(a, -inf, inf, c.ztic);
    }
}

// ---------------------------------------------------------------------------
// Debug traces.

TEST_F(TimeAxis, NoTraceWithoutDebug)
{
    Debug = verbose = 1;
    Axis a;
    testing::internal::CaptureStdout();
    run(a, day(1987, 2, 1), day(1987, 5, 1), 155, 99999, 91);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST_F(TimeAxis, TraceOfTheWalk)
{
    // Three ticks allowed: the years 1980, 1981, 1982 fill them at once.
    debug = Debug = 1;
    Axis a;
    testing::internal::CaptureStdout();
    run(a, day(1980, 1, 1), day(1990, 1, 1), 3, 99999, 91);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, out.find("ttic(3652, 7305, ")) << out;
    EXPECT_NE(std::string::npos, out.find(", 3, 99999, 91, 86400,   0.000000)\n"
                                          "vbeg: 1980    1    1  1  2  0  0  0  0 \n"
                                          "vfin: 1990    1    1  1  1  0  0  0  0 \n"
                                          "  Itic   Ilab   Ichr   Ztic   Zlab   Zchr   Ntic   Nlab\n"
                                          "     0      0      0      3  99999     91      0      0\n"
                                          "\n"
                                          "Y: findtt(0, 0, 0, 0, 1, 1) 1980 1990\n"
                                          "get_tt(0, 1980, 1990) p=1 t=0\n"
                                          "1980: Loc[0]=3652 Lab[0]=1980\n"
                                          "1981: Loc[1]=4018 Lab[1]=1981\n"
                                          "1982: Loc[2]=4383 Lab[2]=1982\n"
                                          "  Itic   Ilab   Ichr   Ztic   Zlab   Zchr   Ntic   Nlab\n"
                                          "     3      3     12      3  99999     91      0      0\n"
                                          "\n"))
        << out;
}

TEST_F(TimeAxis, VerboseListOfAcceptedTicks)
{
    // 1 Feb .. 1 May 1987 with 16 characters: the four month ticks keep their
    // labels, the ten-day ticks (from index 4) do not.
    debug = verbose = 1;
    Axis a;
    testing::internal::CaptureStdout();
    run(a, day(1987, 2, 1), day(1987, 5, 1), 155, 99999, 16);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("  0       6299      1    \"Apr\"  \n"
                                          "  1       6240      2    \"Feb\"  \n"))
        << out;
    EXPECT_NE(std::string::npos, out.find("  4       6249      3    \"10\"  (no)\n")) << out;
    EXPECT_NE(std::string::npos, out.find("M: findtt(1, 2, 1, 12, 1, 1) 1 5\n"
                                          "m: findtt(2, 2, 1, 3, 1, 0) 2 3\n"))
        << out;
    EXPECT_NE(std::string::npos, out.find("m: findtt(2, 2, 4, 6, 0, 1) 4 5\n")) << out;
}

// ---------------------------------------------------------------------------
// Number texts: shared while the table has room, fresh copies after it,
// none ever released.

TEST_F(TimeAxis, NumberTextsSharedThenCopied)
{
    const char* early = tt::ntoa(-424242);
    EXPECT_STREQ("-424242", early);
    EXPECT_EQ(early, tt::ntoa(-424242));
    EXPECT_STREQ("-2147483648", tt::ntoa(INT32_MIN));
    EXPECT_STREQ("2147483647", tt::ntoa(INT32_MAX));

    std::vector<const char*> texts;
    for (int32_t v = 0; v < 1100; v++)
        texts.push_back(tt::ntoa(1000000 + v));
    const char* a = tt::ntoa(2000000001);
    const char* b = tt::ntoa(2000000001);
    EXPECT_NE(a, b) << "table full: each text is a copy of its own";
    EXPECT_STREQ("2000000001", a);
    EXPECT_STREQ("2000000001", b);
    EXPECT_EQ(early, tt::ntoa(-424242)) << "texts interned before stay shared";
    for (int32_t v = 0; v < 1100; v++)
        EXPECT_EQ(std::to_string(1000000 + v), texts[v]);
}

}  // namespace

namespace {

// Overprinting labels: spans [x0, x1) in device units, levels as the axis
// grades them (higher = coarser). Coarser labels claim their room first, so
// the answer does not depend on the order of the ticks in the arrays; of one
// level the earlier tick keeps its label; spans that only touch, and ticks
// without text, take nothing from another.
TEST(TimeAxisLabels, OverlapsDropTheFinerLabel)
{
    struct Label {
        int32_t level;
        const char* text;
        float x0, x1;
    };
    struct Case {
        const char* what;
        std::vector<Label> in;
        std::vector<const char*> kept;  // the labels left, in array order (null where dropped)
    } cases[] = {
        {"year over the next day, the year stored first",
         {{2, "1988", 308, 468}, {1, "2", 460, 500}, {1, "3", 553, 593}},
         {"1988", nullptr, "3"}},
        {"a finer label stored first still gives way",
         {{1, "31", 3000, 3080}, {3, "Feb", 3060, 3180}},
         {nullptr, "Feb"}},
        {"spans that touch both stay", {{2, "Jan", 100, 220}, {1, "2", 220, 260}}, {"Jan", "2"}},
        {"of one level the earlier stays",
         {{1, "10", 100, 180}, {1, "11", 170, 250}, {1, "12", 240, 320}},
         {"10", nullptr, "12"}},
        {"a dropped label claims no room",
         {{3, "1988", 100, 260}, {2, "Feb", 240, 360}, {1, "3", 350, 390}},
         {"1988", nullptr, "3"}},
        {"empty and missing labels take no room",
         {{2, "", 100, 100}, {2, nullptr, 0, 0}, {1, "5", 90, 130}},
         {"", nullptr, "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> lev;
        std::vector<const char*> lab;
        std::vector<float> x0, x1;
        for (const Label& l : c.in) {
            lev.push_back(l.level);
            lab.push_back(l.text);
            x0.push_back(l.x0);
            x1.push_back(l.x1);
        }
        ttic_unclash(lev.data(), lab.data(), x0.data(), x1.data(), static_cast<int32_t>(lab.size()));
        ASSERT_EQ(c.kept.size(), lab.size());
        for (size_t i = 0; i < lab.size(); i++)
            EXPECT_STREQ(c.kept[i], lab[i]) << i;
    }
}

}  // namespace
