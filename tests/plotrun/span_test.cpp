// Bottles of three samples plotted over windows of 10^9 indices and more,
// nearly all of them before the first sample or after the last. The plots
// take the general path (slow); they finish within the test's time limit
// only when those stretches are not visited index by index.
#include <algorithm>
#include <set>

#include "bottlefile.h"
#include "fixture.h"
#include "runner.h"

namespace {

using span = plot_test;

constexpr double MISSING = 32767;  // the bottles' missing value
const std::vector<double> samples = {1, 5, 3};

// Minutes from 0001-01-01 (-62135596800 s) to 870101 and to 2100-01-01
// (4102444800 s): the indices of the first sample and the last of the window.
constexpr int64_t lead = static_cast<int64_t>(JAN1_1987 + 62135596800) / 60;
constexpr int64_t last = (4102444800 + 62135596800) / 60;

// The device position of a data point on a space of x -1 or 0 to `last`
// (in single precision, as it is kept) and y 0.6..5.4 (samples 1..5 with
// the margin of a tenth of the range).
xy at(double x, double y, double dxa)
{
    const double dxz = static_cast<float>(last);
    return {dev_x(to_mm(x, dxa, dxz, PXA, PXZ)), dev_y(to_mm(y, 0.6, 5.4, PYA, PYZ_TITLE))};
}

}  // namespace

TEST_F(span, FromTheYearOneTheSamplesAloneAreDrawn)
{
    // The window from the year 1 to 2100: about 1.1 x 10^9 indices.
    // Each point's vectors in data units. With the index as x the samples
    // are at lead, lead + 1, lead + 2. With x read from the bottle (xy) a
    // point is (s, s) and missing wherever the sample is. Bars and tics
    // stand on the bottom of the space, 0.6. The bar of the first point,
    // index 0, is missing but starts one unit before its x: its corner
    // (32766, 0.6) lies in the space and gets a dot at either end of the
    // rectangle; the bar after the last sample gets two dots at the last
    // sample's x; the other missing bars draw nothing.
    const double s0 = samples[0], s1 = samples[1], s2 = samples[2], b = 0.6, m = MISSING - 1;
    const double i0 = lead, i1 = lead + 1, i2 = lead + 2;
    struct row {
        std::vector<std::string> style;
        double dxa;
        std::vector<std::pair<double, double>> want;
    };
    const std::vector<row> rows = {
        {{}, 0, {{i0, s0}, {i1, s1}, {i2, s2}}},
        {{"yz_"}, 0, {{i0, s0}, {i1, s1}, {i2, s2}}},
        {{"xy"}, 0, {{s0, s0}, {s1, s1}, {s2, s2}}},
        {{"xyz"}, 0, {{s0, s0}, {s1, s1}, {s2, s2}}},
        {{"xy", "point"}, 0, {{s0, s0}, {s1, s1}, {s2, s2}}},
        {{"xy", "tic"}, 0, {{s0, b}, {s0, s0}, {s1, b}, {s1, s1}, {s2, b}, {s2, s2}}},
        {{"xy", "bar"},
         -1,
         {{m, b},
          {m, b},
          {s0, b},
          {s0, s0},
          {s0, b},
          {s1, b},
          {s1, s1},
          {s0, s1},
          {s0, b},
          {s1, b},
          {s2, b},
          {s2, s2},
          {s1, s2},
          {s1, b},
          {s2, b},
          {s2, b}}},
    };
    bottle("b", samples);
    for (const row& r : rows) {
        std::vector<std::string> args = {"f",          "b",    "from",    "0001-01-01", "to",
                                         "2100-01-01", "slow", "noframe", "fast",       "1"};
        args.insert(args.end(), r.style.begin(), r.style.end());
        std::string what;
        for (const auto& w : r.style)
            what += w + " ";
        SCOPED_TRACE(what);
        const picture p = plot(args);
        EXPECT_EQ(p.status, 0);
        const std::vector<xy> d = p.draws();
        ASSERT_EQ(d.size(), r.want.size()) << tek_listing(p.ops);
        for (size_t k = 0; k < d.size(); k++)
            EXPECT_PRED2(near, d[k], at(r.want[k].first, r.want[k].second, r.dxa)) << k;
    }
}

