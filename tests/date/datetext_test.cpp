#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "civil.h"
#include "date.h"

namespace {

class DateText : public ::testing::Test {
protected:
    // clang-format off
    void SetUp() override { zone = 0; dtoa_fmt = 0; }
    void TearDown() override { zone = 0; dtoa_fmt = 0; }
    // clang-format on
};

TEST_F(DateText, AtodForms)
{
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"870101", 536457600},
        {"19870101000000", 536457600},
        {"87", gmt(1986, 12, 31)},
        {"8701", gmt(1986, 12, 31)},
        {"8703", gmt(1987, 2, 28)},
        {"87010112", gmt(1987, 1, 1, 12)},
        {"8801010020", gmt(1988, 1, 1, 0, 20)},
        {"880101002030", gmt(1988, 1, 1, 0, 20, 30)},
        {"84j001", gmt(1984, 1, 1)},
        {"840101", gmt(1984, 1, 1)},
        {"84j366", gmt(1984, 12, 31)},
        {"88j0010020", gmt(1988, 1, 1, 0, 20)},
        {"49j001", gmt(2049, 1, 1)},
        {"50j001", gmt(1950, 1, 1)},
        {"20490101000000", gmt(2049, 1, 1)},
        {"19450101000000", gmt(1945, 1, 1)},
        {"1984j001120000", gmt(1984, 1, 1, 12)},
        {"870101.5", 536457600.5},
        {"870101.25", 536457600.25},
        {"870101.1239", 536457600.123},
        {"881231235959.999", gmt(1988, 12, 31, 23, 59, 59) + 0.999},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.want, atod(c.text)) << c.text;
}

TEST_F(DateText, AtodReadsLocalTime)
{
    zone = -8;
    EXPECT_EQ(536486400.0, atod("870101"));
    EXPECT_EQ(gmt(1987, 7, 1, 7), atod("870701"));  // PDT is GMT-7
}

// Texts outside the date forms are read without touching anything
// outside the text: a lone last digit and pairs beyond the seconds are
// ignored, day 000 is the day before day 001.
TEST_F(DateText, AtodOutsideTheForms)
{
    EXPECT_EQ(atod("87"), atod("870"));
    EXPECT_EQ(atod("870101"), atod("8701010"));
    EXPECT_EQ(gmt(1983, 12, 31), atod("84j000"));
    EXPECT_EQ(gmt(1983, 12, 31), atod("84j"));
    EXPECT_EQ(atod("8701011200"), atod("8701011200000000"));
    for (const char* t : {"", "8", ".", "..5", "87/01/01", "j", "abcdefghijklmnopqrstuvwxyz", "871301", "87123199",
                          "999999999999.999999"})
        (void)atod(t);
}

TEST_F(DateText, DtoaForms)
{
    struct Case {
        int fmt;
        double v;
        const char* want;
    } cases[] = {
        {0, 536457600.5, "Thu Jan 01 00:00:00.500 GMT 1987 001"},
        {1, 536457600.5, "00:00 01 Jan 1987 001"},
        {2, 536457600.5, "870101000000"},
        {3, 536457600.5, "87j001000000"},
        {4, 536457600.5, "00:00:00 01 Jan 1987 001"},
        {0, 0, "Thu Jan 01 00:00:00 GMT 1970 001"},
        {2, 0, "700101000000"},
        {3, -1, "69j365235959"},
        {1, gmt(2049, 12, 31, 23, 59), "23:59 31 Dec 2049 365"},
    };
    for (const auto& c : cases) {
        dtoa_fmt = c.fmt;
        char buf[40];
        EXPECT_STREQ(c.want, dtoa(c.v, buf)) << c.fmt;
    }
}

TEST_F(DateText, DtoaShowsZoneAndDaylightTime)
{
    zone = -8;
    dtoa_fmt = 0;
    char buf[40];
    EXPECT_STREQ("Wed Dec 31 16:00:00 PST 1969 365", dtoa(0, buf));
    EXPECT_STREQ("Wed Jul 01 01:00:00 PDT 1987 182", dtoa(gmt(1987, 7, 1, 8), buf));
}

TEST_F(DateText, FormsTwoAndThreeReadBack)
{
    for (double v = gmt(1950, 1, 1); v < gmt(2049, 12, 31); v += 86400.0 * 97 + 3661) {
        for (int f : {2, 3}) {
            dtoa_fmt = f;
            EXPECT_EQ(v, atod(dtoa(v, nullptr))) << dtoa(v, nullptr);
        }
    }
}

TEST_F(DateText, StaticBuffersAlternate)
{
    dtoa_fmt = 2;
    char* a = dtoa(0, nullptr);
    char* b = dtoa(86400, nullptr);
    EXPECT_NE(a, b);
    EXPECT_STREQ("700101000000", a);
    EXPECT_STREQ("700102000000", b);
    char* c = dtoa(2 * 86400, nullptr);
    EXPECT_EQ(a, c);
    EXPECT_STREQ("700102000000", b);
}

TEST_F(DateText, UnknownFormLeavesBufferAlone)
{
    dtoa_fmt = 7;
    char buf[40] = "untouched";
    EXPECT_EQ(buf, dtoa(0, buf));
    EXPECT_STREQ("untouched", buf);
}

TEST_F(DateText, DDump)
{
    calrec t{1987, 1, 1, 1, 4, 12, 30, 15, 250};
    testing::internal::CaptureStdout();
    d_dump(&t);
    EXPECT_EQ(
        "   yr    jl    mo    dm    dw    hr    mn    se    mi\n"
        " 1987     1     1     1     4    12    30    15   250\n",
        testing::internal::GetCapturedStdout());
}

}  // namespace
