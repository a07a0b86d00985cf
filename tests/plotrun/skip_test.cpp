// Plots of a bottle over a window far wider than its samples: the stretches
// outside the recorded samples are not read index by index, and the picture
// is the one of a bottle that records missing values over the same window.
// The listing still prints every missing value.
#include <algorithm>
#include <sys/resource.h>

#include "fixture.h"
#include "runner.h"

namespace {

using skip = plot_test;

constexpr double DAY = 86400;

// Two outputs alike byte for byte; else where they part (a plain string
// comparison would print a line diff of megabytes).
::testing::AssertionResult same(const std::string& a, const std::string& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << at << ": \"" << a.substr(static_cast<size_t>(at), 40) << "\" and \""
                                         << b.substr(static_cast<size_t>(at), 40) << "\"";
}

// Runs kivo in dir with at most `cpu` seconds of processor time; a run that
// takes longer is killed (status 128 + SIGXCPU or SIGKILL).
int run_limited(const std::string& dir, const std::vector<std::string>& args, rlim_t cpu)
{
    return run("kivo_nowait", args, {.cwd = dir, .env = {{"KIVODEV", "tek4014"}}, .cpu_limit = cpu}).status;
}

}  // namespace

TEST_F(skip, DecadesOfOneSecondIndicesCostNothing)
{
    // Three one-second samples in 1987; the windows hold about 10^9 and
    // 2 x 10^9 indices, nearly all of them before or after the samples.
    bottle("sec", {1, 5, 3}, T_INT, JAN1_1987, 1);
    const std::vector<std::vector<std::string>> cases = {
        {"f", "sec", "from", "800101", "to", "371231", "slow", "outfile", "p.tek"},
        {"f", "sec", "from", "800101", "to", "371231", "type", "2", "outfile", "p.tek"},
        {"f", "sec", "from", "800101", "to", "371231", "type", "5", "slow", "outfile", "p.tek"},
        {"f", "sec", "from", "700102", "to", "871231", "symbol", "x", "slow", "outfile", "p.tek"},
        {"f", "sec", "from", "870101", "to", "371231", "type", "7", "outfile", "p.tek"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[3] + " " + args[5] + " " + args[6]);
        EXPECT_EQ(run_limited(dir.path, args, 5), 0);
    }
}

TEST_F(skip, PictureAsWithRecordedMissingValues)
{
    // A: three one-second samples from 870101. B: the same samples inside
    // a day of recorded missing values on either side. Over the window of
    // B the plot of A skips both days where it may (x, y and z read from
    // the bottle, too); B is drawn index by index. Each pair of pictures is
    // the same byte for byte.
    const std::vector<double> samples = {1, 5, 3};
    std::vector<double> recorded(2 * 86400 + 1, 32767);
    recorded[86400] = 1;
    recorded[86401] = 5;
    recorded[86402] = 3;
    const std::vector<std::string> window = {"f", "s", "from", "861231", "to", "870102"};
    const std::vector<std::vector<std::string>> styles = {
        // clang-format off
        {"slow"}, {"type", "2"}, {"type", "5"}, {"type", "6"}, {"type", "7"}, {"bar"}, {"tic"},
        {"type", "0", "symbol", "o"}, {"type", "2", "symbol", "o", "slow"}, {"xmult", "2", "slow"},
        {"slow", "ya", "0", "yz", "4"}, {"slow", "vert", "10"}, {"slow", "mercator"},
        {"slow", "mercator", "symbol", "+"}, {"slow", "numpts", "100000"},
        {"slow", "ymult", "-1", "yadd", "7"}, {"slow", "horz", "1000"},
        {"xy", "slow"}, {"xy", "bar"}, {"xy", "tic"}, {"xy", "type", "2"}, {"xy", "type", "5"},
        {"xy", "bar", "symbol", "x"}, {"xy", "flip", "slow"}, {"xy", "flip", "bar"}, {"xy", "slow", "horz", "1000"},
        {"xy", "slow", "mercator"}, {"xy", "slow", "vert", "10", "average"}, {"xyz", "zebar"}, {"xyz", "bar"},
        {"xyz", "flip"}, {"xyz", "zsymsiz", "symbol", "o"}, {"yz_", "zebar"}, {"yz_", "tic"},
        {"slow", "horz", "1000", "average"}, {"flip", "slow", "vert", "10", "average"},
        {"bar", "fast", "1"}, {"yz_", "bar"}, {"tic", "symbol", "o"}, {"bar", "xmult", "-1", "xadd", "172802"},
        {"tic", "xmult", "0.5", "xadd", "1000", "fast", "1"}, {"slow", "loglog", "symbol", "x"},
        {"slow", "lambert", "symbol", "+"}, {"xy", "slow", "mercator", "symbol", "+"}, {"slow", "loglog", "zstring"},
        {"xyz", "slow", "loglog", "zsymsiz", "symbol", "o"},
        // clang-format on
    };
    for (const auto& style : styles) {
        std::vector<std::string> args = window;
        args.insert(args.end(), style.begin(), style.end());
        std::string what;
        for (const auto& w : style)
            what += w + " ";
        SCOPED_TRACE(what);
        bottle("s", samples, T_INT, JAN1_1987, 1);
        const picture a = plot(args);
        bottle("s", recorded, T_INT, JAN1_1987 - DAY, 1);
        const picture b = plot(args);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(b.status, 0);
        EXPECT_TRUE(same(a.out, b.out));
        EXPECT_FALSE(a.stream.empty());
        EXPECT_TRUE(same(a.stream, b.stream));
    }
}

