#include <gtest/gtest.h>

#include <cstring>

#include "civil.h"
#include "date.h"

namespace {

// Every test starts and ends in GMT.
class Calendar : public ::testing::Test {
protected:
    void SetUp() override { zone = 0; }
    void TearDown() override { zone = 0; }
};

calrec fields(double v)
{
    calrec t{};
    dtov(v, &t);
    return t;
}

TEST_F(Calendar, DtovFillsAllFields)
{
    struct Case {
        double v;
        calrec want;
    } cases[] = {
        {0, {1970, 1, 1, 1, 4, 0, 0, 0, 0}},
        {-1, {1969, 365, 12, 31, 3, 23, 59, 59, 0}},
        {0.0015, {1970, 1, 1, 1, 4, 0, 0, 0, 1}},  // milliseconds truncate
        {0.9999, {1970, 1, 1, 1, 4, 0, 0, 0, 999}},
        {gmt(2000, 2, 29, 13, 14, 15), {2000, 60, 2, 29, 2, 13, 14, 15, 0}},
        {gmt(1900, 3, 1), {1900, 60, 3, 1, 4, 0, 0, 0, 0}},
        {gmt(1600, 12, 31, 23, 59, 59), {1600, 366, 12, 31, 0, 23, 59, 59, 0}},
    };
    for (const auto& c : cases) {
        const calrec t = fields(c.v);
        EXPECT_EQ(0, memcmp(&t, &c.want, sizeof t))
            << "v=" << c.v << " got " << t.yr << "/" << t.jl << " " << t.mo << "/" << t.dm << " dw " << t.dw << " "
            << t.hr << ":" << t.mn << ":" << t.se << "." << t.mi;
    }
}

TEST_F(Calendar, VtodFromMonthAndDayStoresDayOfYear)
{
    calrec t{1987, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(536457600.0, vtod(&t));
    EXPECT_EQ(1, t.jl);

    zone = -8;
    calrec w{1987, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(536486400.0, vtod(&w));

    calrec h{1987, 0, 3, 1, 0, 25, 0, 0, 0};  // out-of-range hours simply add up
    zone = 0;
    EXPECT_EQ(gmt(1987, 3, 2, 1), vtod(&h));
    EXPECT_EQ(60, h.jl);
}

TEST_F(Calendar, LeapYearsAndMonthLengths)
{
    for (int y : {2000, 1600, 1988, 2024})
        EXPECT_EQ(366, ysize(y)) << y;
    for (int y : {1900, 2100, 1987, 2023})
        EXPECT_EQ(365, ysize(y)) << y;
    EXPECT_EQ(29, msize(2, 2000));
    EXPECT_EQ(28, msize(2, 1900));
    EXPECT_EQ(31, msize(1, 1900));
    EXPECT_EQ(30, msize(11, 1900));
}

// With zone -8, the daylight-time boundaries of a few years; the records
// hold local standard time on the boundary Sunday.
TEST_F(Calendar, DaylightTimeBoundaries)
{
    zone = -8;
    struct Case {
        int y;
        unsigned m, d;
        bool starts;  // start at 02:00 or end at 01:00 standard time
    } cases[] = {
        {1987, 4, 26, true}, {1987, 10, 25, false}, {1988, 4, 24, true}, {1988, 10, 30, false},
        {1974, 1, 6, true},  {1974, 11, 24, false}, {1975, 2, 23, true}, {1975, 10, 26, false},
    };
    for (const auto& c : cases) {
        const int jl = static_cast<int>(days_from_civil(c.y, c.m, c.d) - days_from_civil(c.y, 1, 1)) + 1;
        const int edge = c.starts ? 2 : 1;
        calrec before{c.y, jl, 0, 0, 0, edge - 1, 59, 59, 0}, after{c.y, jl, 0, 0, 0, edge, 0, 0, 0};
        calrec day_before{c.y, jl - 1, 0, 0, 6, 12, 0, 0, 0};
        EXPECT_EQ(c.starts ? 0 : 1, daylit(&before)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(c.starts ? 1 : 0, daylit(&after)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(c.starts ? 0 : 1, daylit(&day_before)) << c.y << "-" << c.m << "-" << c.d;
        if (c.starts) {
            // dtov shows daylight time one hour ahead of standard time.
            const double start = gmt(c.y, c.m, c.d, 2) + 8 * 3600;
            EXPECT_EQ(1, fields(start - 1).hr);
            EXPECT_EQ(3, fields(start).hr);
            const calrec shown = fields(start);
            EXPECT_STREQ("PDT", znam(&shown));
        }
    }
    // vtod undoes dtov across the year, daylight time included.
    for (double v = gmt(1987, 1, 1); v < gmt(1988, 1, 1); v += 86400 * 7 + 3599) {
        calrec t = fields(v);
        t.jl = 0;
        EXPECT_EQ(v, vtod(&t));
    }
}

TEST_F(Calendar, ZoneNames)
{
    const calrec t = fields(gmt(1987, 1, 15));
    struct Case {
        int zone;
        const char* want;
    } cases[] = {{0, "GMT"}, {-5, "EST"}, {-8, "PST"}, {-11, "BST"}, {-4, "***"}, {1, "***"}};
    for (const auto& c : cases) {
        zone = c.zone;
        EXPECT_STREQ(c.want, znam(&t)) << c.zone;
    }
    zone = 0;
    const calrec summer = fields(gmt(1987, 7, 1));
    EXPECT_EQ(0, daylit(&summer));
    zone = -5;
    EXPECT_STREQ("EDT", znam(&summer));
}

TEST_F(Calendar, Names)
{
    EXPECT_STREQ("Tue", dw_name(9));
    EXPECT_STREQ("Sun", dw_name(0));
    EXPECT_STREQ("Saturday", Dw_name(6));
    EXPECT_STREQ("000", mo_name(0));
    EXPECT_STREQ("Dec", mo_name(12));
    EXPECT_STREQ("September", Mo_name(9));
    EXPECT_STREQ("000", Mo_name(0));
}

TEST_F(Calendar, RoundTripOverTwoCenturies)
{
    for (double v = gmt(1900, 1, 1); v < gmt(2100, 12, 31); v += 86400.0 * 13 + 3607) {
        calrec t = fields(v);
        EXPECT_EQ(v, vtod(&t));
    }
}

TEST_F(Calendar, ExtremeValuesStayInRange)
{
    for (double v : {1e300, -1e300, 0.0 / 0.0, 1e16, -1e16}) {
        const calrec t = fields(v);
        EXPECT_GE(t.mo, 1);
        EXPECT_LE(t.mo, 12);
        EXPECT_GE(t.dw, 0);
        EXPECT_LE(t.dw, 6);
    }
}

TEST_F(Calendar, ClockIsNow)
{
    const auto now = static_cast<int32_t>(time(nullptr));
    EXPECT_LE(std::abs(date::clock() - now), 1);
}

}  // namespace
