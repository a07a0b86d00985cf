// The frame, axes and title as the terminal receives them: the data box,
// ticks graded by level on the chosen edges, grid lines, labels centred
// under x ticks and right-aligned against the y ticks.
#include <cstring>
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
    const bool labelled = this_program.gcvt_labels ? i % 5 == 0 : i % 10 == 0;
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
    // 64 characters: 2560 units, from column 1536 to the last.
    const std::string wide(64, 'T');
    struct Case {
        const char* held;
        float pxa;
        std::string text;
        int32_t x, y;  // device units
    } cases[] = {
        // Half a character above the window: 262.05 mm.
        {"Run 1", pxa, "Run 1", Expect::dx(pxa), Expect::dy(262.05f)},
        {nullptr, pxa, "Run 1", Expect::dx(pxa), Expect::dy(pyz)},
        // From the middle of the screen (175.25 mm, 2047 units) the wide
        // title would end at 4607: it moves left until it ends at 4095.
        {"T", 175.25f, wide, 4096 - 64 * cell_w, Expect::dy(262.05f)},
        // Wider than the screen: it starts at the left edge.
        {"T", pxa, wide + wide, 0, Expect::dy(262.05f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        drawopt.title_ = c.held;
        plot_glob->PXA = c.pxa;
        plot_glob->PYZ = pyz;
        restart();
        title(c.text.c_str());
        Expect e;
        e.text_at(c.x, c.y, c.text);
        expect_ops(e.v, ops());
    }
}

// Labels whose cells would cross an edge of the screen move inward just far
// enough: the cells of the terminal's 40 x 66 unit characters end by
// column 4095 and row 3116; a label left of or below the screen starts at
// its edge. One that fits is lettered exactly as before: its bytes are
// those of the plain lettering.
TEST_F(Axes, LabelsStayOnTheScreen)
{
    // A millimetre position whose device unit is u.
    const auto mm_x = [](int32_t u) { return (static_cast<float>(u) + 0.5f) / dev_xsca; };
    const auto mm_y = [](int32_t u) { return (static_cast<float>(u) + 0.5f) / dev_ysca; };
    struct Case {
        const char* text;
        float x, y;              // mm
        int32_t want_x, want_y;  // device units
    } cases[] = {
        {"AB", mm_x(4016), mm_y(1000), 4016, 1000},   // ends on the last column: stays
        {"AB", mm_x(4017), mm_y(1000), 4016, 1000},   // one unit over: one unit in
        {"1988", mm_x(3945), mm_y(46), 3936, 46},     // the last x label of a year axis
        {"0.0", mm_x(4083), mm_y(1000), 3976, 1000},  // right of the right edge
        {"AB", mm_x(100), mm_y(3051), 100, 3051},     // top row of the cells is row 3116: stays
        {"AB", mm_x(100), mm_y(3052), 100, 3051},
        {"AB", mm_x(100), 300.0f, 100, 3051},     // above the screen
        {"-0.000125", -2.4f, mm_y(500), 0, 500},  // left of the screen
        {"AB", mm_x(100), -3.0f, 100, 0},         // below it
        {"AB", 400.0f, 300.0f, 4016, 3051},       // beyond the corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.want_x);
        restart();
        mlabel(c.x, c.y, c.text);
        Expect e;
        e.text_at(c.want_x, c.want_y, c.text);
        expect_ops(e.v, ops());
        const labplace l = mfit(c.x, c.y, c.text);
        EXPECT_EQ(static_cast<float>(c.want_x), l.x0);
        EXPECT_EQ(static_cast<float>(c.want_x + cell_w * static_cast<int32_t>(strlen(c.text))), l.x1);
    }

    // Under the stream's fast rule the low address bits of a move are left
    // out while HiX stays: the terminal would keep those of the tick end at
    // 4083 (bits 3) and start "0.0" at 3979, its last cell past the edge.
    // A label at the edge gets its low bits.
    devopt.fast = 4;
    restart();
    mmove(349.5f, 1000 / dev_ysca);
    mcont(349.5f, 1000 / dev_ysca);
    mlabel(349.5f, 1000 / dev_ysca, "0.0");
    const auto got = ops();
    ASSERT_EQ(5u, got.size()) << tek_listing(got);
    EXPECT_EQ(4083, got[1].x);
    EXPECT_EQ(tek_line({tekkind::text, 3976, got[1].y, "0.0"}), tek_line(got[3]));

    // Labels that fit, wherever they are, give the bytes of mclabel.
    const auto bytes = [this] {
        fflush(dev_stream());
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    };
    for (const float x : {0.0f, 33.2f, 200.0f, 336.8f})
        for (const float y : {0.0f, 4.0f, 139.45f, 265.2f}) {
            restart();
            mmove(344.5f, 11.7f);
            mlabel(x, y, "1988");
            const std::string fitted = bytes();
            restart();
            mmove(344.5f, 11.7f);
            mclabel(x, y, "1988", false);
            EXPECT_EQ(bytes(), fitted) << x << " " << y;
        }
}

// Days 1..9 January 1988 on a 71.5 mm axis (the window 33.2..104.7 mm): a
// day is 71.5 / 8.99 = 7.953 mm. "1988" centred on 1 January starts at
// 33.2 - 2 x 3.4 = 26.4 mm, 308 units, and its cells end at 468; the day
// label "2" would start at 33.2 + 7.953 - 1.7 = 39.45 mm, 460 units: eight
// units over the year. The day, the finer level, loses its label; the
// other days keep theirs.
TEST_F(Axes, OverprintingTimeLabelsGiveWayToTheCoarser)
{
    plotrec* p = plot_glob;
    p->PXA = 33.2f;
    p->PXZ = 104.7f;
    p->PYZ = 256.35f;
    p->taxis = 1;
    setdata(6574, 6582.99f, 0, 10);
    restart();
    xaxis();
    std::vector<tekop> texts;
    for (const tekop& op : ops())
        if (op.kind == tekkind::text)
            texts.push_back(op);

    // 4.0 mm up: 11.7 - 2 x 1 - 5.7.
    const int32_t row = Expect::dy(4.0f);
    std::vector<tekop> want = {{tekkind::text, Expect::dx(26.4f), row, "1988"}};
    ASSERT_EQ(308, want[0].x);
    ASSERT_EQ(460, Expect::dx(33.2f + 71.5f / 8.99f - 1.7f));
    for (int32_t day = 3; day <= 9; day++)
        want.push_back({tekkind::text, Expect::dx(33.2f + static_cast<float>(day - 1) * 71.5f / 8.99f - 1.7f), row,
                        std::to_string(day)});
    ASSERT_EQ(want.size(), texts.size()) << tek_listing(texts);
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(want[i].text, texts[i].text);
        EXPECT_NEAR(want[i].x, texts[i].x, 1) << want[i].text;
        EXPECT_EQ(row, texts[i].y);
    }
    for (size_t i = 1; i < texts.size(); i++)
        EXPECT_LE(texts[i - 1].x + cell_w * static_cast<int32_t>(texts[i - 1].text.size()), texts[i].x)
            << texts[i - 1].text << " and " << texts[i].text;
}

}  // namespace
