// The type converters f2dbot, f2ibot and ibconv, and bot, which ibconv runs
// on its result.
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sys/stat.h>

#include "fixture.h"

namespace {

class Convert : public ToolTest {
protected:
    // An environment in which no bot is found on PATH.
    run_opts no_bot_on_path(std::string input = "")
    {
        mkdir(path("nobin").c_str(), 0755);
        return {.input = std::move(input), .env = {{"PATH", path("nobin")}}};
    }
    // A fresh case: no output, and in.bot holding the input unless there is
    // none.
    void fresh_case(const std::string& input)
    {
        unlink(path("in.bot").c_str());
        unlink(path("out.bot").c_str());
        if (!input.empty())
            write("in.bot", input);
    }
};

// Ten-minute samples from 1 Jan 1988, with reserved fields that must be
// carried over as they are.
bottle_desc with(int32_t type, std::vector<double> values, int32_t usym)
{
    return {.type = type,
            .values = std::move(values),
            .beg = JAN1_1988,
            .ivl = 600,
            .usym = usym,
            .res0 = 7,
            .res1 = 0x01020304,
            .res2 = -1};
}

TEST_F(Convert, ConvertsSamplesAndHeader)
{
    struct Case {
        const char* prog;
        bottle_desc in, out;
        const char* stdout_tail;  // what follows the Finished line
        const char* note = "";    // on standard error
    } cases[] = {
        {"ibconv", with(T_INT, {1, -2, 32767}, 32767), with(T_LONG, {1, -2, 99999}, 99999),
         "out.bot: 00:00 01 Jan 1988 001 -> 00:20 01 Jan 1988 001  sec: 600  long: 3\n"},
        {"ibconv", with(T_LONG, {1, -2, 99999}, 99999), with(T_INT, {1, -2, 32767}, 32767),
         "out.bot: 00:00 01 Jan 1988 001 -> 00:20 01 Jan 1988 001  sec: 600  int: 3\n"},
        // Only -32768..32766 have their own value: 32767 means missing.
        {"ibconv", with(T_LONG, {-32768, 32766, 32767, 32768, -32769, 99999}, 99999),
         with(T_INT, {-32768, 32766, 32767, 32767, 32767, 32767}, 32767),
         "out.bot: 00:00 01 Jan 1988 001 -> 00:50 01 Jan 1988 001  sec: 600  int: 6\n",
         "3 samples had no value in the new type and were set missing \n"},
        {"f2dbot", with(T_FLOAT, {1.5, 999999, -0.25}, 999999), with(T_DOUBLE, {1.5, 9999999, -0.25}, 9999999), ""},
        // Truncated toward zero; beyond the 16-bit range missing, not the
        // low 16 bits (4464 and -4464).
        {"f2ibot", with(T_FLOAT, {2.7, -2.7, 999999, 70000, -70000}, 999999),
         with(T_INT, {2, -2, 32767, 32767, 32767}, 32767), "",
         "2 samples had no value in the new type and were set missing \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " from type " + std::to_string(c.in.type));
        write("in.bot", bottle_bytes(c.in));
        run_opts opts = no_bot_on_path();
        opts.umask = 0;
        const run_result r = run_here(c.prog, {"in.bot", "out.bot"}, opts);
        EXPECT_EQ(r.out, "Finished converting in.bot to out.bot \n" + std::string(c.stdout_tail));
        EXPECT_EQ(r.err, c.note);
        EXPECT_EQ(r.status, 0);
        const int w = width_of(c.out.type);
        EXPECT_EQ(hex(read("out.bot"), w), hex(bottle_bytes(c.out), w));
        struct stat st {};
        EXPECT_EQ(stat(path("out.bot").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        unlink(path("out.bot").c_str());
    }
}

// 300 samples do not fit in one block of the converters.
TEST_F(Convert, ConvertsEverySampleOfALongBottle)
{
    std::vector<double> in, as_int;
    for (int i = 0; i < 300; i++) {
        in.push_back(i * 0.5 - 75);
        as_int.push_back(std::trunc(i * 0.5 - 75));
    }
    struct Case {
        const char* prog;
        bottle_desc out;
    } cases[] = {
        {"f2dbot", {.type = T_DOUBLE, .values = in}},
        {"f2ibot", {.type = T_INT, .values = as_int}},
    };
    write("in.bot", bottle_bytes({.type = T_FLOAT, .values = in}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prog);
        const run_result r = run_here(c.prog, {"in.bot", "out.bot"});
        EXPECT_EQ(r.out, "Finished converting in.bot to out.bot \n");
        EXPECT_EQ(r.status, 0);
        const int w = width_of(c.out.type);
        EXPECT_EQ(hex(read("out.bot"), w), hex(bottle_bytes(c.out), w));
        unlink(path("out.bot").c_str());
    }
}

TEST_F(Convert, Errors)
{
    const std::string floats = bottle_bytes({.type = T_FLOAT, .values = std::vector<double>(300, 1.0)});
    const std::string ints = bottle_bytes({.type = T_INT, .values = {1, 2, 3}});
    struct Case {
        const char* prog;
        std::optional<std::string> input;  // in.bot; none: no such file
        const char* output;
        std::optional<rlim_t> file_size_limit;
        const char* err;
    } cases[] = {
        {"f2dbot", std::nullopt, "out.bot", {}, "err - unable to open in.bot \n"},
        {"ibconv", ints, "old.bot", {}, "err - old.bot already exists \n"},
        {"f2ibot", floats, "nodir/out.bot", {}, "err - unable to create nodir/out.bot \n"},
        {"f2dbot", floats.substr(0, 39), "out.bot", {}, "err reading header of in.bot \n"},
        {"f2dbot", ints, "out.bot", {}, "in.bot is not a float bottle \n"},
        {"f2ibot", bottle_bytes({.type = T_DOUBLE, .values = {1}}), "out.bot", {}, "in.bot is not a float bottle \n"},
        {"ibconv", floats, "out.bot", {}, "in.bot is not an integer bottle \n"},
        {"ibconv", ints, "out.bot", 10, "err writing header to out.bot \n"},
        // Room for the header and 100 bytes of samples.
        {"f2dbot", floats, "out.bot", 140, "err - on write to out.bot, nb=100 \n"},
    };
    const std::string kept = "an existing file\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " -> " + c.err);
        unlink(path("in.bot").c_str());
        unlink(path("out.bot").c_str());
        if (c.input)
            write("in.bot", *c.input);
        write("old.bot", kept);
        run_opts opts = no_bot_on_path();
        opts.file_size_limit = c.file_size_limit;
        const run_result r = run_here(c.prog, {"in.bot", c.output}, opts);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read("old.bot"), kept);
    }
}

TEST_F(Convert, IbconvPassesAnyOutputNameToBotUnchanged)
{
    write("in.bot", bottle_bytes(with(T_INT, {1, 2, 3}, 32767)));
    const std::string name = "a b;touch x";
    const run_result r = run_here("ibconv", {"in.bot", name}, no_bot_on_path());
    EXPECT_EQ(r.out, "Finished converting in.bot to " + name + " \n" + name +
                         ": 00:00 01 Jan 1988 001 -> 00:20 01 Jan 1988 001  sec: 600  long: 3\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(exists(name));
    EXPECT_FALSE(exists("x"));
}

// A bot earlier on PATH does not stand in for the one installed beside
// ibconv.
TEST_F(Convert, IbconvRunsTheBotBesideItBeforeTheOneOnPath)
{
    write("in.bot", bottle_bytes(with(T_INT, {1, 2, 3}, 32767)));
    mkdir(path("fakebin").c_str(), 0755);
    write("fakebin/bot", "#!/bin/sh\necho \"fake bot: $*\"\n");
    chmod(path("fakebin/bot").c_str(), 0755);
    const run_result r = run_here("ibconv", {"in.bot", "out.bot"}, {.env = {{"PATH", path("fakebin")}}});
    EXPECT_EQ(r.out,
              "Finished converting in.bot to out.bot \n"
              "out.bot: 00:00 01 Jan 1988 001 -> 00:20 01 Jan 1988 001  sec: 600  long: 3\n");
    EXPECT_EQ(r.status, 0);
}

// Without a bot beside it, ibconv looks for one on PATH.
TEST_F(Convert, IbconvRunsTheBotOnPathWhenNoneIsBesideIt)
{
    write("in.bot", bottle_bytes(with(T_INT, {1, 2, 3}, 32767)));
    mkdir(path("lone").c_str(), 0755);
    std::filesystem::copy_file(bin_path("ibconv"), path("lone/ibconv"));
    // The runner starts programs of the bin folder; this one is reached from there.
    const std::string lone = std::filesystem::relative(path("lone/ibconv"), BIN_DIR).string();
    mkdir(path("fakebin").c_str(), 0755);
    write("fakebin/bot", "#!/bin/sh\necho \"fake bot: $*\"\n");
    chmod(path("fakebin/bot").c_str(), 0755);
    struct Case {
        const char* path_dir;
        const char* after;  // what follows the Finished line
        const char* err;
    } cases[] = {
        {"fakebin", "fake bot: -n out.bot\n", ""},
        {"nobin", "", "ibconv: can't run bot\n"},
    };
    mkdir(path("nobin").c_str(), 0755);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path_dir);
        unlink(path("out.bot").c_str());
        const run_result r = run_here(lone, {"in.bot", "out.bot"}, {.env = {{"PATH", path(c.path_dir)}}});
        EXPECT_EQ(r.out, std::string("Finished converting in.bot to out.bot \n") + c.after);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 0);
    }
}

