// The transformation keywords and the scale keywords in whole plots.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "runner.h"
#include "tekdecode.h"
#include "tmpdir.h"

namespace {

struct Plots : ::testing::Test {
    tmpdir dir;
    std::string grid = dir / "grid.txt", line = dir / "line.txt", plot = dir / "plot.tek";

    void SetUp() override
    {
        std::ofstream g(grid);
        for (int lon = -30; lon <= 30; lon += 10) {
            for (int lat = 30; lat <= 60; lat += 5)
                g << lon << " " << lat << "\n";
            g << "999999 999999\n";
        }
        std::ofstream(line) << "0 0\n1000 10\n";
    }
    run_result kivo(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"outfile", plot});
        return run("kivo_nowait", args, run_opts{.input = "", .cwd = "", .env = {{"KIVODEV", "tek4014"}}, .file_size_limit = {}, .umask = {}});
    }
    std::string picture()
    {
        std::ifstream f(plot, std::ios::binary);
        return tek_listing(tek_decode(std::string(std::istreambuf_iterator<char>(f), {})));
    }
};

TEST_F(Plots, MapParametersMoveTheMap)
{
    const std::vector<std::string> map = {"f", grid, "xy", "lambert", "xa", "-30", "xz", "30", "ya", "30", "yz", "60"};
    ASSERT_EQ(0, kivo(map).status);
    const std::string centred = picture();
    std::vector<std::string> moved = {"midlon", "20"};
    moved.insert(moved.end(), map.begin(), map.end());
    ASSERT_EQ(0, kivo(moved).status);
    EXPECT_NE(centred, picture());
    // The same data through transformation 24 given by number.
    std::vector<std::string> numbered = map;
    numbered[3] = "trans";
    numbered.insert(numbered.begin() + 4, "24");
    ASSERT_EQ(0, kivo(numbered).status);
    EXPECT_EQ(centred, picture());
}

TEST_F(Plots, ErrorsOfThePackageEndThePlot)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"f", line, "xy", "trans", "31"}, "Mapwerk error in mwtran: Illegal transformation of\n"},
        {{"f", line, "xy", "trans", "30"}, "Mapwerk error in refpt_: mwtran routine not linked in.\n"},
        {{"f", line, "xy", "loglin", "xa", "0", "xz", "1"}, "Mapwerk error in mscale: Divide by zero in scaling type\n"},
    };
    for (const auto& c : cases) {
        const run_result r = kivo(c.args);
        EXPECT_EQ(1, r.status) << c.message;
        EXPECT_EQ(c.message, r.out);
    }
}

// The first call of the package reports the three spaces once. On log
// axes the scan works on the logarithms, 0 counting as 1: x spans 0..3
// decades and gets xy's 10 % margin, 10^-0.3 .. 10^3.3; y spans 0..1
// decade, 10^-0.1 .. 10^1.1.
TEST_F(Plots, FirstCallTracesTheSpaces)
{
    const run_result r = kivo({"debug", "f", line, "xy", "loglog"});
    ASSERT_EQ(0, r.status) << r.out;
    const std::string spaces = "kivo_init: PS = 0 350.5 0 270.9\n"
                               "kivo_init: SS = 33.2 344.5 11.7 256.35\n"
                               "kivo_init: DS = 0.501187 1995.26 0.794328 12.5893\n";
    const size_t at = r.out.find(spaces);
    EXPECT_NE(std::string::npos, at) << r.out.substr(0, 2000);
    EXPECT_EQ(std::string::npos, r.out.find("kivo_init: PS", at + 1));
    EXPECT_NE(std::string::npos, r.out.find(") 3 0 0\n"));  // mwtran(...) for mw_init
}

// 1000 units on the 311.3 mm window of the tek4014 are 3.212 per mm;
// ascale 10 shrinks the window about its centre (188.85 mm) to 100 mm.
TEST_F(Plots, ScaleKeywords)
{
    run_result r = kivo({"f", line, "xy", "xmargin", "0", "ascale", "10", "dump"});
    ASSERT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find("P: 138.85 238.85")) << r.out;

    r = kivo({"f", line, "xy", "xmargin", "0", "xscale", "100", "dump"});
    EXPECT_NE(std::string::npos, r.out.find("P: 138.85 238.85")) << r.out;

    r = kivo({"f", line, "xy", "dscale", "5", "5", "5", "5", "30", "dump", "sscale"});
    EXPECT_NE(std::string::npos, r.out.find("Distscale error.\n")) << r.out;
    const size_t dump = r.out.find("typename"), report = r.out.find("absolute scale:");
    EXPECT_NE(std::string::npos, report);
    EXPECT_LT(dump, report);
}

}  // namespace
