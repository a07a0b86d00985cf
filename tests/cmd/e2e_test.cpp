// The test builds of kivo and kivom run as child processes: usage and help
// texts, fatal messages and exit statuses, dtos, and how one command line
// makes several plot cycles.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner.h"
#include "tmpdir.h"
#include "usages.h"

namespace {

const run_opts tek4014{.env = {{"KIVODEV", "tek4014"}}};

// Runs a test build; nothing may appear on standard error (a sanitizer
// report would).
run_result kivo(const std::vector<std::string>& args, const run_opts& opts = tek4014, const char* prog = "kivo_nowait")
{
    run_result r = run(prog, args, opts);
    EXPECT_EQ(r.err, "") << prog << " " << (args.empty() ? "" : args[0]);
    return r;
}

// One listing line of kivo: x and y as "%8g %15.7g".
std::string row(double x, double y)
{
    char b[64];
    snprintf(b, sizeof b, "%8g %15.7g\n", x, y);
    return b;
}

const std::string heading = "Option      nargs    remarks...\n\n";

TEST(Usage, NoArgumentsPrintTheUsageText)
{
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        const run_result r = kivo({}, tek4014, prog);
        EXPECT_EQ(r.status, 0) << prog;
        EXPECT_EQ(r.out, kivo_usage) << prog;
    }
}

TEST(Help, FullListing)
{
    const run_result r = kivo({"help"});
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> l = lines(r.out);
    ASSERT_EQ(l.size(), 3u + 204u);
    EXPECT_EQ(l[0], "Usage of version 29 Jan 87: kivo [options]");
    EXPECT_EQ(l[1], "Option      nargs    remarks...");
    EXPECT_EQ(l[2], "");
    // clang-format off
    EXPECT_EQ(l[3], "flip         " "   0    exchange x & y axes");
    EXPECT_EQ(l[3 + 2], "yflip        " "   0    mult y values by -1");
    EXPECT_EQ(l[3 + 196], "dscale       " "   5    scale: x0,y0 -> x1,y1 = milli_dist");
    EXPECT_EQ(l[3 + 203], "elevation    " "   1    ratio of elev of viewer to rad earth");
    // clang-format on
}

TEST(Help, ChosenKeywordsEndTheProgram)
{
    const std::string top = "top" + std::string(13, ' ') + "0    plot on top    half (party 2 2)\n";
    const std::string bot = "bot" + std::string(13, ' ') + "0    plot on bottom half (party 1 2)\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"help", "top", "bot"}, heading + top + bot},
        {{"help", "to"}, heading + "to" + std::string(14, ' ') + "1    end date\n"},
        // Nothing before help is plotted.
        {{"f", "x", "label", "help", "top"}, heading + top},
    };
    for (const Case& c : cases) {
        const run_result r = kivo(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.out, c.out);
    }
}

std::string not_a_date(const std::string& w)
{
    return "kivo: \"" + w + "\" is not a date (forms: 870101, 87j001, 8701011230, 19870101123000 or " +
           "1987-01-01T12:30:00)\n";
}

// The messages go to standard error; what was asked for before the error
// (the help's heading and lines) stays on standard output.
TEST(Fatal, MessagesAndStatus)
{
    struct Case {
        std::vector<std::string> args;
        std::string err, out = "";
    };
    const Case cases[] = {
        {{"f", "x", "TOP"}, "kivo option \"TOP\" not known\n"},
        // Only the first word may be a bare file name.
        {{"top", "mydata"}, "kivo option \"mydata\" not known\n"},
        {{"b"}, "kivo option \"b\" is ambiguous, cf:  bot bot3 bar bothax bothlab barbase binary \n"},
        {{"a"}, "kivo option \"a\" is ambiguous, cf:  auto average ascii axcntl areaequal albers ascale \n"},
        {{"help", "bo"}, "kivo option \"bo\" is ambiguous, cf:  bot bot3 bothax bothlab \n", heading},
        {{"help", "top", "TOP"},
         "kivo option \"TOP\" not known\n",
         heading + "top" + std::string(13, ' ') + "0    plot on top    half (party 2 2)\n"},
        {{"run1", "xmult"}, "not enough args\n"},
        {{"f", "x", "resol"}, "not enough args\n"},
        {{"f"}, "not enough args\n"},
        {{"mstring", "1", "2"}, "not enough args\n"},
        // A date typed on the command line must be one of the forms.
        {{"f", "x", "from", "notadate", "cat"}, not_a_date("notadate")},
        {{"f", "x", "to", "871399"}, not_a_date("871399")},
        {{"dtos", "1988-01-01T24:00"}, not_a_date("1988-01-01T24:00")},
        {{"f", "x", "tbase", "0"}, not_a_date("0")},
    };
    for (const Case& c : cases) {
        const run_result r = run("kivo_nowait", c.args, tek4014);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(Fatal, EmptyWordIsAmbiguousWithEveryKeyword)
{
    const run_result r = run("kivo_nowait", {"f", "x", ""}, tek4014);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string pre = "kivo option \"\" is ambiguous, cf:  ";
    ASSERT_EQ(r.err.substr(0, pre.size()), pre);
    ASSERT_EQ(r.err.substr(r.err.size() - 2), " \n");
    std::istringstream in(r.err.substr(pre.size()));
    std::vector<std::string> names;
    for (std::string w; in >> w;)
        names.push_back(w);
    ASSERT_EQ(names.size(), 204u);
    EXPECT_EQ(names[0], "flip");
    EXPECT_EQ(names[28], ",");
    EXPECT_EQ(names[203], "elevation");
}

TEST(Dtos, PrintsSecondsAndEnds)
{
    struct Case {
        const char* prog;
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {"kivo_nowait", {"dtos", "870101"}, "secs = 536457600.000000\n"},
        {"kivom_nowait", {"dtos", "870101"}, "secs = 536457600.000000\n"},
        // Five hours behind GMT, midnight is at 05:00 GMT.
        {"kivo_nowait", {"zone", "-5", "dtos", "870101"}, "secs = 536475600.000000\n"},
        // The words after dtos are never looked at.
        {"kivo_nowait", {"f", "x", "dtos", "870101", "TOP"}, "secs = 536457600.000000\n"},
        // ISO dates are local time like the compact forms, unless they end in Z.
        {"kivo_nowait", {"zone", "-5", "dtos", "1987-01-01"}, "secs = 536475600.000000\n"},
        {"kivo_nowait", {"zone", "-5", "dtos", "1987-01-01T00:00:00Z"}, "secs = 536457600.000000\n"},
    };
    for (const Case& c : cases) {
        const run_result r = kivo(c.args, tek4014, c.prog);
        EXPECT_EQ(r.status, 0) << c.prog;
        EXPECT_EQ(r.out, c.out) << c.prog;
    }
}

// Plot cycles observed through listings of small ASCII files; plot bytes
// of the cycles that plot go to an output file.
struct Cycles : ::testing::Test {
    tmpdir dir;
    std::string a = dir / "a", b = dir / "b", plot = dir / "plot";

    void SetUp() override
    {
        std::ofstream(a) << "1 2 3\n";
        std::ofstream(b) << "4 5\n";
    }
    std::string list_a(double mult = 1) const { return row(0, mult) + row(1, 2 * mult) + row(2, 3 * mult); }
    std::string list_b() const { return row(0, 4) + row(1, 5); }
};

TEST_F(Cycles, EachFileAndCommaTriggersACycle)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"f", a, "cat"}, list_a()},
        {{a, "cat"}, list_a()},  // a bare first word is the file
        {{"file", a, "lcat"}, list_a()},
        {{"f", a, "cat", "f", b, "cat"}, list_a() + list_b()},
        // The run state is reset after each cycle: ymult applies to the first only.
        {{"outfile", plot, "f", a, "ymult", "2", "cat", ",", "f", a, "cat"}, list_a(2) + list_a()},
        // cat before the trigger belongs to a cycle without a file.
        {{"outfile", plot, "cat", "f", a}, ""},
    };
    for (const Case& c : cases) {
        const run_result r = kivo(c.args);
        EXPECT_EQ(r.status, 0) << c.args[1];
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
}

