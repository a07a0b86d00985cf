// The frame, axes and title as the terminal receives them: the data box,
// ticks graded by level on the chosen edges, grid lines, labels centred
// under x ticks and right-aligned against the y ticks.
#include <string>

#include "drawing.h"

namespace {

using Axes = Drawing;

// D = [0, 100] x [0, 10] on the 311.3 x 247.5 mm window: both axes get
// 101 ticks (steps 1 and 0.1), graded 5 at the ends, 4 in the middle, 3 on
// the next coarser step, 2 on the one after, 1 elsewhere.
int32_t level(int32_t i) { return 1 + (i % 100 == 0) + (i % 50 == 0) + (i % 10 == 0) + (i % 5 == 0); }

// x labels: every 5 units ("0" .. "100", 62 characters with blanks in a
// budget of 91); kivom's six-column labels fit only every 10 units.
std::string x_label(int32_t i)
{
    const bool labelled = this_program == program::kivo ? i % 5 == 0 : i % 10 == 0;
    return labelled ? label_text(std::to_string(i)) : "";
}

// y labels: every 0.5 (21 labels, at most 28 fit on 247.5 mm), aligned to
// one decimal.
std::string y_label(int32_t j)
{
    if (j % 5)
        return "";
    if (j % 10)
        return label_text(std::to_string(j / 10) + ".5");
    return label_text(std::to_string(j / 10)) + ".0";
}

constexpr float pxa = 33.2f, pxz = 344.5f, pya = 11.7f, pyz = 259.2f, cw = 3.4f, ch = 5.7f;

// The terminal's character cell on the tek4014 in whole device units:
// 3.4 mm x 4095 / 350.5 = 39.72 -> 40 across, 5.7 mm x 3116 / 270.9 = 65.56
// -> 66 up. A label's cells must end by column 4095 and row 3116.
constexpr int32_t cell_w = 40, cell_h = 66;
// Labels above the top edge start at 259.2 + 5 + 5.7 = 269.9 mm (3104
// units with ticks of 1 mm); their cells would reach row 3169, so they come
// down to 3117 - 66 = 3051.
constexpr int32_t top_row = 3117 - cell_h;
// Labels right of the right edge start at 344.5 + 5 = 349.5 mm (4083
// units): every one moves left until its last cell ends at column 4095.
int32_t right_col(const std::string& s) { return 4096 - cell_w * static_cast<int32_t>(s.size()); }

void box(Expect& e)
{
    e.dot(pxa, pya);
    e.draw(pxz, pya);
    e.draw(pxz, pyz);
    e.draw(pxa, pyz);
    e.draw(pxa, pya);
}

void x_axis(Expect& e, int32_t bothax, float ts)
{
    const int32_t u = bothax % 10, h = bothax / 100 % 10;
    for (int32_t i = 0; i <= 100; i++) {
        const float x = Expect::mx(i), len = static_cast<float>(level(i)) * ts;
        if (u & 1)
            e.line(x, pya, x, pya - len);
        if (u & 2)
            e.line(x, pyz, x, pyz + len);
        if (u & 4)
            e.line(x, pya, x, pyz);
        const std::string s = x_label(i);
        if (s.empty())
            continue;
        const float half = 0.5f * static_cast<float>(s.size()) * cw;
        // kivom's "   100" centred on 344.5 mm starts at 334.3 mm (3905
        // units) and would end at 4145: it moves left to 3856. kivo's "100"
        // starts at 339.4 mm (3965) and ends at 4085: it stays.
        const int32_t col = i == 100 && s.size() == 6 ? right_col(s) : Expect::dx(x - half);
        // Below the level-2 ticks; above the longest.
        if (h & 1)
            e.text_at(col, Expect::dy(pya - 2 * ts - ch), s);
        if (h & 2) {
            ASSERT_GT(Expect::dy(pyz + 5 * ts + ch) + cell_h, 3117);
            e.text_at(col, top_row, s);
        }
    }
}

void y_axis(Expect& e, int32_t bothax, float ts)
{
    const int32_t t = bothax / 10 % 10, m = bothax / 1000 % 10;
    for (int32_t j = 0; j <= 100; j++) {
        const float y = Expect::my(j / 10.0), len = static_cast<float>(level(j)) * ts;
        if (t & 1)
            e.line(pxa, y, pxa - len, y);
        if (t & 2)
            e.line(pxz, y, pxz + len, y);
        if (t & 4)
            e.line(pxa, y, pxz, y);
        const std::string s = y_label(j);
        if (s.empty())
            continue;
        if (m & 1) {
            // kivom's eight columns ("     1.0") beside 2 mm ticks would
            // start at 33.2 - 10 - 27.2 = -4 mm: they start at the left edge.
            const float at = pxa - 5 * ts - static_cast<float>(s.size()) * cw;
            e.text_at(at < 0 ? 0 : Expect::dx(at), Expect::dy(y), s);
        }
        if (m & 2) {
            ASSERT_GT(Expect::dx(pxz + 5 * ts) + cell_w * static_cast<int32_t>(s.size()), 4096);
            e.text_at(right_col(s), Expect::dy(y), s);
        }
    }
}

TEST_F(Axes, FrameByAxisCode)
{
    struct Case {
        int32_t bothax;
        float ticsiz;
    } cases[] = {
        {1111, 1},  // oneax: ticks and labels bottom and left
        {1133, 1},  // bothax: ticks on all four edges
        {3333, 1},  // bothlab: labels on all four edges
        {2121, 1},  // rightlab: y ticks and labels on the right
        {1155, 1},  // grid: lines across the box from the bottom and left ticks
        {1111, 2},  // ticks twice as long, labels moved out with them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bothax);
        SCOPED_TRACE(c.ticsiz);
        plot_glob->bothax = c.bothax;
        plot_glob->ticsiz = c.ticsiz;
        restart();
        frame();
        Expect e;
        box(e);
        x_axis(e, c.bothax, c.ticsiz);
        y_axis(e, c.bothax, c.ticsiz);
        expect_ops(e.v, ops());
    }
}

TEST_F(Axes, AxisTraces)
{
    pdebug = 1;
    testing::internal::CaptureStdout();
    xaxis();
    const std::string x = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    yaxis();
    const std::string y = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, x.find("ztic   zlab   zchr   tsep   tfac    PXA    PXZ   ntic\n"
                         " 155  99999     91      2      1   33.2  344.5    101\n"))
        << x;
    EXPECT_EQ(0u, y.find("ztic   zlab   zchr   tsep   tfac    PYA    PYZ   ntic\n"
                         " 123     28  99999      2      1   11.7  259.2    101\n"))
        << y;
}

