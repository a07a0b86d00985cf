// Dates typed as program arguments: the accepted forms and their limits,
// and ISO 8601 dates read as local time unless they end in Z.
#include <gtest/gtest.h>

#include "civil.h"
#include "date.h"

namespace {

struct Case {
    const char* text;
    bool ok;
    double want;  // GMT time value at zone 0, when ok
};

TEST(DateArg, AcceptedFormsAndLimits)
{
    zone = 0;
    const Case cases[] = {
        {"870101", true, gmt(1987, 1, 1)},
        {"8701011230", true, gmt(1987, 1, 1, 12, 30)},
        {"870101123045", true, gmt(1987, 1, 1, 12, 30, 45)},
        {"870101123045.5", true, gmt(1987, 1, 1, 12, 30, 45) + 0.5},
        {"87j001", true, gmt(1987, 1, 1)},
        {"88j366", true, gmt(1988, 12, 31)},
        {"87j36523", true, gmt(1987, 12, 31, 23)},
        {"19870101123000", true, gmt(1987, 1, 1, 12, 30)},
        {"1984j060120000", true, gmt(1984, 2, 29, 12)},
        {"1985j366000000", false, 0},
        {"20500301000000", true, gmt(2050, 3, 1)},
        {"490101", true, gmt(2049, 1, 1)},
        {"880229", true, gmt(1988, 2, 29)},
        {"1987-01-01", true, gmt(1987, 1, 1)},
        {"1987-01-01T12:30", true, gmt(1987, 1, 1, 12, 30)},
        {"1987-01-01T12:30:45.250", true, gmt(1987, 1, 1, 12, 30, 45) + 0.25},
        {"1987-01-01T12:30:45Z", true, gmt(1987, 1, 1, 12, 30, 45)},
        {"2024-02-29", true, gmt(2024, 2, 29)},
        {"1988-01-01Z", true, gmt(1988, 1, 1)},
        // An offset east of GMT is that much earlier in GMT; west, later.
        {"1988-01-10T06:00+01:00", true, gmt(1988, 1, 10, 5)},
        {"1988-01-10T06:00-0700", true, gmt(1988, 1, 10, 13)},
        {"1988-01-10T06:00:30.5+05", true, gmt(1988, 1, 10, 1, 0, 30) + 0.5},
        {"1988-01-10T00:20:30.5Z", true, gmt(1988, 1, 10, 0, 20, 30) + 0.5},
        {"1988-01-01T00:00+05:30", true, gmt(1987, 12, 31, 18, 30)},
        {"1988-01-01T00:00-00:00", true, gmt(1988, 1, 1)},
        // Not dates.
        {"yesterday", false, 0},
        {"", false, 0},
        {"8701", false, 0},
        {"87010", false, 0},
        {"871399", false, 0},
        {"870132", false, 0},
        {"870229", false, 0},
        {"87j366", false, 0},
        {"87j000", false, 0},
        {"8701012400", false, 0},
        {"8701011260", false, 0},
        {"870101123060", false, 0},
        {"20240101", false, 0},
        {"870101.", false, 0},
        {"870101.x", false, 0},
        {"87o101", false, 0},
        {"1987-13-01", false, 0},
        {"1987-02-29", false, 0},
        {"1987-01-01T24:00", false, 0},
        {"1987-01-01T12", false, 0},
        {"1987-01-01T12:30:45.", false, 0},
        {"1987-01-01 12:30", false, 0},
        {"1987-01-01T12:30Zx", false, 0},
        {"1987-1-1", false, 0},
        {"1988-01-10+01:00", false, 0},
        {"1988-01-10T06:00+1", false, 0},
        {"1988-01-10T06:00+01:0", false, 0},
        {"1988-01-10T06:00+0100x", false, 0},
        {"1988-01-10T06:00+24:00", false, 0},
        {"1988-01-10T06:00+01:60", false, 0},
        {"1988-01-10T06:00Z+01:00", false, 0},
        {"1988-01-10T06:00:00.+01:00", false, 0},
        {"1988-01-10T06:00+01-00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double t = -1;
        EXPECT_EQ(date_arg(c.text, &t), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(t, c.want);
        }
    }
    EXPECT_FALSE(date_arg(nullptr, nullptr));
}

// Under a zone the compact and ISO forms are local time; a trailing Z is
// GMT, and an offset counts from GMT.
TEST(DateArg, ZoneAppliesUnlessZ)
{
    zone = -5;
    double a = 0, b = 0, c = 0;
    ASSERT_TRUE(date_arg("870115", &a));
    ASSERT_TRUE(date_arg("1987-01-15", &b));
    ASSERT_TRUE(date_arg("1987-01-15T00:00:00Z", &c));
    double d = 0;
    ASSERT_TRUE(date_arg("1987-01-15T00:00+02:00", &d));
    zone = 0;
    EXPECT_DOUBLE_EQ(d, gmt(1987, 1, 14, 22));
    EXPECT_DOUBLE_EQ(a, gmt(1987, 1, 15, 5));
    EXPECT_DOUBLE_EQ(b, gmt(1987, 1, 15, 5));
    EXPECT_DOUBLE_EQ(c, gmt(1987, 1, 15));
}

}  // namespace
