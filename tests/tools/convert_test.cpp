// The type converters f2dbot, f2ibot and ibconv, and bot, which ibconv runs
// on its result.
#include <cmath>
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
};

// Ten-minute samples from 1 Jan 1988, with reserved fields that must be
// carried over as they are.
bottle_desc with(int32_t type, std::vector<double> values, int32_t usym)
{
    return {.type = type, .values = std::move(values), .beg = JAN1_1988, .ivl = 600, .usym = usym,
            .res0 = 7, .res1 = 0x01020304, .res2 = -1};
}

TEST_F(Convert, ConvertsSamplesAndHeader)
{
    struct Case {
        const char* prog;
        bottle_desc in, out;
        const char* stdout_tail;  // what follows the Finished line
        const char* note = "";    // what precedes it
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
        {"f2dbot", with(T_FLOAT, {1.5, 999999, -0.25}, 999999),
         with(T_DOUBLE, {1.5, 9999999, -0.25}, 9999999), ""},
        // Truncated toward zero, then the low 16 bits.
        {"f2ibot", with(T_FLOAT, {2.7, -2.7, 999999, 70000, -70000}, 999999),
         with(T_INT, {2, -2, 32767, 4464, -4464}, 32767), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " from type " + std::to_string(c.in.type));
        write("in.bot", bottle_bytes(c.in));
        run_opts opts = no_bot_on_path();
        opts.umask = 0;
        const run_result r = run_here(c.prog, {"in.bot", "out.bot"}, opts);
        EXPECT_EQ(r.out, std::string(c.note) + "Finished converting in.bot to out.bot \n" + c.stdout_tail);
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
        const char* out;
    } cases[] = {
        {"f2dbot", std::nullopt, "out.bot", {}, "err - unable to open in.bot \n"},
        {"ibconv", ints, "old.bot", {}, "err - old.bot already exists \n"},
        {"f2ibot", floats, "nodir/out.bot", {}, "err - unable to create nodir/out.bot \n"},
        {"f2dbot", floats.substr(0, 39), "out.bot", {}, "err reading header of in.bot \n"},
        {"f2dbot", ints, "out.bot", {}, "in.bot is not a float bottle \n"},
        {"f2ibot", bottle_bytes({.type = T_DOUBLE, .values = {1}}), "out.bot", {},
         "in.bot is not a float bottle \n"},
        {"ibconv", floats, "out.bot", {}, "in.bot is not an integer bottle \n"},
        {"ibconv", ints, "out.bot", 10, "err writing header to out.bot \n"},
        // Room for the header and 100 bytes of samples.
        {"f2dbot", floats, "out.bot", 140, "err - on write to out.bot, nb=100 \n"},
    };
    const std::string kept = "an existing file\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " -> " + c.out);
        unlink(path("in.bot").c_str());
        unlink(path("out.bot").c_str());
        if (c.input)
            write("in.bot", *c.input);
        write("old.bot", kept);
        run_opts opts = no_bot_on_path();
        opts.file_size_limit = c.file_size_limit;
        const run_result r = run_here(c.prog, {"in.bot", c.output}, opts);
        EXPECT_EQ(r.out, c.out);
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

TEST_F(Convert, IbconvRunsTheBotFoundOnPath)
{
    write("in.bot", bottle_bytes(with(T_INT, {1, 2, 3}, 32767)));
    mkdir(path("fakebin").c_str(), 0755);
    write("fakebin/bot", "#!/bin/sh\necho \"fake bot: $*\"\n");
    chmod(path("fakebin/bot").c_str(), 0755);
    const run_result r =
        run_here("ibconv", {"in.bot", "out.bot"}, {.env = {{"PATH", path("fakebin")}}});
    EXPECT_EQ(r.out, "Finished converting in.bot to out.bot \nfake bot: -n out.bot\n");
    EXPECT_EQ(r.status, 0);
}

class Bot : public ToolTest {};

TEST_F(Bot, UsageWithoutNameAfterN)
{
    write("b.bot", bottle_bytes({.values = {1}}));
    const std::vector<std::string> cases[] = {{}, {"-n"}, {"b.bot"}, {"-x", "b.bot"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const run_result r = run_here("bot", args);
        EXPECT_EQ(r.out, "usage: bot -n bottle ...\n");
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