TEST_F(Axes, NoTicksNoAxis)
{
    struct Case {
        const char* what;
        float dxa, dxz, dya, dyz;
        int32_t ticsep;
    } cases[] = {
        {"ranges far too wide", -1e30f, 1e30f, -1e30f, 1e30f, 2},
        {"no room for two ticks", 0, 100, 0, 10, 1000},
        {"no tick spacing", 0, 1e9f, 0, 1e9f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setdata(c.dxa, c.dxz, c.dya, c.dyz);
        plot_glob->ticsep = c.ticsep;
        restart();
        xaxis();
        yaxis();
        EXPECT_TRUE(ops().empty()) << tek_listing(ops());
    }
}

TEST_F(Axes, FrameBox)
{
    fra_box();
    Expect e;
    box(e);
    expect_ops(e.v, ops());

    // Under a transformation the axes draw the edges: no rectangle.
    plot_glob->trans = 1;
    restart();
    fra_box();
    EXPECT_TRUE(ops().empty());
}

// With a transformation the frame has no rectangle: each axis draws its two
// edges as polylines through the transformed tick positions, so on a conic
// map the bottom and top edges are arcs.
TEST_F(Axes, TransformedEdgesFollowTheMap)
{
    plot_glob->trans = 24;  // lambert
    setdata(-30, 30, 30, 60);
    restart();
    fra_box();
    EXPECT_TRUE(ops().empty());

    restart();
    plot_glob->bothax = 0;  // edges only, no ticks
    xaxis();
    const auto got = ops();
    std::vector<tekop> draws;
    for (const tekop& op : got)
        if (op.kind == tekkind::draw)
            draws.push_back(op);
    ASSERT_GT(draws.size(), 6u);
    // After the dot at the corner, every vertex of the bottom edge lies on
    // the transformed parallel 30.
    double ticks[maxtics];
    int32_t levels[maxtics];
    const char* labels[maxtics];
    const int32_t n = tic(-30, 30, ticks, levels, labels, 155, 99999, 91);
    ASSERT_GT(n, 2);
    for (int32_t k = 0; k < n; k++) {
        const int32_t x = static_cast<int32_t>(dtomx(ticks[k], 30) * dev_xsca);
        const int32_t y = static_cast<int32_t>(dtomy(ticks[k], 30) * dev_ysca);
        EXPECT_NEAR(x, draws[static_cast<size_t>(k) + 1].x, 1) << k;
        EXPECT_NEAR(y, draws[static_cast<size_t>(k) + 1].y, 1) << k;
    }
    // The arc bends: its middle lies below its ends (the pole is above).
    const int32_t mid = draws[static_cast<size_t>(n / 2)].y;
    EXPECT_LT(mid + 20, draws[0].y);
    EXPECT_LT(mid + 20, draws[static_cast<size_t>(n - 1)].y);
}

TEST_F(Axes, Title)
{
    struct Case {
        const char* held;
        float y;
    } cases[] = {
        {"Run 1", 262.05f},  // half a character above the window
        {nullptr, pyz},
    };
    for (const auto& c : cases) {
        run.title_ = c.held;
        plot_glob->PYZ = pyz;
        restart();
        title("Run 1");
        Expect e;
        e.text(pxa, c.y, "Run 1");
        expect_ops(e.v, ops());
    }
}

}  // namespace
