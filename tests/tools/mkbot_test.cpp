// mkbot and mkbotd: a bottle made from the numbers on standard input, or
// the numbers added to an existing bottle.
#include <sys/stat.h>
#include <unistd.h>

#include "fixture.h"

namespace {

struct program {
    const char* name;
    bool full;  // mkbotd: interval in seconds and the missing-value line
};
constexpr program MKBOT{"mkbot", false}, MKBOTD{"mkbotd", true};

// Summary line of a bottle of daily samples from 1 Jan 1987.
std::string summary(const program& p, const char* end, const char* type, int nsam)
{
    return std::string(" 00:00 01 Jan 1987 001 -> ") + end + (p.full ? "  sec: 86400  " : "  min: 1440  ") +
           type + ": " + std::to_string(nsam) + "\n";
}

class Mkbot : public ToolTest {};

TEST_F(Mkbot, UsageWithFewerThanTwoArguments)
{
    const std::vector<std::string> cases[] = {{}, {"b.bot"}};
    for (const program& p : {MKBOT, MKBOTD}) {
        for (const auto& args : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + testing::PrintToString(args));
            const run_result r = run_here(p.name, args, {.input = "1 2\n"});
            EXPECT_EQ(r.out,
                      "mkbot bottle begdate [usym [cr_invl [cr_type]]] <data\n"
                      "Note: if bottle exists will add to, else will create\n");
            EXPECT_EQ(r.status, 0);
            EXPECT_FALSE(exists("b.bot"));
        }
    }
}

TEST_F(Mkbot, CreatesIntBottleWithDefaults)
{
    for (const program& p : {MKBOT, MKBOTD}) {
        SCOPED_TRACE(p.name);
        const run_result r = run_here(p.name, {"new.bot", "870101"}, {.input = "1 2 3\n"});
        EXPECT_EQ(r.out, std::string("mkbot: new.bot bottle created, ") +
                             (p.full ? "usym:99999->32767 type=0\n" : "") + "mkbot:" +
                             summary(p, "00:00 31 Dec 1986 365", "int", 0) +
                             "mkbot: new.bot: read 3 samples\n"
                             "mkbot:" + summary(p, "00:00 03 Jan 1987 003", "int", 3));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(hex(read("new.bot")), hex(bottle_bytes({.type = T_INT, .values = {1, 2, 3}})));
        unlink(path("new.bot").c_str());
    }
}