TEST_F(span, TheFuzzersXyPlotFrom1974)
{
    // The words on which the command-line fuzzer timed out, on a bottle of
    // one-second samples from 2030: 1.76 x 10^9 indices before its first
    // sample. The plot goes into the file x; the unknown last word then
    // ends the program.
    bottle("b", samples, T_FLOAT, 1893456000, 1);
    const run_result r = run("kivom_nowait",
                             {"f", "b", "outfile", "o.tek", "slo", "from", "740201", "ou", "x", "top", "xy", ",", "f0"},
                             {.cwd = dir.path, .env = {{"KIVODEV", "tek4014"}}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kivo option \"f0\" not known\n");
    const std::vector<unsigned char> x = read_file(dir / "x");
    EXPECT_FALSE(tek_decode(std::string(x.begin(), x.end())).empty());
}

TEST_F(span, BarsAndTicsAtTheIndexFromTheYearOne)
{
    // With the index as x a bar stands on the base line from the x before
    // it, and a tic has a dot at its foot, whether its sample is missing or
    // not: from the year 1 some 300000 indices fall in each device column
    // of the window, and each column gets a dot on the base line, which a
    // bar also joins to the next. The base is the bottom of the space, 0.6
    // (samples 1..5), at the bottom of the window; the bars run from -1.
    // Besides the base line there are only the samples' bars or tics,
    // reaching up to their values. kivom's window from the year 1 to the
    // end of 500 samples squeezes them all into the last column.
    struct row {
        std::string prog;
        std::vector<std::string> words;
        size_t nsamples;
        bool to_2100, bar;
    };
    const std::vector<row> rows = {
        {"kivo_nowait", {"bar"}, 3, true, true},
        {"kivo_nowait", {"tic"}, 3, true, false},
        {"kivo_nowait", {"yz_", "tic"}, 3, true, false},
        {"kivom_nowait", {"ty", "3"}, 500, false, true},
    };
    const int32_t base = dev_y(PYA), left = dev_x(PXA), right = dev_x(PXZ);
    for (const row& r : rows) {
        std::string what = r.prog;
        for (const auto& w : r.words)
            what += " " + w;
        SCOPED_TRACE(what);
        std::vector<double> v = samples;
        if (r.nsamples != 3)
            for (size_t k = 3; k < r.nsamples; k++)
                v.push_back(static_cast<double>(k % 5 + 1));
        bottle("b", v);
        const double dxz = r.to_2100 ? static_cast<float>(last) : static_cast<float>(lead + r.nsamples - 1);
        std::vector<std::string> args = {"f", "b", "outfile", "o.tek", "slow", "from", "0001-01-01"};
        if (r.to_2100)
            args.insert(args.end(), {"to", "2100-01-01"});
        args.insert(args.end(), {"noframe", "fast", "1"});
        args.insert(args.end(), r.words.begin(), r.words.end());
        // A run that draws at every index is stopped at 16 MB of stream.
        const run_result res = run(r.prog, args,
                                   {.cwd = dir.path, .env = {{"KIVODEV", "tek4014"}}, .file_size_limit = 1 << 24});
        ASSERT_EQ(res.status, 0);
        const std::vector<unsigned char> bytes = read_file(dir / "o.tek");
        const std::vector<tekop> ops = tek_decode(std::string(bytes.begin(), bytes.end()));
        // Two bars of five operations to a column, at most, and those of the
        // samples.
        EXPECT_LT(ops.size(), 10 * static_cast<size_t>(right - left + 1) + 10 * r.nsamples + 100);

        std::set<int32_t> dots;                          // the columns with a dot on the base line
        std::vector<std::pair<int32_t, int32_t>> along;  // the base line's vectors
        std::set<double> tops;                           // the sample values reached
        for (const inkmark& m : marks_of(ops)) {
            if (m.a.y == base && m.b.y == base) {
                EXPECT_TRUE(left <= std::min(m.a.x, m.b.x) && std::max(m.a.x, m.b.x) <= right) << m.a.x << " " << m.b.x;
                if (m.dot)
                    dots.insert(m.a.x);
                else
                    along.emplace_back(std::min(m.a.x, m.b.x), std::max(m.a.x, m.b.x));
                continue;
            }
            // Off the base line: in the column of a sample, up to its value.
            bool in_sample = false;
            for (size_t k = 0; k < r.nsamples; k++) {
                const double i = static_cast<double>(lead + k);
                const int32_t xs = dev_x(to_mm(i, r.bar ? -1 : 0, dxz, PXA, PXZ));
                const int32_t top = dev_y(to_mm(v[k], 0.6, 5.4, PYA, PYZ_TITLE));
                const int32_t top_of_mark = std::max(m.a.y, m.b.y);
                if (std::abs(m.a.x - xs) <= 1 && std::abs(m.b.x - xs) <= 1 && std::min(m.a.y, m.b.y) >= base &&
                    top_of_mark <= top + 1) {
                    in_sample = true;
                    if (top_of_mark >= top - 1)
                        tops.insert(v[k]);
                }
            }
            EXPECT_TRUE(in_sample) << "(" << m.a.x << ", " << m.a.y << ") to (" << m.b.x << ", " << m.b.y << ")";
        }
        EXPECT_EQ(dots.size(), static_cast<size_t>(right - left + 1));
        EXPECT_EQ(*dots.begin(), left);
        EXPECT_EQ(*dots.rbegin(), right);
        EXPECT_EQ(tops, std::set<double>(v.begin(), v.end()));
        if (!r.bar) {
            EXPECT_TRUE(along.empty());
            continue;
        }
        // The bars' bases join into one line from the left edge to the right.
        std::sort(along.begin(), along.end());
        int32_t reach = left;
        for (const auto& [a, b] : along) {
            EXPECT_LE(a, reach) << "a gap in the base line";
            reach = std::max(reach, b);
        }
        EXPECT_EQ(reach, right);
    }
}
