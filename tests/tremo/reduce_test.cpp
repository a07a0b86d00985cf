// The reduced series of kinds 3, 4, 5 and 7, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "civil.h"
#include "fatal.h"
#include "memout.h"
#include "params.h"
#include "reduce.h"
#include "tmpdir.h"

namespace {

TEST(Reduce, EventsPerInterval)
{
    struct Case {
        const char* name;
        std::string events;
        double begdate, enddate;
        int hours;
        std::string want;
        long htot;
    };
    const double d1 = gmt(1988, 2, 1), d4 = gmt(1988, 2, 4);
    const Case cases[] = {
        // Each line after the first is an interval's end: its bar stands
        // over the interval.
        {"two events on day 1, none on day 2, one on day 3", "19880201050000 19880201070000\n19880203010000\n", d1, d4,
         24, "19880201000000 0\n19880202000000        2\n19880203000000        0\n19880204000000        1\n", 3},
        {"no events: the first interval", "", d1, d4, 24, "19880201000000 0\n19880202000000        0\n", 0},
        // Hours count from the begin truncated to the hour.
        {"six-hour intervals from 10:30", "880201113000 880201163000 88j032170000\n", d1 + 10.5 * 3600, d4, 6,
         "19880201100000 0\n19880201160000        1\n19880201220000        2\n", 3},
        // An event past the span's end is not counted: reading stops when
        // the next interval would start at the end.
        {"past the end", "880201050000 880203230000 880205010000 880201060000\n", d1, d4, 24,
         "19880201000000 0\n19880202000000        1\n19880203000000        0\n19880204000000        1\n"
         "19880205000000        0\n",
         2},
    };
    for (const Case& c : cases) {
        memout out;
        std::istringstream in(c.events);
        EXPECT_EQ(per_interval(in, out.f, c.begdate, c.enddate, c.hours), c.htot) << c.name;
        EXPECT_EQ(out.text(), c.want) << c.name;
    }
}

TEST(Reduce, RunningCount)
{
    memout out;
    std::istringstream in("19880201050000\n19880201070000\n19880203010000\n");
    EXPECT_EQ(running_count(in, out.f), 3);
    EXPECT_EQ(out.text(), "19880201050000        1\n19880201070000        2\n19880203010000        3\n");
}

TEST(Reduce, EventsPerDepthInterval)
{
    struct Case {
        std::string depths;
        std::vector<int> dv;
        std::string want;
        long htot;
    };
    const Case cases[] = {
        // 5.0 is in the second interval; 10.0 is not counted.
        {"5.0 10.0 0.0 9.999\n", {0, 5, 10}, "0 0\n5 1\n10 2\n", 3},
        {"-1 12.5 3 7\n", {2, 5, 8, 11}, "2 0\n5 2\n8 1\n11 0\n", 3},
        // Depths from -2.5 in steps of 5: the boundaries -2 and 2.
        {"-2 0 1.9 2\n", {-2, 2}, "-2 0\n2 3\n", 3},
        // Reading stops at a word that is no number.
        {"1 2 x 3\n", {0, 10}, "0 0\n10 2\n", 2},
    };
    for (const Case& c : cases) {
        memout out;
        std::istringstream in(c.depths);
        EXPECT_EQ(per_depth(in, out.f, c.dv), c.htot) << c.depths;
        EXPECT_EQ(out.text(), c.want) << c.depths;
    }
}

TEST(Reduce, CumulativeMoment)
{
    memout out;
    // 10^(2.0 * 1.5 + 16.1) / 1e22, then 10^(3 * 1.5 + 16.1) = 10^20.6 more.
    std::istringstream in("19880201050000 2.0\n19880201070000 3\n");
    const double total = cumulative_moment(in, out.f, 1.5f, 16.1f);
    EXPECT_EQ(out.text(), "19880201050000 0.00125893\n19880201070000 0.0410697\n");
    char t[32];
    snprintf(t, sizeof t, "%.2g", total);
    EXPECT_STREQ(t, "4.1e+20");
}

TEST(Reduce, FilesOfAPlot)
{
    const tmpdir d;
    plot_params p;
    p.plotno = 4;
    // A selection that left no file counts as empty.
    reduce(p, d / "missing", d / "rt0.01234c");
    FILE* f = fopen((d / "rt0.01234c").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fgetc(f), EOF);
    fclose(f);
    try {
        reduce(p, d / "missing", d / "no/rt0.01234c");
        ADD_FAILURE() << "no fatal";
    } catch (const fatal& e) {
        EXPECT_EQ(e.message, "Unable to open file " + d / "no/rt0.01234c" + "\n");
        EXPECT_EQ(e.status, 1);
    }
}

}  // namespace