TEST_F(Cycles, StandardInputIsTheFileDash)
{
    run_opts o = tek4014;
    o.input = "7 8\n";
    const run_result r = kivo({"-", "cat"}, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, row(0, 7) + row(1, 8));
}

TEST_F(Cycles, CommaAndFileMakeAnEmptyCycleBetween)
{
    // The dump given between "," and "f" belongs to the cycle without a file.
    const run_result r = kivo({"outfile", plot, "f", a, "cat", ",", "dump", "f", b, "cat"});
    EXPECT_EQ(r.status, 0);
    const std::string& out = r.out;
    ASSERT_GT(out.size(), list_a().size() + list_b().size());
    EXPECT_EQ(out.substr(0, list_a().size()), list_a());
    EXPECT_EQ(out.substr(out.size() - list_b().size()), list_b());
    EXPECT_NE(out.find("       XA     XZ     YA     YZ\n"), std::string::npos);
}

TEST_F(Cycles, PlotParametersPersistUntilSubdev)
{
    auto count = [](const std::string& s, const std::string& what) {
        size_t n = 0;
        for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
            n++;
        return n;
    };
    const std::string bar = "     BAR     3  ", con = "     CON     1  ";
    // Three cycles, two of them plot a file with a dump: both show bar.
    run_result r = kivo({"outfile", plot, "f", a, "bar", "dump", ",", "f", a, "dump"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(r.out, bar), 2u);

    r = kivo({"outfile", plot, "bar", "subdev", "tek4025", "dump"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(r.out, con), 1u);
    EXPECT_NE(r.out.find("tek4025"), std::string::npos);

    r = kivo({"outfile", plot, "subdev", "tek4025", "bar", "dump"});
    EXPECT_EQ(count(r.out, bar), 1u);
}

}  // namespace

namespace {

TEST_F(Cycles, OutOfRangeNumbersEndNormally)
{
    // Integers are clamped to 32 bits, reals may become infinite or NaN;
    // neither may crash a plot of a.
    const std::vector<std::vector<std::string>> cases = {
        // clang-format off
        {"numpts", "1e300"},          {"numpts", "-1e300"},       {"type", "nan"},
        {"type", "1e300"},            {"window", "-3e9"},
        {"axcntl", "-1e300"},         {"fast", "99999999999"},    {"seek", "1e300"},
        {"partx", "-2147483648", "1"}, {"party", "2147483647", "0"}, {"svert", "0", "10"},
        {"xmult", "1e39"},            {"charsiz", "inf"},         {"ticsep", "-1e300"},
        // clang-format on
    };
    for (const std::vector<std::string>& c : cases) {
        std::vector<std::string> args = {"outfile", plot, "f", a};
        args.insert(args.end(), c.begin(), c.end());
        const run_result r = kivo(args);
        EXPECT_EQ(r.status, 0) << c[0] << " " << c[1];
    }
    // A transformation number no transformation has ends the plot with the
    // transformation package's message.
    const run_result r = run("kivo_nowait", {"outfile", plot, "f", a, "trans", "inf"}, tek4014);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("mwtran"), std::string::npos) << r.err;
}

}  // namespace
