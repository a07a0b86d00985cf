// The reduced series of kinds 3, 4, 5, 7 and 8, byte for byte.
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

TEST(Reduce, MagnitudeFrequencySeries)
{
    struct Case {
        const char* name;
        std::string mags;
        std::string cumulative, bins, fit;
    };
    const Case cases[] = {
        // Mc 2.0, n 9, mean 20.9 / 9 = 2.32222, b = log10(e) / (2.32222 -
        // 1.95) = 1.166761, a = log10(9) + 2 b = 3.287765: the line starts at
        // N(>= 2.0) = 9 and falls to 0.5 at (a - log10(0.5)) / b = 3.075861,
        // before the highest bin. Empty bins have no count of their own.
        {"a line that leaves at the foot", "1.8 1.9 2 2 2 2.1 2.1 2.3 2.5 2.8 3.1\n",
         "1.8 11\n1.9 10\n2.0 9\n2.1 6\n2.2 4\n2.3 4\n2.4 3\n2.5 3\n2.6 2\n2.7 2\n2.8 2\n2.9 1\n3.0 1\n3.1 1\n",
         "1.8 1\n1.9 1\n2.0 3\n2.1 2\n2.3 1\n2.5 1\n2.8 1\n3.1 1\n", "2.0000 9\n3.0759 0.5\n"},
        // The catalogue of the figures' own test: a = 4.475444, b = 1.888237;
        // at the highest bin 2.5 the line is still at 10^(a - 2.5 b) =
        // 10^(log10(5) - b / 2) = 0.568659. Reading stops at the word that is
        // no number.
        {"a line up to the highest bin", "2.0 2.04 2.1 2.3 2.45 1.8 x 3.0\n",
         "1.8 6\n1.9 5\n2.0 5\n2.1 3\n2.2 2\n2.3 2\n2.4 1\n2.5 1\n", "1.8 1\n2.0 2\n2.1 1\n2.3 1\n2.5 1\n",
         "2.0000 5\n2.5000 0.568659\n"},
        // All at and above Mc in one bin: the points, but no line.
        {"no fit", "3.0 3.0 2.5\n", "2.5 3\n2.6 2\n2.7 2\n2.8 2\n2.9 2\n3.0 2\n", "2.5 1\n3.0 2\n", ""},
        {"no events", "", "", "", ""},
    };
    for (const Case& c : cases) {
        memout cumulative, bins, fit;
        std::istringstream in(c.mags);
        const magfreq r = magnitude_series(in, cumulative.f, bins.f, fit.f);
        EXPECT_EQ(cumulative.text(), c.cumulative) << c.name;
        EXPECT_EQ(bins.text(), c.bins) << c.name;
        EXPECT_EQ(fit.text(), c.fit) << c.name;
        EXPECT_EQ(r.fitted, !c.fit.empty()) << c.name;
    }
}

TEST(Reduce, FilesOfAPlot)
{
    const tmpdir d;
    plot_params p;
    // A selection that left no file counts as empty. Kind 8 writes its
    // bins and its line beside the reduced file.
    p.plotno = 8;
    reduce(p, d.path, 2, 1234);
    for (const char* name : {"rt2.01234c", "rt2.01234n", "rt2.01234g"}) {
        FILE* f = fopen((d / name).c_str(), "r");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(fgetc(f), EOF) << name;
        fclose(f);
    }
    p.plotno = 4;
    try {
        reduce(p, d / "no", 0, 1234);
        ADD_FAILURE() << "no fatal";
    } catch (const fatal& e) {
        EXPECT_EQ(e.message, "Unable to open file " + d / "no/rt0.01234c" + "\n");
        EXPECT_EQ(e.status, 1);
    }
}

}  // namespace
