// bdump: the samples of a bottle between two dates, one per line.
#include "fixture.h"
#include "usages.h"

namespace {

// Runs bdump on small bottles written for each test and compares its whole output and exit status
// with literal text. Most tests walk a table of cases, writing the bottle, running the program in
// the test's folder and naming the case in a trace so that a failure can be placed. Unless a case
// sets them, a bottle begins on 1 Jan 1987 and has one sample a day, which is what ties the dates
// in the arguments to the samples expected. Listings and the usage text end with status 0,
// refusals with 1.
class Bdump : public ToolTest {};

TEST_F(Bdump, UsageWithoutArguments)
{
    const run_result r = run("bdump", {});
    EXPECT_EQ(r.out, bdump_usage);
    EXPECT_EQ(r.status, 0);
}

// Each type in its own format; the date after the last sample gives the
// bottle's missing value.
TEST_F(Bdump, PrintsEachTypeAndMissingPastTheEnd)
{
    struct Case {
        bottle_desc bottle;
        const char* end;
        const char* out;
    } cases[] = {
        {{.type = T_INT, .values = {1, -1, -32768}}, "870104", "         1\n        -1\n    -32768\n     32767\n"},
        {{.type = T_LONG, .values = {123456, -7, 2147483647}},
         "870104",
         "    123456\n        -7\n2147483647\n    999999\n"},
        {{.type = T_FLOAT, .values = {1.5, -0.25, 1024.0625}},
         "870104",
         "            1.5000\n           -0.2500\n         1024.0625\n       999999.0000\n"},
        {{.type = T_DOUBLE, .values = {3.14159, -1e6}, .usym = 12345},
         "870103",
         "          3.1416\n   -1000000.0000\n      12345.0000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottle.type);
        write("b.bot", bottle_bytes(c.bottle));
        const run_result r = run_here("bdump", {"b.bot", "870101", c.end});
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(Bdump, SelectsSamplesByDate)
{
    // Samples 10..14 on 1..5 Jan 1987.
    write("b.bot", bottle_bytes({.type = T_INT, .values = {10, 11, 12, 13, 14}}));
    struct Case {
        std::vector<std::string> dates;
        const char* out;
    } cases[] = {
        {{}, "        10\n        11\n        12\n        13\n        14\n"},
        {{"870102", "870104"}, "        11\n        12\n        13\n"},
        {{"870101", "870101"}, "        10\n"},
        {{"870103"}, "        12\n        13\n        14\n"},  // end: the bottle's
        {{"870102", "0"}, "        11\n        12\n        13\n        14\n"},
        {{"87010212", "0"}, "        12\n        13\n        14\n"},  // noon: next sample
        {{"870102000001"}, "        12\n        13\n        14\n"},   // one second past
        {{"870104", "870107"}, "        13\n        14\n     32767\n     32767\n"},
        {{"870107", "870108"}, "     32767\n     32767\n"},  // all past the end
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"b.bot"};
        args.insert(args.end(), c.dates.begin(), c.dates.end());
        SCOPED_TRACE(testing::PrintToString(args));
        const run_result r = run_here("bdump", args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0);
    }
}

// The end time, rounded to single precision, falls before the last of
// four samples 0.7 s apart; every sample is still listed.
TEST_F(Bdump, ListsTheLastSampleWhatEverTheEndTimeRoundsTo)
{
    write("b.bot", bottle_bytes({.type = T_FLOAT, .values = {1, 2, 3, 4}, .ivl = 0.7f}));
    const run_result r = run_here("bdump", {"b.bot"});
    EXPECT_EQ(r.out, "            1.0000\n            2.0000\n            3.0000\n            4.0000\n");
    EXPECT_EQ(r.status, 0);
    const run_result k = run_here("kivo", {"f", "b.bot", "cat"});
    EXPECT_EQ(
        k.out,
        "       0               1\n       1               2\n       2               3\n       3               4\n");
    EXPECT_EQ(k.status, 0);
}

TEST_F(Bdump, PrefixesTheDateInTheChosenForm)
{
    // Two samples 10 min 30 s apart, from 1 Jan 1988.
    write("b.bot", bottle_bytes({.type = T_INT, .values = {823, -5}, .beg = JAN1_1988, .ivl = 630}));
    // The second sample falls at 00:10:30. Form 1 stops at the minute and shows 00:10, while forms
    // 2 and 3 keep the seconds as 001030.
    struct Case {
        const char* form;
        const char* out;
    } cases[] = {
        {"1", "00:00 01 Jan 1988 001        823\n00:10 01 Jan 1988 001         -5\n"},
        {"2", "880101000000        823\n880101001030         -5\n"},
        {"3", "88j001000000        823\n88j001001030         -5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The form is the fourth argument, so the end date has to be given, here as "0".
        const run_result r = run_here("bdump", {"b.bot", "880101", "0", c.form});
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(Bdump, Errors)
{
    write("b.bot", bottle_bytes({.type = T_INT, .values = {1, 2}}));
    write("junk.bot", std::string("\x12\x34") + std::string(38, '\0'));
    write("zero.bot", bottle_bytes({.type = T_INT, .values = {1, 2}, .ivl = 0}));
    write("huge.bot", bottle_bytes({.type = T_INT, .values = {1, 2, 3}, .ivl = 1e38f}));
    // 1e-30 s is far below the resolution of dates near 1987: the date of
    // the next sample would never advance.
    write("tiny.bot", bottle_bytes({.type = T_INT, .values = {7, 8}, .ivl = 1e-30f}));
    struct Case {
        std::vector<std::string> args;
        const char* err;
        const char* out = "";
    } cases[] = {
        {{"none.bot"},
         "bopen:  can't open file none.bot\n"
         "bdump: none.bot is not a bottle type file\n"},
        {{"junk.bot", "870101", "0"},
         "bopen:  junk.bot is not a legal zaruri\n"
         "4660 = bmagic\n"
         "bdump: junk.bot is not a bottle type file\n"},
        {{"b.bot", "861231", "870102"}, "bdump: Begin date before bottle date\n"},
        {{"zero.bot"},
         "bopen:  zero.bot has a sample interval of 0 s, not a positive number of seconds\n"
         "bdump: zero.bot is not a bottle type file\n"},
        {{"huge.bot"},
         "bopen:  huge.bot has 3 samples of 1e+38 s, which end beyond 1e+16 s from 1970\n"
         "bdump: huge.bot is not a bottle type file\n"},
        {{"tiny.bot"}, "bdump: sample interval 1e-30 is too small for dates near 87j001000000\n", "         7\n"},
        // Dates typed as arguments must be of the accepted forms.
        {{"b.bot", "notadate"},
         "bdump: \"notadate\" is not a date (forms: 870101, 87j001, 8701011230, 19870101123000 or "
         "1987-01-01T12:30:00)\n"},
        {{"b.bot", "870101", "871399"},
         "bdump: \"871399\" is not a date (forms: 870101, 87j001, 8701011230, 19870101123000 or "
         "1987-01-01T12:30:00)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const run_result r = run_here("bdump", c.args);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
