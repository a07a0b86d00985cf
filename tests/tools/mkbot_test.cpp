// mkbot and mkbotd: a bottle made from the numbers on standard input, or
// the numbers added to an existing bottle.
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.h"
#include "sanitizer.h"

namespace {

struct program {
    const char* name;
    bool full;  // mkbotd: interval in seconds and the missing-value line
};
// Both programs begin their messages with "mkbot:", so the tests take only the command from name
// and use full to choose between the two layouts of the summary.
constexpr program MKBOT{"mkbot", false}, MKBOTD{"mkbotd", true};

// Summary line of a bottle of daily samples from 1 Jan 1987.
std::string summary(const program& p, const char* end, const char* type, int nsam)
{
    return std::string(" 00:00 01 Jan 1987 001 -> ") + end + (p.full ? "  sec: 86400  " : "  min: 1440  ") + type +
           ": " + std::to_string(nsam) + "\n";
}

class Mkbot : public ToolTest {
protected:
    // mkbot making new.bot anew from input, which must say it read n samples.
    run_result make_new(const std::string& input, size_t n) const
    {
        unlink(path("new.bot").c_str());
        const run_result r = run_here("mkbot", {"new.bot", "870101"}, {.input = input});
        EXPECT_NE(r.out.find("mkbot: new.bot: read " + std::to_string(n) + " samples\n"), std::string::npos) << r.out;
        return r;
    }
};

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
            // A missing argument prints the usage but still ends with status 0, unlike a bad date,
            // which ends with 1.
            EXPECT_EQ(r.status, 0);
            EXPECT_FALSE(exists("b.bot"));
        }
    }
}

