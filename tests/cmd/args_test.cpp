// Argument fetching: words, integers, reals and dates from the command line.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "cmdline.h"
#include "store.h"

namespace {

using ArgFetch = cmdline;

TEST_F(ArgFetch, WordsAreTheCommandLineWordsThemselves)
{
    args({"title", "hello", "x"});
    Argi = 1;
    EXPECT_EQ(aarg(), Argv[2]);
    EXPECT_EQ(Argi, 2);
    EXPECT_EQ(aarg(), Argv[3]);
    EXPECT_EQ(Argi, 3);
}

TEST_F(ArgFetch, IntegersAreTheLeadingDigits)
{
    struct Case {
        const char* word;
        int32_t want;
    };
    const Case cases[] = {
        {"12", 12},
        {"  -12abc", -12},
        {"+7", 7},
        {"2e2", 2},
        {"10.7", 10},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},  // saturates
        {"-99999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        args({"fast", c.word});
        Argi = 1;
        EXPECT_EQ(iarg(), c.want) << c.word;
    }
}

TEST_F(ArgFetch, RealsReadAsByPercentLf)
{
    struct Case {
        const char* word;
        double want;
    };
    const Case cases[] = {
        {"2e2", 200},
        {" 12.5e1x", 125},
        {"-.5", -0.5},
        {"+3", 3},
        {"1e", 1},
        {"3.", 3},
        {"0x10", 16},
        {"e5", 0},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"-", 0},
        {"1e400", HUGE_VAL},
        {"-1e400", -HUGE_VAL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtoF(c.word), c.want) << c.word;
    EXPECT_TRUE(std::isnan(AtoF("nan")));

    args({"xmult", "2.5"});
    Argi = 1;
    EXPECT_EQ(narg(), 2.5);
}

TEST_F(ArgFetch, DatesAreTimeValues)
{
    args({"from", "870101"});
    Argi = 1;
    EXPECT_EQ(darg(), 536457600.0);
}

// The conversion every integer-valued keyword uses.
TEST(ToI32, TruncatesTowardsZeroAndClampsOutOfRange)
{
    struct Case {
        double v;
        int32_t want;
    };
    const Case cases[] = {
        {10.7, 10},
        {-1.5, -1},
        {-0.9, 0},
        {2147483646.9, 2147483646},
        {2147483647.5, INT32_MAX},
        {1e20, INT32_MAX},
        {HUGE_VAL, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {-1e20, INT32_MIN},
        {-HUGE_VAL, INT32_MIN},
        {NAN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_i32(c.v), c.want) << c.v;
}

}  // namespace
