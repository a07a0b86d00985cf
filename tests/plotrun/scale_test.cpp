// Auto-scaling and centring of the data space, read from the parameter dump
// (printed after the device is opened): margins, fixed widths and heights,
// mean and median centring, error bars, ignored values, fixed edges.
#include <algorithm>

#include "fixture.h"

namespace {

using scale = plot_test;

struct scale_case {
    const char* what;
    std::vector<std::string> args;  // after f - dump
    std::string input;
    std::array<float, 4> want;  // DXA DXZ DYA DYZ
};

void expect_space(const std::array<float, 4>& got, const std::array<float, 4>& want)
{
    // The dump prints six significant digits.
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(got[i], want[i], 1e-5 * std::max(1.0f, std::abs(want[i]))) << "edge " << i;
}

}  // namespace

TEST_F(scale, DataSpaceOfTheScan)
{
    const scale_case cases[] = {
        {"margin of 10 % in y only", {}, "1 2 3 4 5", {0, 4, 0.6f, 5.4f}},
        {"vert centres on the mid-range", {"vert", "10"}, "1 2 3 4 5", {0, 4, -2, 8}},
        {"mid-range of 1 1 1 9", {"vert", "10"}, "1 1 1 9", {0, 3, 0, 10}},
        {"average centres on the mean", {"vert", "10", "average"}, "1 1 1 9", {0, 3, -2, 8}},
        // Bins 49, 99, 149, 199; half 2 is reached at k = 100: 0 + 0.02 x 100.
        {"median with vert", {"median", "0", "10", "vert", "4"}, "1 2 3 4 100", {0, 4, 0, 4}},
        {"median without vert is the margin rule", {"median", "0", "10"}, "1 2 3 4 100", {0, 4, -8.9f, 109.9f}},
        {"dya 0 stays, the margin uses it", {"dya", "0"}, "1 2 3 4 5", {0, 4, 0, 5.5f}},
        {"horz centres x on the mid-range", {"xy", "horz", "10"}, "0 1 4 2", {-3, 7, 0.9f, 2.1f}},
        {"horz with average centres x on the mean",
         {"xy", "horz", "10", "average"},
         "0 1 4 2 5 3",
         {-2, 8, 0.8f, 3.2f}},
        {"horz overrides fixed x edges", {"xy", "horz", "10", "dxa", "100"}, "0 1 4 2", {-3, 7, 0.9f, 2.1f}},
        // x and y get their margins, then y grows by the largest z.
        {"zebar", {"xyz", "zebar"}, "0 1 1  1 2 2  2 5 0.5", {-0.2f, 2.2f, -1.4f, 7.4f}},
        {"zebar with vert is only centred",
         {"xyz", "zebar", "vert", "10"},
         "0 1 1  1 2 2  2 5 0.5",
         {-0.2f, 2.2f, -2, 8}},
        {"zebar keeps a fixed edge", {"xyz", "zebar", "dyz", "20"}, "0 1 1  1 2 2  2 5 0.5", {-0.2f, 2.2f, -2.9f, 20}},
        {"999999 is missing", {}, "1 999999 5", {0, 2, 0.6f, 5.4f}},
        {"usym 5 makes 5 missing", {"usym", "5"}, "1 2 5", {0, 2, 0.9f, 2.1f}},
        {"infinities and not-a-number", {}, "1 nan inf -inf 5", {0, 4, 0.6f, 5.4f}},
        // A zero-width range is separated by 1 when the device opens.
        {"all values equal", {}, "5 5 5", {0, 2, 5, 6}},
        {"all points equal", {"xy"}, "3 3 3 3", {3, 4, 3, 4}},
        {"a single value", {}, "7", {0, 1, 7, 8}},
        {"no values", {}, "", {PXA, PXZ, PYA, PYZ}},
        {"noauto keeps the record's data space", {"noauto"}, "1 2 3", {PXA, PXZ, PYA, PYZ}},
        {"all four edges fixed", {"dxa", "1", "dxz", "2", "dya", "3", "dyz", "4"}, "9 9 9", {1, 2, 3, 4}},
    };
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            std::vector<std::string> args{"f", "-", "dump", "noframe"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const picture p = plot(args, c.input, prog);
            EXPECT_EQ(p.status, 0) << p.out;
            const auto d = p.dspaces();
            ASSERT_EQ(d.size(), 1u) << p.out;
            expect_space(d[0], c.want);
        }
    }
}

TEST_F(scale, LaterPlotsOfAZeroWidthRangeAreSeparatedToo)
{
    // The device is opened by the first plot only.
    text_file("a", "1 2 3");
    text_file("b", "5 5 5");
    const picture p = plot({"f", "a", ",", "f", "b", "dump"});
    EXPECT_EQ(p.status, 0);
    const auto d = p.dspaces();
    ASSERT_EQ(d.size(), 1u);
    expect_space(d[0], {0, 2, 5, 6});
}

TEST_F(scale, LargeEqualValuesAreSeparatedToo)
{
    // 1 is lost in the rounding of 123456789 + 1: the point must still land
    // on the bottom edge (x 0..1 by the same rule), not on a zero width.
    const picture p = plot({"f", "-", "fast", "1", "noframe"}, "123456789");
    EXPECT_EQ(p.status, 0);
    const auto d = p.draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_PRED2(near, d[0], (xy{dev_x(PXA), dev_y(PYA)}));
}

TEST_F(scale, MedianTrace)
{
    const picture p = plot({"f", "-", "median", "0", "10", "vert", "4", "debug", "noframe"}, "1 2 3 4 100");
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(p.out.find("box size   half npts   upto   box   median\n"
                         "    0.02           2      2   100        2\n"
                         "mid y = 2\n"),
              std::string::npos)
        << p.out;
    // Without a median only the centre is traced.
    const picture q = plot({"f", "-", "vert", "10", "debug", "noframe"}, "1 1 1 9");
    EXPECT_NE(q.out.find("mid y = 5\n"), std::string::npos);
    EXPECT_EQ(q.out.find("box size"), std::string::npos);
}
