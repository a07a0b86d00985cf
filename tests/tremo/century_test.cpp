// The date texts tremo writes: every year keeps its century, and the time
// library reads each text back as the same instant.
#include <gtest/gtest.h>

#include "century.h"
#include "civil.h"
#include "date.h"

namespace {

TEST(Century, DateTexts)
{
    struct Case {
        double t;
        const char* text;
    };
    const Case cases[] = {
        {gmt(0, 1, 1), "00000101000000"},
        {gmt(1, 12, 31, 23, 59, 59), "00011231235959"},
        {gmt(1940, 3, 1), "19400301000000"},
        {gmt(1949, 12, 31, 23), "19491231230000"},
        {gmt(1950, 1, 1), "19500101000000"},
        {-0.75, "19691231235959.250"},
        {0, "19700101000000"},
        {gmt(2024, 3, 4) + 0.5, "20240304000000.500"},
        {gmt(2049, 12, 31, 12, 30), "20491231123000"},
        {gmt(2050, 1, 1), "20500101000000"},
        {gmt(9999, 12, 31, 23, 59, 59) + 0.999, "99991231235959.999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(century_date(c.t), c.text) << c.text;
        double back = 0;
        EXPECT_TRUE(date_arg(c.text, &back)) << c.text;
        EXPECT_EQ(back, c.t) << c.text;
    }
    EXPECT_EQ(earliest_date(), gmt(0, 1, 1));
    EXPECT_EQ(latest_date(), gmt(10000, 1, 1) - 0.001);
}

}  // namespace