// The header of a bottle with some of its bytes replaced.
std::string patched(std::string bytes, size_t at, const be_bytes& with)
{
    bytes.replace(at, with.b.size(), with.b);
    return bytes;
}

// The input is checked as a bottle is checked when it is opened: a regular
// file, the magic number, the header length and the type. Nothing is
// converted from anything else, and no output is left behind.
TEST_F(Convert, RefusesInputThatIsNotABottleOfItsType)
{
    const std::string floats = bottle_bytes({.type = T_FLOAT, .values = {1.5, 2.5}});
    const std::string ints = bottle_bytes({.type = T_INT, .values = {1, 2}});
    mkdir(path("adir").c_str(), 0755);
    struct Case {
        const char* prog;
        std::string input;  // in.bot; empty: the input is named by `name`
        const char* name;
        const char* err;
    } cases[] = {
        // Endless zero bytes: once converted without end.
        {"ibconv", "", "/dev/zero", "err - /dev/zero is not a regular file \n"},
        {"f2dbot", "", "/dev/zero", "err - /dev/zero is not a regular file \n"},
        {"f2ibot", "", "adir", "err - adir is not a regular file \n"},
        {"f2dbot", patched(floats, 0, be_bytes().i16(350)), "in.bot",
         "err - in.bot is not a legal zaruri, bmagic=350 \n"},
        // The magic number in the wrong byte order: 0x5d01.
        {"f2ibot", patched(floats, 0, be_bytes().u16(0x5d01)), "in.bot",
         "err - in.bot is not a legal zaruri, bmagic=23809 \n"},
        {"ibconv", patched(ints, 0, be_bytes().i16(-1)), "in.bot", "err - in.bot is not a legal zaruri, bmagic=-1 \n"},
        {"f2dbot", patched(floats, 4, be_bytes().i32(80)), "in.bot",
         "err - in.bot has a header length of 80, not 40 \n"},
        {"f2ibot", patched(floats, 4, be_bytes().i32(0)), "in.bot", "err - in.bot has a header length of 0, not 40 \n"},
        {"ibconv", patched(ints, 4, be_bytes().i32(42)), "in.bot", "err - in.bot has a header length of 42, not 40 \n"},
        {"ibconv", patched(ints, 24, be_bytes().i32(7)), "in.bot", "in.bot is not an integer bottle \n"},
        {"ibconv", patched(ints, 24, be_bytes().i32(-1)), "in.bot", "in.bot is not an integer bottle \n"},
        {"f2dbot", patched(floats, 24, be_bytes().i32(T_DOUBLE)), "in.bot", "in.bot is not a float bottle \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " " + c.name + " -> " + c.err);
        fresh_case(c.input);
        run_opts opts = no_bot_on_path();
        // Should the program still convert without end, it stops here.
        opts.file_size_limit = 1 << 20;
        const run_result r = run_here(c.prog, {c.name, "out.bot"}, opts);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(exists("out.bot"));
    }
}

// An input bopen refuses is refused with its message, and nothing is made
// of it that no reader would open.
TEST_F(Convert, RefusesInputWhoseHeaderBopenRefuses)
{
    const std::string floats = bottle_bytes({.type = T_FLOAT, .values = {1.5, 2.5}});
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* prog;
        int at;  // 8: the begin time, 16: the interval
        be_bytes field;
        const char* err;
    } cases[] = {
        {"f2dbot", 8, be_bytes().f64(nan),
         "bopen:  in.bot has a begin time of nan s, not a time within 1e+16 s of 1970\n"},
        {"f2ibot", 8, be_bytes().f64(inf),
         "bopen:  in.bot has a begin time of inf s, not a time within 1e+16 s of 1970\n"},
        {"f2dbot", 8, be_bytes().f64(-inf),
         "bopen:  in.bot has a begin time of -inf s, not a time within 1e+16 s of 1970\n"},
        {"f2dbot", 16, be_bytes().f32(static_cast<float>(nan)),
         "bopen:  in.bot has a sample interval of nan s, not a positive number of seconds\n"},
        {"f2ibot", 16, be_bytes().f32(0),
         "bopen:  in.bot has a sample interval of 0 s, not a positive number of seconds\n"},
        {"f2dbot", 16, be_bytes().f32(-600),
         "bopen:  in.bot has a sample interval of -600 s, not a positive number of seconds\n"},
        {"f2ibot", 16, be_bytes().f32(3e38f),
         "bopen:  in.bot has 2 samples of 3e+38 s, which end beyond 1e+16 s from 1970\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        fresh_case(patched(floats, c.at, c.field));
        const run_result r = run_here(c.prog, {"in.bot", "out.bot"}, no_bot_on_path());
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(exists("out.bot"));
    }
}

// A failed conversion removes its output, so a second try meets the same
// failure and not an "already exists".
TEST_F(Convert, FailedConversionLeavesNoOutput)
{
    const std::string floats = bottle_bytes({.type = T_FLOAT, .values = std::vector<double>(300, 1.0)});
    struct Case {
        const char* prog;
        std::string input;  // in.bot; empty: the input is named by `name`
        const char* name;
        std::optional<rlim_t> file_size_limit;
        const char* err;
    } cases[] = {
        {"ibconv", floats, "in.bot", {}, "in.bot is not an integer bottle \n"},
        {"f2ibot", bottle_bytes({.type = T_LONG, .values = {1}}), "in.bot", {}, "in.bot is not a float bottle \n"},
        {"f2dbot", std::string(), "empty.bot", {}, "err reading header of empty.bot \n"},
        {"f2ibot", floats.substr(0, 20), "in.bot", {}, "err reading header of in.bot \n"},
        // A regular file whose reading fails: the program's own memory at
        // address 0.
        {"f2dbot", "", "/proc/self/mem", {}, "err reading header of /proc/self/mem \n"},
        {"ibconv", bottle_bytes({.type = T_INT, .values = {1, 2, 3}}), "in.bot", 10,
         "err writing header to out.bot \n"},
        // Room for the header and 100 bytes of samples.
        {"f2dbot", floats, "in.bot", 140, "err - on write to out.bot, nb=100 \n"},
        {"f2ibot", floats, "in.bot", 141, "err - on write to out.bot, nb=101 \n"},
    };
    write("empty.bot", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " " + c.name + " -> " + c.err);
        fresh_case(c.input);
        run_opts opts = no_bot_on_path();
        opts.file_size_limit = c.file_size_limit;
        for (int attempt = 1; attempt <= 2; attempt++) {
            SCOPED_TRACE(attempt);
            const run_result r = run_here(c.prog, {c.name, "out.bot"}, opts);
            EXPECT_EQ(r.err, c.err);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.status, 1);
            EXPECT_FALSE(exists("out.bot"));
        }
    }
}