TEST_F(Mkbot, RefusesABeginThatIsNotADate)
{
    for (const char* d : {"notadate", "871399", "20240101"}) {
        SCOPED_TRACE(d);
        const run_result r = run_here(MKBOT.name, {"b.bot", d}, {.input = "1 2\n"});
        EXPECT_EQ(r.err, std::string("mkbot: \"") + d +
                             "\" is not a date (forms: 870101, 87j001, 8701011230, 19870101123000 or "
                             "1987-01-01T12:30:00)\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(exists("b.bot"));
    }
    // ISO dates are taken as well.
    const run_result r = run_here(MKBOT.name, {"iso.bot", "1987-01-01"}, {.input = "1 2 3\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hex(read("iso.bot")), hex(bottle_bytes({.type = T_INT, .values = {1, 2, 3}})));
}

// An interval the bottle library would refuse creates no file at all.
TEST_F(Mkbot, UnusableIntervalCreatesNothing)
{
    // "nan" matters beside the other two because every ordered comparison with it is false: a test
    // written as interval <= 0 would let it through.
    for (const char* ivl : {"0", "-60", "nan"}) {
        SCOPED_TRACE(ivl);
        const run_result r = run_here(MKBOT.name, {"b.bot", "870101", "99999", ivl, "2"}, {.input = "1 2\n"});
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(exists("b.bot"));
    }
}

// An interval so short that samples at the bottle's length would share a
// time creates nothing.
TEST_F(Mkbot, IntervalThatDoesNotAdvanceTheTimeCreatesNothing)
{
    struct Case {
        const char *ivl, *err;
    } cases[] = {
        {"1e-45", "mkbot: an interval of 1.4013e-45 s from 870101 does not advance the time of every sample\n"},
        {"4e-7", "mkbot: an interval of 4e-07 s from 870101 does not advance the time of every sample\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ivl);
        const run_result r = run_here(MKBOT.name, {"b.bot", "870101", "99999", c.ivl, "2"}, {.input = "1 2\n"});
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(exists("b.bot"));
    }
}

// A type word is an integer; bcreat refuses one that names no type.
TEST_F(Mkbot, RefusesTypeWordThatIsNotAType)
{
    struct Case {
        program p;
        const char *type, *err;
    } cases[] = {
        {MKBOT, "1e309", "mkbot: \"1e309\" is not a sample type (0..2)\n"},
        {MKBOT, "nan", "mkbot: \"nan\" is not a sample type (0..2)\n"},
        {MKBOT, "0x10", "mkbot: \"0x10\" is not a sample type (0..2)\n"},
        {MKBOT, "2.9", "mkbot: \"2.9\" is not a sample type (0..2)\n"},
        {MKBOTD, "1e309", "mkbot: \"1e309\" is not a sample type (0..3)\n"},
        {MKBOTD, "+1", "mkbot: \"+1\" is not a sample type (0..3)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.p.name) + " " + c.type);
        const run_result r = run_here(c.p.name, {"b.bot", "870101", "99999", "60", c.type}, {.input = "1 2\n"});
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(exists("b.bot"));
    }
}

TEST_F(Mkbot, CreatesIntBottleWithDefaults)
{
    for (const program& p : {MKBOT, MKBOTD}) {
        SCOPED_TRACE(p.name);
        const run_result r = run_here(p.name, {"new.bot", "870101"}, {.input = "1 2 3\n"});
        EXPECT_EQ(r.out, std::string("mkbot: new.bot bottle created, ") + (p.full ? "usym:99999->32767 type=0\n" : "") +
                             "mkbot:" + summary(p, "00:00 31 Dec 1986 365", "int", 0) +
                             "mkbot: new.bot: read 3 samples\n"
                             "mkbot:" +
                             summary(p, "00:00 03 Jan 1987 003", "int", 3));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(hex(read("new.bot")), hex(bottle_bytes({.type = T_INT, .values = {1, 2, 3}})));
        unlink(path("new.bot").c_str());
    }
}

TEST_F(Mkbot, StoresInputMissingValueAsBottleMissingValue)
{
    // The usym argument names the marker in the input, not the value stored. What is stored
    // depends on the type: 32767 for int, 999999 for long and float, 9999999 for double. That is
    // why expect leaves usym at -1, which makes bottle_bytes write the type's default into the
    // header. In the single precision case floats near 10^9 are 64 apart, so 999999999 and
    // 1000000000 would become the same float.
    struct Case {
        program prog;
        std::vector<std::string> opts;  // usym cr_invl cr_type
        const char* input;
        bottle_desc expect;
    } cases[] = {
        // clang-format off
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
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog.name) + " " + testing::PrintToString(c.opts) + " < " + c.input);
        std::vector<std::string> args{"new.bot", "870101"};
        args.insert(args.end(), c.opts.begin(), c.opts.end());
        const run_result r = run_here(c.prog.name, args, {.input = c.input});
        EXPECT_EQ(r.status, 0) << r.out;
        // The width puts one sample in each group of the dump, so a mismatch can be read off by
        // sample.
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
        const char* note = "";  // between the read line and the last summary
        int status = 0;
    } cases[] = {
        // clang-format off
        {"gap of two intervals", {.values = {1, 2, 3}}, {"870106"}, "9", D3,
         {1, 2, 3, 32767, 32767, 9}, 1, "00:00 06 Jan 1987 006"},
        {"inside", {.values = {1, 2, 3}}, {"870102"}, "8", D3, {1, 8, 3}, 1, D3},
        {"across the end", {.values = {1, 2, 3}}, {"870103"}, "8 9", D3, {1, 2, 8, 9}, 2,
         "00:00 04 Jan 1987 004"},
        // The two samples before sample 0 are dropped, and the run says so.
        {"before the begin", {.values = {1, 2, 3}}, {"861230"}, "7 8 9 10", D3, {9, 10, 3}, 4, D3,
         "mkbot: b.bot: 2 samples before the bottle's begin were dropped\n", 1},
        {"keeps type and interval", {.type = T_LONG, .values = {1, 2}}, {"870103", "99999", "3600", "2"},
         "4 99999", "00:00 02 Jan 1987 002", {1, 2, 4, 999999}, 2, "00:00 04 Jan 1987 004"},
        // clang-format on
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
        EXPECT_EQ(r.err, c.note);
        EXPECT_EQ(r.status, c.status);
        bottle_desc want = c.old;
        want.values = c.expect;
        EXPECT_EQ(hex(read("b.bot")), hex(bottle_bytes(want)));
    }
}

TEST_F(Mkbot, StopsAtNonNumericItem)
{
    const run_result r = run_here("mkbot", {"new.bot", "870101"}, {.input = "1 2 x 4\n"});
    EXPECT_EQ(r.out, "mkbot: new.bot bottle created, mkbot:" + summary(MKBOT, "00:00 31 Dec 1986 365", "int", 0) +
                         "mkbot: new.bot: read 2 samples\n"
                         "mkbot:" +
                         summary(MKBOT, "00:00 02 Jan 1987 002", "int", 2));
    EXPECT_EQ(r.err, "mkbot: standard input line 1: \"x\" is not a number\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(hex(read("new.bot")), hex(bottle_bytes({.type = T_INT, .values = {1, 2}})));
}

// What mkbot takes between numbers, header and comment lines, and the
// message and status at an item that is no number: each case makes a new
// int bottle of daily samples.
TEST_F(Mkbot, SeparatorsHeadersAndBadItems)
{
    struct Case {
        const char* what;
        std::string input;
        std::vector<double> expect;
        std::string err;
        int status = 0;
    } cases[] = {
        {"blanks", "1 2\n3 4\n", {1, 2, 3, 4}, ""},
        {"commas", "1,2\n3,4\n", {1, 2, 3, 4}, ""},
        {"semicolons", "1;2\n3;4\n", {1, 2, 3, 4}, ""},
        {"tabs", "1\t2\n3\t4\n", {1, 2, 3, 4}, ""},
        {"a comma is never a decimal point", "1,5;2,5\n", {1, 5, 2, 5}, ""},
        {"a header line",
         "t,temp\n1,2\n3,4\n",
         {1, 2, 3, 4},
         "mkbot: standard input: header line skipped: \"t,temp\"\n"},
        {"comments and mixed separators", "# by hand\n1, 2\n  # indented\n3;4\t\n", {1, 2, 3, 4}, ""},
        {"a bad item in line 3",
         "1,2\n3,4\nabc,6\n7,8\n",
         {1, 2, 3, 4},
         "mkbot: standard input line 3: \"abc\" is not a number\n",
         1},
        {"a first line with a number is no header",
         "abc 5\n1 2\n",
         {},
         "mkbot: standard input line 1: \"abc\" is not a number\n",
         1},
        {"an empty input", "", {}, "mkbot: standard input: no data\n"},
        {"only a header",
         "a;b\n",
         {},
         "mkbot: standard input: header line skipped: \"a;b\"\nmkbot: standard input: no data\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const run_result r = make_new(c.input, c.expect.size());
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(hex(read("new.bot")), hex(bottle_bytes({.type = T_INT, .values = c.expect})));
    }
}

TEST_F(Mkbot, RefusesExistingFileThatIsNotBottle)
{
    const std::string text = "hello, this is plain text and no bottle at all\n";
    write("junk.txt", text);
    const run_result r = run_here("mkbot", {"junk.txt", "870101"}, {.input = "1 2 3\n"});
    // "he" read as the magic number: 0x6865.
    EXPECT_EQ(r.err,
              "bopen:  junk.txt is not a legal zaruri\n"
              "26725 = bmagic\n"
              "can't open junk.txt as zaruri\n");
    EXPECT_EQ(r.out, "");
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
    EXPECT_NE(r.out.find("mkbot: b.bot: read 2 samples\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "mkbot: b.bot: the samples would lie beyond sample 2147483647, the last a bottle can hold\n");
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
    const run_result r = run_here("mkbot", {"b.bot", "870104"}, {.input = input, .file_size_limit = old.size()});
    EXPECT_NE(r.status, 0) << r.out;
}

TEST_F(Mkbot, FailsOnReadOnlyBottle)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not stop root";
    write("b.bot", bottle_bytes({.values = {1, 2, 3}}));
    ASSERT_EQ(chmod(path("b.bot").c_str(), 0444), 0);
    const run_result r = run_here("mkbot", {"b.bot", "870104"}, {.input = "7 8\n"});
    EXPECT_EQ(r.err, "mkbot: can't open b.bot for writing: Permission denied\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
}

// A regular file that can't be opened for writing is refused at once with
// the reason. A sysfs file without a write method refuses even root.
TEST_F(Mkbot, RefusesBottleItCannotOpenForWriting)
{
    const char* ro = "/sys/devices/system/cpu/online";
    if (access(ro, R_OK) != 0)
        GTEST_SKIP() << ro << " is not here";
    const run_result r = run_here("mkbot", {ro, "870104"}, {.input = "7 8\n"});
    EXPECT_EQ(r.err, std::string("mkbot: can't open ") + ro + " for writing: Permission denied\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Mkbot, StoresMoreThanFiveMillionSamples)
{
    constexpr int n = 5000003;
    std::string input;
    // Each item has at most three digits and one separator, so four characters apiece are enough.
    input.reserve(n * 4);
    for (int i = 0; i < n; i++)
        input += std::to_string(i % 1000) + (i % 16 == 15 ? '\n' : ' ');
    // One-second interval: the last sample is 5000002 s after the begin.
    const run_result r = run_here("mkbot", {"big.bot", "870101", "99999", "1", "2"}, {.input = input});
    EXPECT_EQ(r.status, 0);
    const size_t read_at = r.out.find("read");
    ASSERT_NE(read_at, std::string::npos) << r.out;
    // 5000002 s are 57 days and 75202 s, that is 20:53:22 on 27 February, day 58. The interval is
    // printed in whole minutes, so one second shows as 0.
    EXPECT_EQ(r.out.substr(read_at),
              "read 5000003 samples\n"
              "mkbot: 00:00 01 Jan 1987 001 -> 20:53 27 Feb 1987 058  min: 0  float: 5000003\n");

    const std::string file = read("big.bot");
    ASSERT_EQ(file.size(), 40u + 4u * n);
    const std::string head =
        be_bytes().i16(349).i16(0).i32(40).f64(JAN1_1987).f32(1).i32(n).i32(T_FLOAT).i32(999999).i32(0).i32(0).b;
    EXPECT_EQ(hex(file.substr(0, 40)), hex(head));
    // A few indexes stand for the whole file: the start, both sides of sample 5000000 and the last
    // one. A dump of all 20 MB would be of no use in a failure message.
    for (int i : {0, 999, 4999999, 5000000, 5000002})
        EXPECT_EQ(sample_at(file, T_FLOAT, i), i % 1000) << "sample " << i;
}

// An item of more than 4096 characters is not a number, whatever it holds:
// reading stops there as at any other such item.
TEST_F(Mkbot, ItemLongerThan4096CharactersIsNotANumber)
{
    struct Case {
        const char* what;
        std::string input;
        std::vector<double> expect;
        int status = 1;
    } cases[] = {
        {"4096 characters", "1 2 " + std::string(4095, '0') + "5 6\n", {1, 2, 5, 6}, 0},
        {"4097 characters", "1 2 " + std::string(4096, '0') + "5 6\n", {1, 2}},
        {"4097 characters at the end", "1 2 " + std::string(4096, '0') + "5", {1, 2}},
        {"a long run of zero bytes", "1 " + std::string(100000, '\0') + " 6\n", {1}},
        {"a long item after a number", "3 4" + std::string(5000, 'x'), {3}},
    };
    const std::string too_long = "mkbot: standard input line 1: an item of more than 4096 characters is not a number\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const run_result r = make_new(c.input, c.expect.size());
        EXPECT_EQ(r.err, c.status ? too_long : "");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(hex(read("new.bot")), hex(bottle_bytes({.type = T_INT, .values = c.expect})));
    }
}

// Endless zero bytes on standard input end the reading at once; they are
// not gathered into one item. The child gets 256 MB of address space (not
// under AddressSanitizer, whose shadow memory needs far more) and 20 s, so a
// reader that gathers them fails the test instead of the machine.
TEST_F(Mkbot, EndlessZeroBytesOnInputEndTheReading)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int in = open("/dev/zero", O_RDONLY);
        const int out = open(path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir().c_str()) != 0)
            _exit(126);
        if (!address_sanitizer) {
            const rlimit as{256u << 20, 256u << 20};
            setrlimit(RLIMIT_AS, &as);
        }
        alarm(20);
        const std::string prog = bin_path("mkbot");
        execl(prog.c_str(), prog.c_str(), "z.bot", "870101", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read("out.txt"),
              "mkbot: z.bot bottle created, mkbot:" + summary(MKBOT, "00:00 31 Dec 1986 365", "int", 0) +
                  "mkbot: z.bot: read 0 samples\n"
                  "mkbot:" +
                  summary(MKBOT, "00:00 31 Dec 1986 365", "int", 0));
    EXPECT_EQ(read("err.txt"), "mkbot: standard input line 1: an item of more than 4096 characters is not a number\n");
    EXPECT_EQ(hex(read("z.bot")), hex(bottle_bytes({.type = T_INT})));
}

// An int sample holds -32768..32767 only: a value outside becomes the
// missing value, not its low 16 bits, and a line counts them. 32767 itself
// is stored, and reads as missing.
TEST_F(Mkbot, IntValuesOutsideTheirRangeBecomeMissing)
{
    struct Case {
        program prog;
        std::vector<std::string> opts;  // usym cr_invl cr_type
        const char* input;
        bottle_desc expect;
        int outside;
    } cases[] = {
        {MKBOT, {}, "70000", {.type = T_INT, .values = {32767}}, 1},  // not 4464
        {MKBOT,
         {},
         "-32768 32767 32766 -32769 32768 99999",
         {.type = T_INT, .values = {-32768, 32767, 32766, 32767, 32767, 32767}},
         2},
        // Beyond the 32-bit range as well.
        {MKBOT, {}, "5000000000 -5000000000 4", {.type = T_INT, .values = {32767, 32767, 4}}, 2},
        // The user's missing marker is no count, even outside the range.
        {MKBOT, {"70000"}, "70000 70001", {.type = T_INT, .values = {32767, 32767}}, 1},
        {MKBOTD, {}, "1 -40000 3", {.type = T_INT, .values = {1, 32767, 3}}, 1},
        // Long bottles keep their 32-bit values.
        {MKBOT, {"99999", "86400", "1"}, "70000 -70000", {.type = T_LONG, .values = {70000, -70000}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog.name) + " " + testing::PrintToString(c.opts) + " < " + c.input);
        unlink(path("new.bot").c_str());
        std::vector<std::string> args{"new.bot", "870101"};
        args.insert(args.end(), c.opts.begin(), c.opts.end());
        const run_result r = run_here(c.prog.name, args, {.input = c.input});
        const std::string read_line = "mkbot: new.bot: read " + std::to_string(c.expect.values.size()) + " samples\n";
        const std::string note = c.outside ? "mkbot: new.bot: " + std::to_string(c.outside) +
                                                 " samples outside -32768..32767 were stored as missing\n"
                                           : "";
        EXPECT_NE(r.out.find(read_line + "mkbot:"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, note);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(hex(read("new.bot"), width_of(c.expect.type)), hex(bottle_bytes(c.expect), width_of(c.expect.type)));
    }
}

// Samples before sample 0 are dropped, the rest written; the run says how
// many were dropped and ends with status 1.
TEST_F(Mkbot, SaysHowManySamplesBeforeTheBeginWereDropped)
{
    const char* const D3 = "00:00 03 Jan 1987 003";
    struct Case {
        const char* begdate;
        const char* input;
        int read;
        std::vector<double> expect;
        const char* end;
        int dropped;
    } cases[] = {
        {"861231", "7 8", 2, {8, 2, 3}, D3, 1},
        {"861201", "7 8 9", 3, {1, 2, 3}, D3, 3},  // all of them
        {"861229", "5 6 7 8 9 10 11", 7, {8, 9, 10, 11}, "00:00 04 Jan 1987 004", 3},
        // Less than an interval before the begin is sample 0.
        {"8612311200", "7 8", 2, {7, 8, 3}, D3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begdate) + " < " + c.input);
        write("b.bot", bottle_bytes({.values = {1, 2, 3}}));
        const run_result r = run_here("mkbot", {"b.bot", c.begdate}, {.input = c.input});
        const std::string note = c.dropped ? "mkbot: b.bot: " + std::to_string(c.dropped) +
                                                 " samples before the bottle's begin were dropped\n"
                                           : "";
        EXPECT_EQ(r.out, "mkbot: b.bot bottle exists and opened, mkbot:" + summary(MKBOT, D3, "int", 3) +
                             "mkbot: b.bot: read " + std::to_string(c.read) + " samples\n" +
                             "mkbot:" + summary(MKBOT, c.end, "int", static_cast<int>(c.expect.size())));
        EXPECT_EQ(r.err, note);
        EXPECT_EQ(r.status, c.dropped ? 1 : 0);
        EXPECT_EQ(hex(read("b.bot")), hex(bottle_bytes({.values = c.expect})));
    }
}

// A gap of more than 10^6 samples is announced before it is filled.
TEST_F(Mkbot, AnnouncesAGapOfMoreThanAMillionSamples)
{
    struct Case {
        double gap;
        bool said;
    } cases[] = {{1000000, false}, {1000001, true}, {2500000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        // One sample, one-second interval: 870101 lies at sample gap + 1.
        write("b.bot", bottle_bytes({.values = {5}, .beg = JAN1_1987 - (c.gap + 1), .ivl = 1}));
        const run_result r = run_here("mkbot", {"b.bot", "870101"}, {.input = "9\n"});
        const std::string line = "mkbot: b.bot: the gap before the new samples holds " +
                                 std::to_string(static_cast<long>(c.gap)) + " samples; they are written as missing\n";
        EXPECT_NE(r.out.find("mkbot: b.bot: read 1 samples\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, c.said ? line : "");
        EXPECT_EQ(r.status, 0);
        const std::string file = read("b.bot");
        const size_t n = static_cast<size_t>(c.gap) + 2;
        ASSERT_EQ(file.size(), 40 + 2 * n);
        EXPECT_EQ(hex(file.substr(0, 40)),
                  hex(bottle_bytes({.values = std::vector<double>(n, 0.0), .beg = JAN1_1987 - (c.gap + 1), .ivl = 1})
                          .substr(0, 40)));
        for (size_t i : {size_t{0}, size_t{1}, n / 2, n - 2, n - 1})
            EXPECT_EQ(sample_at(file, T_INT, i), i == 0 ? 5 : i == n - 1 ? 9 : 32767) << "sample " << i;
    }
}

// On a full disk (here a file size limit) writing stops at the first failed
// write with one message; the header then counts the samples on disk, with
// a partial sample cut off.
TEST_F(Mkbot, StopsAtTheFirstFailedWriteAndCountsWhatIsOnDisk)
{
    std::string input;
    for (int i = 0; i < 300; i++)
        input += "7 ";
    struct Case {
        const char* what;
        const char* begdate;
        rlim_t limit;
        std::vector<double> on_disk;  // after the old samples 1, 2, 3
        const char* end;
    } cases[] = {
        // Room for 53.5 samples: 50 new ones stay.
        {"new samples", "870104", 147, std::vector<double>(50, 7), "00:00 22 Feb 1987 053"},
        // The gap to sample 31 holds 28 samples; room for 30 in all.
        {"the gap", "870201", 100, std::vector<double>(27, 32767), "00:00 30 Jan 1987 030"},
        {"no room at all", "870104", 46, {}, "00:00 03 Jan 1987 003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("b.bot", bottle_bytes({.values = {1, 2, 3}}));
        const run_result r = run_here("mkbot", {"b.bot", c.begdate}, {.input = input, .file_size_limit = c.limit});
        std::vector<double> want{1, 2, 3};
        want.insert(want.end(), c.on_disk.begin(), c.on_disk.end());
        EXPECT_EQ(r.out,
                  "mkbot: b.bot bottle exists and opened, mkbot:" + summary(MKBOT, "00:00 03 Jan 1987 003", "int", 3) +
                      "mkbot: b.bot: read 300 samples\n"
                      "mkbot:" +
                      summary(MKBOT, c.end, "int", static_cast<int>(want.size())));
        EXPECT_EQ(r.err, "mkbot: writing b.bot failed: File too large\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(hex(read("b.bot")), hex(bottle_bytes({.values = want})));
    }
}

// A bottle is created only under a name that is free: a dangling symbolic
// link is not followed to create its target.
TEST_F(Mkbot, DoesNotCreateTheTargetOfADanglingLink)
{
    ASSERT_EQ(symlink("target.bot", path("link.bot").c_str()), 0);
    const run_result r = run_here("mkbot", {"link.bot", "870101"}, {.input = "1 2 3\n"});
    const std::string tail = "can't open link.bot as zaruri\n";
    ASSERT_GE(r.err.size(), tail.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
    EXPECT_EQ(r.out.find("created"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists("target.bot"));
    EXPECT_TRUE(exists("link.bot"));
}

// A link to an existing bottle is still added to, and a name that can't be
// created still says so.
TEST_F(Mkbot, LinksToBottlesAndUncreatableNames)
{
    write("real.bot", bottle_bytes({.values = {1, 2, 3}}));
    ASSERT_EQ(symlink("real.bot", path("link.bot").c_str()), 0);
    run_result r = run_here("mkbot", {"link.bot", "870104"}, {.input = "4\n"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(hex(read("real.bot")), hex(bottle_bytes({.values = {1, 2, 3, 4}})));

    r = run_here("mkbot", {"nodir/x.bot", "870101"}, {.input = "4\n"});
    EXPECT_EQ(r.err, "bcreat: can't create file nodir/x.bot\ncan't open nodir/x.bot as zaruri\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);

    r = run_here("mkbot", {"t.bot", "870101", "99999", "86400", "7"}, {.input = "4\n"});
    EXPECT_EQ(r.err, std::string("bcreat: sample type 7 is not one of 0..2\ncan't open t.bot as zaruri\n"));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists("t.bot"));
}

// Where a bottle file differs from the one expected, for a failure message
// of files too long to show whole; empty when they are the same.
std::string first_difference(const std::string& got, const std::string& want, int32_t type)
{
    const size_t n = std::min(got.size(), want.size());
    size_t i = 0;
    while (i < n && got[i] == want[i])
        i++;
    if (i == n && got.size() == want.size())
        return "";
    std::string s = "the file holds " + std::to_string(got.size()) + " bytes, " + std::to_string(want.size()) +
                    " expected; the first difference is at byte " + std::to_string(i);
    if (i < 40)
        return s + ", in the header: " + hex(got.substr(0, 40)) + " instead of " + hex(want.substr(0, 40));
    const size_t k = (i - 40) / static_cast<size_t>(width_of(type));
    s += ", in sample " + std::to_string(k);
    if (i < n)
        s += ": " + std::to_string(sample_at(got, type, k)) + " instead of " + std::to_string(sample_at(want, type, k));
    return s;
}

// Sample j of a long run: exact in every type, and never a missing value.
double run_value(int32_t type, int64_t j)
{
    return static_cast<double>(j * 7919 % 20001 - 10000) + (type >= T_FLOAT ? 0.25 : 0.0);
}

// Sample i of the bottle a long run is added to.
double old_value(int64_t i) { return static_cast<double>(20000 + i % 3000); }

// The numbers 0 .. n - 1 of run_value as mkbot's input.
std::string run_text(int32_t type, int64_t n)
{
    std::string s;
    s.reserve(static_cast<size_t>(n) * 11);
    char b[32];
    for (int64_t j = 0; j < n; j++) {
        const double v = run_value(type, j);
        snprintf(b, sizeof b, type >= T_FLOAT ? "%.2f\n" : "%.0f\n", v);
        s += b;
    }
    return s;
}

// Runs of hundreds of thousands of samples, longer than any block the
// program may write at once, of one-second samples from 870101: new
// bottles of every type, and runs added after a gap, across the old end,
// inside, and partly or wholly before the begin. Each file is compared byte
// for byte with the bottle built from the old samples and the run.
TEST_F(Mkbot, LongRunsAreStoredWhole)
{
    struct Case {
        const char* what;
        program prog;
        int32_t type;
        int64_t old;    // samples of the bottle before; -1: none, the run makes it
        int64_t first;  // sample number of the run's first sample
        int64_t n;      // samples in the run
        int status = 0;
    } cases[] = {
        {"a new int bottle", MKBOT, T_INT, -1, 0, 700001},
        {"a new long bottle", MKBOT, T_LONG, -1, 0, 700001},
        {"a new float bottle", MKBOT, T_FLOAT, -1, 0, 700001},
        {"a new double bottle", MKBOTD, T_DOUBLE, -1, 0, 700001},
        {"after a gap", MKBOT, T_FLOAT, 5, 300000, 200000},
        {"a double bottle after a gap", MKBOTD, T_DOUBLE, 3, 250000, 300000},
        {"across the old end", MKBOT, T_LONG, 400000, 100000, 500000},
        {"inside", MKBOT, T_INT, 600000, 100000, 200000},
        {"partly before the begin", MKBOT, T_FLOAT, 100000, -250000, 400000, 1},
        {"wholly before the begin", MKBOT, T_INT, 10, -500000, 300000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(path("b.bot").c_str());
        const double beg = JAN1_1987 - static_cast<double>(c.first);
        std::vector<double> want;
        for (int64_t i = 0; i < c.old; i++)
            want.push_back(old_value(i));
        if (c.old >= 0)
            write("b.bot", bottle_bytes({.type = c.type, .values = want, .beg = beg, .ivl = 1}));
        const int64_t end = std::max<int64_t>(std::max<int64_t>(c.old, 0), c.first + c.n);
        want.resize(static_cast<size_t>(end), default_usym(c.type));
        for (int64_t j = 0; j < c.n; j++)
            if (c.first + j >= 0)
                want[static_cast<size_t>(c.first + j)] = run_value(c.type, j);

        const run_result r = run_here(c.prog.name, {"b.bot", "870101", "99999", "1", std::to_string(c.type)},
                                      {.input = run_text(c.type, c.n)});
        EXPECT_NE(r.out.find("mkbot: b.bot: read " + std::to_string(c.n) + " samples\n"), std::string::npos) << r.out;
        const int64_t dropped = std::clamp<int64_t>(-c.first, 0, c.n);
        EXPECT_EQ(r.err, dropped == 0 ? std::string()
                                      : "mkbot: b.bot: " + std::to_string(dropped) +
                                            " samples before the bottle's begin were dropped\n");
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_EQ(first_difference(read("b.bot"), bottle_bytes({.type = c.type, .values = want, .beg = beg, .ivl = 1}),
                                   c.type),
                  "");
    }
}

// A write that fails after the first blocks of a long run, in the gap or in
// the samples: the same single message, the whole input still counted, and
// the header counts the samples on disk.
TEST_F(Mkbot, LongRunStopsAtTheFirstFailedWrite)
{
    constexpr int64_t n = 700000;
    const std::string input = run_text(T_INT, n);
    struct Case {
        const char* what;
        int64_t first;    // sample number of the run's first sample
        int64_t on_disk;  // samples the limit leaves room for, a byte more being allowed
    } cases[] = {
        {"in the samples", 3, 500003},
        {"in the gap", 400003, 300000},
        {"in the samples after a gap", 100003, 350003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double beg = JAN1_1987 - static_cast<double>(c.first);
        write("b.bot", bottle_bytes({.values = {1, 2, 3}, .beg = beg, .ivl = 1}));
        const rlim_t limit = static_cast<rlim_t>(40 + 2 * c.on_disk + 1);
        const run_result r = run_here("mkbot", {"b.bot", "870101"}, {.input = input, .file_size_limit = limit});
        EXPECT_NE(r.out.find("mkbot: b.bot: read 700000 samples\nmkbot:"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "mkbot: writing b.bot failed: File too large\n");
        EXPECT_TRUE(r.out.ends_with("int: " + std::to_string(c.on_disk) + "\n")) << r.out;
        EXPECT_EQ(r.status, 1);
        std::vector<double> want{1, 2, 3};
        want.resize(static_cast<size_t>(c.on_disk), 32767);
        for (int64_t j = 0; c.first + j < c.on_disk; j++)
            want[static_cast<size_t>(c.first + j)] = run_value(T_INT, j);
        EXPECT_EQ(first_difference(read("b.bot"), bottle_bytes({.values = want, .beg = beg, .ivl = 1}), T_INT), "");
    }
}

// A run that would end past sample 2^31 - 1 is refused, also when that shows
// only after its first blocks: the file is left as it was, with its length,
// a partial last sample and the samples the run would overwrite. The
// bottles of almost 2^31 int samples are sparse files of 4 GB.
TEST_F(Mkbot, RunRefusedLateLeavesTheBottleAsItWas)
{
    struct Case {
        const char* what;
        int64_t nsam;  // samples of the bottle
        int64_t at;    // the run's first sample, from the bottle's end
        int64_t n;     // samples in the run
        bool partial;  // the file ends in a partial sample
    } cases[] = {
        {"at the end", INT32_MAX - 300000, 0, 300001, false},
        {"after a gap, with a partial last sample", INT32_MAX - 300000, 100000, 200001, true},
        {"across the end, beyond it at once", INT32_MAX - 10, -5, 300000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double beg = JAN1_1987 - static_cast<double>(c.nsam + c.at);
        std::string head = bottle_bytes({.beg = beg, .ivl = 1});
        head.replace(20, 4, be_bytes().i32(static_cast<int32_t>(c.nsam)).b);
        const off_t size = static_cast<off_t>(40 + 2 * c.nsam + (c.partial ? 1 : 0));
        write("b.bot", head);
        ASSERT_EQ(truncate(path("b.bot").c_str(), size), 0);
        const int fd = open(path("b.bot").c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        const std::string end("\x12\x34\x56", 3);
        ASSERT_EQ(pwrite(fd, end.data(), end.size(), size - 3), 3);
        const run_result r = run_here("mkbot", {"b.bot", "870101"}, {.input = run_text(T_INT, c.n)});
        EXPECT_NE(r.out.find("mkbot: b.bot: read " + std::to_string(c.n) + " samples\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "mkbot: b.bot: the samples would lie beyond sample 2147483647, the last a bottle can hold\n");
        EXPECT_EQ(r.status, 1);
        struct stat st {};
        ASSERT_EQ(fstat(fd, &st), 0);
        EXPECT_EQ(st.st_size, size);
        char got[40];
        ASSERT_EQ(pread(fd, got, sizeof got, 0), 40);
        EXPECT_EQ(hex(std::string(got, 40)), hex(head));
        ASSERT_EQ(pread(fd, got, 16, size - 16), 16);
        EXPECT_EQ(hex(std::string(got, 16)), hex(std::string(13, '\0') + end));
        close(fd);
        unlink(path("b.bot").c_str());
    }
}

// mkbot's peak memory in KB, measured by the program peak, making the
// float bottle name from input.
long mkbot_peak(const std::string& dir, const std::string& name, const std::string& input)
{
    const run_result r = run(PEAK_PATH, {bin_path("mkbot"), name, "870101", "99999", "60", "2"},
                             {.input = input, .cwd = dir});
    EXPECT_EQ(r.status, 0) << r.out;
    long kb = -1;
    EXPECT_EQ(sscanf(r.err.c_str(), "peak %ld KB", &kb), 1) << r.err;
    return kb;
}

// The samples go to the bottle as they are read: the program's peak memory
// is the same for a run of 4 * 10^6 float samples (16 MB if held at once)
// as for one of 1000.
TEST_F(Mkbot, PeakMemoryDoesNotGrowWithTheRun)
{
    const long small = mkbot_peak(dir(), "s.bot", run_text(T_FLOAT, 1000));
    const long big = mkbot_peak(dir(), "b.bot", run_text(T_FLOAT, 4000000));
    EXPECT_EQ(read("b.bot").size(), 40u + 4u * 4000000);
    EXPECT_LT(big - small, 4096) << small << " KB for 1000 samples, " << big << " KB for 4000000";
}

}  // namespace