TEST_F(Mkbot, StoresInputMissingValueAsBottleMissingValue)
{
    struct Case {
        program prog;
        std::vector<std::string> opts;  // usym cr_invl cr_type
        const char* input;
        bottle_desc expect;
    } cases[] = {
        {MKBOT, {"99999"}, "5 99999 7", {.type = T_INT, .values = {5, 32767, 7}}},
        {MKBOT, {"-1"}, "-1 4 -1", {.type = T_INT, .values = {32767, 4, 32767}}},
        {MKBOT, {"99999", "3600", "1"}, "5 99999 -7",
         {.type = T_LONG, .values = {5, 999999, -7}, .ivl = 3600}},
        // Equal only in single precision: not missing.
        {MKBOT, {"999999999", "3600", "1"}, "999999999 1000000000",
         {.type = T_LONG, .values = {999999, 1000000000}, .ivl = 3600}},
        {MKBOT, {"99999", "60", "2"}, "1.25 99999 -3e2",
         {.type = T_FLOAT, .values = {1.25, 999999, -300}, .ivl = 60}},
        // A missing value without an exact binary form.
        {MKBOT, {"-99.9", "60", "2"}, "-99.9 0.5", {.type = T_FLOAT, .values = {999999, 0.5}, .ivl = 60}},
        {MKBOTD, {"99999", "86400", "3"}, "0.1 99999 2",
         {.type = T_DOUBLE, .values = {0.1, 9999999, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog.name) + " " + testing::PrintToString(c.opts) + " < " + c.input);
        std::vector<std::string> args{"new.bot", "870101"};
        args.insert(args.end(), c.opts.begin(), c.opts.end());
        const run_result r = run_here(c.prog.name, args, {.input = c.input});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(hex(read("new.bot"), width_of(c.expect.type)), hex(bottle_bytes(c.expect), width_of(c.expect.type)));
        unlink(path("new.bot").c_str());
    }
}

TEST_F(Mkbot, AddsToExistingBottle)
{
    const char* const D3 = "00:00 03 Jan 1987 003";
    struct Case {
        const char* what;
        bottle_desc old;
        std::vector<std::string> args;  // begdate [usym [cr_invl [cr_type]]]
        const char* input;
        const char* old_end;
        std::vector<double> expect;
        int read;
        const char* end;
    } cases[] = {
        {"gap of two intervals", {.values = {1, 2, 3}}, {"870106"}, "9", D3,
         {1, 2, 3, 32767, 32767, 9}, 1, "00:00 06 Jan 1987 006"},
        {"inside", {.values = {1, 2, 3}}, {"870102"}, "8", D3, {1, 8, 3}, 1, D3},
        {"across the end", {.values = {1, 2, 3}}, {"870103"}, "8 9", D3, {1, 2, 8, 9}, 2,
         "00:00 04 Jan 1987 004"},
        {"before the begin", {.values = {1, 2, 3}}, {"861230"}, "7 8 9 10", D3, {9, 10, 3}, 4, D3},
        {"keeps type and interval", {.type = T_LONG, .values = {1, 2}}, {"870103", "99999", "3600", "2"},
         "4 99999", "00:00 02 Jan 1987 002", {1, 2, 4, 999999}, 2, "00:00 04 Jan 1987 004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("b.bot", bottle_bytes(c.old));
        std::vector<std::string> args{"b.bot"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result r = run_here("mkbot", args, {.input = c.input});

        const char* type = c.old.type == T_INT ? "int" : "long";
        EXPECT_EQ(r.out, "mkbot: b.bot bottle exists and opened, mkbot:" +
                             summary(MKBOT, c.old_end, type, static_cast<int>(c.old.values.size())) +
                             "mkbot: b.bot: read " + std::to_string(c.read) + " samples\n" +
                             "mkbot:" + summary(MKBOT, c.end, type, static_cast<int>(c.expect.size())));
        EXPECT_EQ(r.status, 0);
        bottle_desc want = c.old;
        want.values = c.expect;
        EXPECT_EQ(hex(read("b.bot")), hex(bottle_bytes(want)));
    }
}

TEST_F(Mkbot, StopsAtNonNumericItem)
{
    const run_result r = run_here("mkbot", {"new.bot", "870101"}, {.input = "1 2 x 4\n"});
    EXPECT_EQ(r.out, "mkbot: new.bot bottle created, mkbot:" +
                         summary(MKBOT, "00:00 31 Dec 1986 365", "int", 0) +
                         "mkbot: new.bot: read 2 samples\n"
                         "mkbot:" + summary(MKBOT, "00:00 02 Jan 1987 002", "int", 2));
    EXPECT_NE(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hex(read("new.bot")), hex(bottle_bytes({.type = T_INT, .values = {1, 2}})));
}

TEST_F(Mkbot, RefusesExistingFileThatIsNotBottle)
{
    const std::string text = "hello, this is plain text and no bottle at all\n";
    write("junk.txt", text);
    const run_result r = run_here("mkbot", {"junk.txt", "870101"}, {.input = "1 2 3\n"});
    // "he" read as the magic number: 0x6865.
    EXPECT_EQ(r.out,
              "bopen:  junk.txt is not a legal zaruri\n"
              "26725 = bmagic\n"
              "can't open junk.txt as zaruri\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read("junk.txt"), text);
}

// With one-millisecond samples, a begin date a year after the bottle's lies
// past sample 2^31 - 1: nothing is written, not even the gap.
TEST_F(Mkbot, RefusesSamplesBeyondTheLastSampleNumber)
{
    const std::string old = bottle_bytes({.type = T_FLOAT, .values = {1}, .ivl = 0.001f});
    write("b.bot", old);
    const run_result r = run_here("mkbot", {"b.bot", "880101"}, {.input = "1 2\n"});
    EXPECT_NE(r.out.find("mkbot: b.bot: read 2 samples\n"
                         "mkbot: b.bot: the samples would lie beyond sample 2147483647, the last a bottle can hold\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read("b.bot"), old);
}

TEST_F(Mkbot, FailsWhenBottleCannotGrow)
{
    const std::string old = bottle_bytes({.values = {1, 2, 3}});
    write("b.bot", old);
    std::string input;
    for (int i = 0; i < 300; i++)
        input += "7 ";
    const run_result r =
        run_here("mkbot", {"b.bot", "870104"}, {.input = input, .file_size_limit = old.size()});
    EXPECT_NE(r.status, 0) << r.out;
}

TEST_F(Mkbot, FailsOnReadOnlyBottle)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not stop root";
    write("b.bot", bottle_bytes({.values = {1, 2, 3}}));
    ASSERT_EQ(chmod(path("b.bot").c_str(), 0444), 0);
    const run_result r = run_here("mkbot", {"b.bot", "870104"}, {.input = "7 8\n"});
    EXPECT_NE(r.status, 0) << r.out;
}

TEST_F(Mkbot, StoresMoreThanFiveMillionSamples)
{
    constexpr int n = 5000003;
    std::string input;
    input.reserve(n * 4);
    for (int i = 0; i < n; i++)
        input += std::to_string(i % 1000) + (i % 16 == 15 ? '\n' : ' ');
    // One-second interval: the last sample is 5000002 s after the begin.
    const run_result r = run_here("mkbot", {"big.bot", "870101", "99999", "1", "2"}, {.input = input});
    EXPECT_EQ(r.status, 0);
    const size_t read_at = r.out.find("read");
    ASSERT_NE(read_at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(read_at),
              "read 5000003 samples\n"
              "mkbot: 00:00 01 Jan 1987 001 -> 20:53 27 Feb 1987 058  min: 0  float: 5000003\n");

    const std::string file = read("big.bot");
    ASSERT_EQ(file.size(), 40u + 4u * n);
    const std::string head =
        be_bytes().i16(349).i16(0).i32(40).f64(JAN1_1987).f32(1).i32(n).i32(T_FLOAT).i32(999999).i32(0).i32(0).b;
    EXPECT_EQ(hex(file.substr(0, 40)), hex(head));
    for (int i : {0, 999, 4999999, 5000000, 5000002})
        EXPECT_EQ(sample_at(file, T_FLOAT, i), i % 1000) << "sample " << i;
}

}  // namespace