// f2ibot: an integer part without a 16-bit value of its own becomes
// missing and is counted, as in ibconv.
TEST_F(Convert, F2ibotSetsValuesOutsideTheIntRangeMissing)
{
    const double inf = HUGE_VAL;
    struct Case {
        std::vector<double> in, out;
        int outside;
    } cases[] = {
        {{40000}, {32767}, 1},  // not its low 16 bits, -25536
        {{32766.9, -32768.9, 0.5, -0.5}, {32766, -32768, 0, 0}, 0},
        {{32767, 32767.5, -32769, 65536, -65536}, {32767, 32767, 32767, 32767, 32767}, 5},
        {{1e10, -1e10, inf, -inf, NAN, 7}, {32767, 32767, 32767, 32767, 32767, 7}, 5},
        // The input's own missing value is no count.
        {{999999, 3}, {32767, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        unlink(path("out.bot").c_str());
        write("in.bot", bottle_bytes({.type = T_FLOAT, .values = c.in}));
        const run_result r = run_here("f2ibot", {"in.bot", "out.bot"});
        const std::string note = c.outside ? std::to_string(c.outside) +
                                                 " samples had no value in the new type and were set missing \n"
                                           : "";
        EXPECT_EQ(r.out, "Finished converting in.bot to out.bot \n");
        EXPECT_EQ(r.err, note);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(hex(read("out.bot")), hex(bottle_bytes({.type = T_INT, .values = c.out})));
    }
}

class Bot : public ToolTest {};

TEST_F(Bot, UsageWithoutNameAfterN)
{
    write("b.bot", bottle_bytes({.values = {1}}));
    const std::vector<std::string> cases[] = {{}, {"-n"}, {"b.bot"}, {"-x", "b.bot"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const run_result r = run_here("bot", args);
        EXPECT_EQ(r.err, "usage: bot -n bottle ...\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
    }
}

TEST_F(Bot, PrintsSummaryLine)
{
    struct Case {
        bottle_desc bottle;
        const char* line;
    } cases[] = {
        {{.type = T_INT, .values = {1, 2, 3}},
         "b.bot: 00:00 01 Jan 1987 001 -> 00:00 03 Jan 1987 003  sec: 86400  int: 3\n"},
        {{.type = T_FLOAT, .values = {1}, .ivl = 60},
         "b.bot: 00:00 01 Jan 1987 001 -> 00:00 01 Jan 1987 001  sec: 60  float: 1\n"},
        // Empty: the end shown is one interval before the begin.
        {{.type = T_DOUBLE, .ivl = 3600},
         "b.bot: 00:00 01 Jan 1987 001 -> 23:00 31 Dec 1986 365  sec: 3600  double: 0\n"},
        // 50001 * 86400 in single precision is 4320086528, 128 s past the
        // exact product.
        {{.type = T_INT, .values = std::vector<double>(50002, 0.0)},
         "b.bot: 00:00 01 Jan 1987 001 -> 00:02 25 Nov 2123 329  sec: 86400  int: 50002\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        write("b.bot", bottle_bytes(c.bottle));
        const run_result r = run_here("bot", {"-n", "b.bot"});
        EXPECT_EQ(r.out, c.line);
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