TEST_F(skip, BarsAndTicsAsDrawnPointByPoint)
{
    // Bars and tics at the index draw a run of missing samples, skipped or
    // recorded, in steps of the device columns it covers; the marks they
    // leave are those of the same values read from text, drawn one by one.
    // The bottle: 300 one-second samples in stretches of 20 between
    // stretches of 30 recorded missing values (32767), in a window of a day
    // before them and half a day after.
    constexpr int64_t before = 86400, after = 43200, n = 300;
    std::vector<double> recorded;
    std::string text;
    for (int64_t k = 0; k < before + n + after; k++) {
        const int64_t i = k - before;
        const double v = i >= 0 && i < n && i % 50 < 20 ? static_cast<double>(i * 7 % 11) : 32767;
        if (i >= 0 && i < n)
            recorded.push_back(v);
        text += std::to_string(static_cast<int>(v)) + "\n";
    }
    bottle("s", recorded, T_FLOAT, JAN1_1987, 1);
    text_file("t", text);
    const std::vector<std::string> fixed = {"noframe", "ya", "-1", "yz", "12"};
    const std::vector<std::string> bot = {"f", "s", "from", "861231", "numpts", std::to_string(before + n + after)};
    const std::vector<std::string> txt = {"f",  "t", "usym", "32767",
                                          "xa", "0", "xz",   std::to_string(before + n + after - 1)};
    const std::vector<std::vector<std::string>> styles = {
        // clang-format off
        {"bar"}, {"tic"}, {"bar", "fast", "1"}, {"tic", "fast", "1", "symbol", "o"},
        {"bar", "xmult", "0.5", "xadd", "3000"}, {"tic", "xmult", "-1", "xadd", "100000", "fast", "1"},
        {"bar", "xadd", "-30000", "fast", "1"}, {"kivom", "ty", "3"}, {"tic", "zsymsiz", "symbol", "o"},
        // clang-format on
    };
    for (std::vector<std::string> style : styles) {
        std::string what, prog = "kivo_nowait";
        for (const auto& w : style)
            what += w + " ";
        SCOPED_TRACE(what);
        if (style[0] == "kivom") {
            prog = "kivom_nowait";
            style.erase(style.begin());
        }
        auto args = [&](std::vector<std::string> a) {
            a.insert(a.end(), fixed.begin(), fixed.end());
            a.insert(a.end(), style.begin(), style.end());
            return a;
        };
        const picture a = plot(args(bot), "", prog), b = plot(args(txt), "", prog);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(b.status, 0);
        std::vector<inkmark> ma = a.marks(), mb = b.marks();
        std::sort(ma.begin(), ma.end());
        std::sort(mb.begin(), mb.end());
        EXPECT_GT(ma.size(), 500u);  // a mark to every few of the 3637 columns
        EXPECT_TRUE(ma == mb) << ma.size() << " marks and " << mb.size();
        // The point by point stream holds some 10^5 bars or tics.
        EXPECT_LT(a.stream.size() * 5, b.stream.size());
    }
}

TEST_F(skip, TheListingPrintsEveryMissingValue)
{
    // Two seconds before the samples and two after: indices 0..6, of which
    // 2, 3 and 4 hold the samples; the rest are the missing value 32767.
    // lcat lists as cat does; with xy, x too is read from the bottle; kivom
    // prints y in 8 columns.
    bottle("sec", {1, 5, 3}, T_INT, JAN1_1987 + 2, 1);
    const double y[] = {32767, 32767, 1, 5, 3, 32767, 32767};
    struct row {
        std::string prog, word;
        bool xin;
        const char* format;
    };
    const row rows[] = {
        {"kivo_nowait", "cat", false, "%8g %15.7g\n"},
        {"kivo_nowait", "lcat", false, "%8g %15.7g\n"},
        {"kivo_nowait", "xy", true, "%8g %15.7g\n"},
        {"kivom_nowait", "cat", false, "%8g %8g\n"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.prog + " " + c.word);
        std::vector<std::string> args = {"f", "sec", "from", "870101", "numpts", "7", c.word};
        if (c.word == "xy")
            args.push_back("cat");
        const run_result r = run(c.prog, args, {.cwd = dir.path, .env = {{"KIVODEV", "tek4014"}}});
        EXPECT_EQ(r.status, 0);
        std::string want;
        for (int k = 0; k < 7; k++) {
            char b[64];
            snprintf(b, sizeof b, c.format, c.xin ? y[k] : k, y[k]);
            want += b;
        }
        EXPECT_EQ(r.out, want);
    }
}
