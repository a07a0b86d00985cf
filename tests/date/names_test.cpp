// The weekday, month and zone name tables, entry by entry.
#include <gtest/gtest.h>

#include "date.h"

namespace {

TEST(NameTables, WeekdaysAndMonths)
{
    const char* const dname[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* const Dname[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* const mname[] = {"000", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* const Mname[] = {"000",  "January", "February",  "March",   "April",    "May",     "June",
                                 "July", "August",  "September", "October", "November", "December"};
    for (int32_t d = 0; d < 7; d++) {
        EXPECT_STREQ(dw_name(d), dname[d]) << d;
        EXPECT_STREQ(Dw_name(d), Dname[d]) << d;
    }
    for (int32_t m = 0; m <= 12; m++) {
        EXPECT_STREQ(mo_name(m), mname[m]) << m;
        EXPECT_STREQ(Mo_name(m), Mname[m]) << m;
    }
}

// The zone tables are read through znam: standard names in winter, daylight
// names in summer, table entry 0 for zones without a name.
TEST(NameTables, Zones)
{
    // Thursday 15 January and Wednesday 15 July 1987, noon.
    const calrec winter{.yr = 1987, .jl = 15, .mo = 1, .dm = 15, .dw = 4, .hr = 12, .mn = 0, .se = 0, .mi = 0};
    const calrec summer{.yr = 1987, .jl = 196, .mo = 7, .dm = 15, .dw = 3, .hr = 12, .mn = 0, .se = 0, .mi = 0};
    struct Case {
        int32_t zone;
        const char *zname, *znamd;
    };
    const Case cases[] = {
        {0, "GMT", "GMT"},  // no daylight time at GMT
        {-5, "EST", "EDT"},  {-6, "CST", "CDT"},  {-7, "MST", "MDT"}, {-8, "PST", "PDT"},  {-9, "YST", "YDT"},
        {-10, "AST", "ADT"}, {-11, "BST", "BDT"}, {-4, "***", "***"}, {-12, "***", "***"}, {1, "***", "***"},
    };
    for (const Case& c : cases) {
        zone = c.zone;
        EXPECT_STREQ(znam(&winter), c.zname) << c.zone;
        EXPECT_STREQ(znam(&summer), c.znamd) << c.zone;
    }
    zone = 0;
}

}  // namespace
