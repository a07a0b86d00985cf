// The names of the online day files.
#include <gtest/gtest.h>

#include "civil.h"
#include "selection.h"

namespace {

TEST(Online, DayFileNames)
{
    struct Case {
        double day;
        const char* name;
    };
    const Case cases[] = {
        {gmt(1988, 2, 1), "/on/feb0188.smp"},
        {gmt(1988, 2, 2, 23, 59, 59), "/on/feb0288.smp"},
        // The two-digit year keeps its leading zero.
        {gmt(2005, 2, 1, 10), "/on/feb0105.smp"},
        {gmt(2000, 12, 31), "/on/dec3100.smp"},
        {gmt(1999, 10, 9), "/on/oct0999.smp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(online_file("/on/", c.day), c.name);
}

}  // namespace
