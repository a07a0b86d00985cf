// The plot run end to end: bars, the automatic label, noplot, the fixed
// frame lettering, z as symbol size and as error bars, relabelled axes, two
// plots in one picture, the cache limit of standard input, the calibration
// picture and inputs that must plot without failing.
#include <algorithm>

#include "fixture.h"

namespace {

using run = plot_test;

// The bounding box of the vectors that end within r units of c.
struct box {
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
};
box around(const std::vector<xy>& d, xy c, int32_t r)
{
    box b;
    for (const auto& p : d) {
        if (std::abs(p.x - c.x) > r || std::abs(p.y - c.y) > r)
            continue;
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

std::vector<tekop> without_text(const std::vector<tekop>& ops, const std::string& s)
{
    std::vector<tekop> r;
    for (const auto& op : ops)
        if (op.kind != tekkind::text || op.text != s)
            r.push_back(op);
    return r;
}

const tekop* find_text(const picture& p, const std::string& s)
{
    for (const auto& op : p.ops)
        if (op.kind == tekkind::text && op.text == s)
            return &op;
    return nullptr;
}

}  // namespace

TEST_F(run, BarsStandOnTheBottomOfASpaceWithoutZero)
{
    const picture p = plot({"f", "-", "bar", "dump", "noframe", "fast", "1"}, "1 2 3 4 5");
    EXPECT_EQ(p.status, 0);
    const auto d = p.dspaces();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0][0], -1);
    EXPECT_EQ(d[0][1], 4);
    EXPECT_NEAR(d[0][2], 0.6, 1e-6);
    EXPECT_NEAR(d[0][3], 5.4, 1e-6);
    // Five bars, each a dot and four sides; their feet are at 0.6, the bottom.
    const auto draws = p.draws();
    ASSERT_EQ(draws.size(), 25u);
    const int32_t base = dev_y(PYA);
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [&](xy q) { return q.y == base; }), 15);
    for (const auto& q : draws)
        EXPECT_GE(q.y, base);
    // The first bar spans x -1..0 up to 1.
    const double top = to_mm(1, 0.6, 5.4, PYA, PYZ_TITLE);
    EXPECT_PRED2(near, draws[0], (xy{dev_x(PXA), base}));
    EXPECT_PRED2(near, draws[2], (xy{dev_x(to_mm(0, -1, 4, PXA, PXZ)), dev_y(top)}));
}

TEST_F(run, LabelReplacesTheTitle)
{
    const picture p = plot({"f", "-", "label", "title", "Run", "noframe", "fast", "1"}, "1 2 3 4 5");
    EXPECT_EQ(p.status, 0);
    // The label is the title, half a character above the window...
    const tekop* label = find_text(p, "0 4 0.6 5.4");
    ASSERT_NE(label, nullptr) << tek_listing(p.ops);
    EXPECT_PRED2(near, (xy{label->x, label->y}), (xy{dev_x(PXA), dev_y(PYZ_TITLE + 5.7 / 2)}));
    // ...and the given title is queued inside its top left corner (of the
    // window as it was laid out before: without a title).
    const tekop* run_ = find_text(p, "Run");
    ASSERT_NE(run_, nullptr);
    EXPECT_PRED2(near, (xy{run_->x, run_->y}), (xy{dev_x(PXA + 2), dev_y(PYZ - 1.5 * 5.7)}));
}

TEST_F(run, NoplotEndsAfterTheFrameAndTitle)
{
    const std::vector<std::string> args{"f", "-", "title", "T", "mstring", "100", "100", "QQQ"};
    const picture full = plot(args, "1 2 3 4 5");
    auto no = args;
    no.push_back("noplot");
    const picture part = plot(no, "1 2 3 4 5");
    EXPECT_EQ(part.status, 0);
    EXPECT_TRUE(part.has_text("T"));
    EXPECT_FALSE(part.has_text("QQQ"));
    EXPECT_TRUE(full.has_text("QQQ"));
    // The same picture up to the data; only the closing moves follow.
    std::vector<tekop> head = part.ops;
    while (!head.empty() && tek_line(head.back()) == "move 0 0")
        head.pop_back();
    ASSERT_EQ(part.ops.size(), head.size() + 2);
    ASSERT_GT(full.ops.size(), head.size());
    const std::vector<tekop> full_head(full.ops.begin(), full.ops.begin() + static_cast<long>(head.size()));
    EXPECT_TRUE(tek_listing(head) == tek_listing(full_head));
    EXPECT_EQ(full.draws().size(), part.draws().size() + 5);
}

TEST_F(run, FrameLetteringKeepsItsSize)
{
    // With terminal characters only the layout shows the size: the frame and
    // its labels are where they are without charsiz.
    const picture plain = plot({"f", "-", "symbol", "x"}, "1 2 3 4 5");
    const picture big = plot({"f", "-", "symbol", "x", "charsiz", "8"}, "1 2 3 4 5");
    EXPECT_EQ(big.status, 0);
    EXPECT_EQ(tek_listing(without_text(big.ops, "x")), tek_listing(without_text(plain.ops, "x")));
    EXPECT_EQ(std::count_if(big.ops.begin(), big.ops.end(),
                            [](const tekop& op) { return op.kind == tekkind::text && op.text == "x"; }),
              5);

    // Stroked, the symbol is drawn 8 mm wide while the layout stays.
    const xy at{dev_x(to_mm(0, 0, 1, PXA, PXZ)), dev_y(to_mm(1, 1, 2, PYA, PYZ_TITLE))};
    const picture small_s = plot({"f", "-", "softlet", "symbol", "x", "noframe"}, "1");
    const picture big_s = plot({"f", "-", "softlet", "symbol", "x", "noframe", "charsiz", "8"}, "1");
    ASSERT_FALSE(big_s.draws().empty());
    EXPECT_PRED2(near, big_s.draws().front(), at);
    const box a = around(small_s.draws(), at, 300), b = around(big_s.draws(), at, 300);
    ASSERT_GT(a.width(), 0);
    EXPECT_NEAR(static_cast<double>(b.width()) / a.width(), 8 / 3.4, 0.1);
}

TEST_F(run, ZSymbolSizes)
{
    // Two o's, the second twice the size of the first.
    text_file("pts", "2 5 2  8 5 4");
    const std::vector<std::string> zplot{"f",   "pts", "xyz", "zsymsiz", "symbol", "o",  "noframe", "dxa", "0",
                                         "dxz", "10",  "dya", "0",       "dyz",    "10", "fast",    "1",   ","};
    // The sizes do not outlive the plot: a string stroked in the next cycle
    // is the same as without the plot before it.
    const std::vector<std::string> next{"ssoftlet", "mstring", "100", "100", "o", "fast", "1"};
    auto args = zplot;
    args.insert(args.end(), next.begin(), next.end());
    const picture p = plot(args);
    EXPECT_EQ(p.status, 0);
    const int32_t y = dev_y(to_mm(5, 0, 10, PYA, PYZ));
    const xy p1{dev_x(to_mm(2, 0, 10, PXA, PXZ)), y}, p2{dev_x(to_mm(8, 0, 10, PXA, PXZ)), y};
    const box a = around(p.draws(), p1, 200), b = around(p.draws(), p2, 200);
    ASSERT_GT(a.width(), 10);
    EXPECT_NEAR(static_cast<double>(b.width()) / a.width(), 2, 0.1);
    EXPECT_NEAR(static_cast<double>(b.height()) / a.height(), 2, 0.1);
    EXPECT_LE(b.height(), dev_y(4) + 1);

    const picture ref = plot(next);
    const xy at{dev_x(100), dev_y(100)};
    const box s = around(p.draws(), at, 150), r = around(ref.draws(), at, 150);
    ASSERT_GT(r.width(), 10);
    EXPECT_EQ(s.x0, r.x0);
    EXPECT_EQ(s.x1, r.x1);
    EXPECT_EQ(s.y0, r.y0);
    EXPECT_EQ(s.y1, r.y1);
}

TEST_F(run, ZWordsAsSymbols)
{
    // Each point carries the word read as its z.
    const picture p = plot({"f", "-", "xyz", "zstring", "noframe", "fast", "1", "dxa", "0", "dxz", "10", "dya", "0",
                            "dyz", "10"},
                           "2 3 alpha  6 7 beta");
    EXPECT_EQ(p.status, 0);
    const tekop* a = find_text(p, "alpha");
    const tekop* b = find_text(p, "beta");
    ASSERT_NE(a, nullptr) << tek_listing(p.ops);
    ASSERT_NE(b, nullptr);
    auto at = [](double x, double y) {
        return xy{dev_x(to_mm(x, 0, 10, PXA, PXZ)), dev_y(to_mm(y, 0, 10, PYA, PYZ_TITLE))};
    };
    EXPECT_PRED2(near, (xy{a->x, a->y}), at(2, 3));
    EXPECT_PRED2(near, (xy{b->x, b->y}), at(6, 7));
}

TEST_F(run, ErrorBarsAfterThePoints)
{
    const picture p = plot({"f", "-", "xyz", "zebar", "noframe", "fast", "1", "dxa", "0", "dxz", "10", "dya", "0",
                            "dyz", "10"},
                           "5 5 1");
    EXPECT_EQ(p.status, 0);
    const auto d = p.draws();
    ASSERT_EQ(d.size(), 7u) << tek_listing(p.ops);
    const double xc = to_mm(5, 0, 10, PXA, PXZ);
    auto at = [](double x, double y) { return xy{dev_x(x), dev_y(to_mm(y, 0, 10, PYA, PYZ_TITLE))}; };
    // The point, then the bar: caps 4 mm wide at 5 +- 1.
    EXPECT_PRED2(near, d[0], at(xc, 5));
    const xy want[] = {at(xc - 2, 6), at(xc + 2, 6), at(xc, 6), at(xc, 4), at(xc - 2, 4), at(xc + 2, 4)};
    for (size_t i = 0; i < 6; i++)
        EXPECT_PRED2(near, d[i + 1], want[i]) << i;
}

TEST_F(run, ShorzRelabelsWithoutMovingTheData)
{
    const picture plain = plot({"f", "-", "fast", "1"}, "1 2 3 4 5");
    const picture scaled = plot({"f", "-", "fast", "1", "shorz", "10"}, "1 2 3 4 5");
    EXPECT_EQ(scaled.status, 0);
    // The x axis runs 0..40 instead of 0..4 (the label 40 at the right
    // edge runs off the screen and wraps).
    for (const char* l : {"0", "10", "20", "35"})
        EXPECT_TRUE(scaled.has_text(l)) << l;
    EXPECT_FALSE(plain.has_text("35"));
    EXPECT_TRUE(plain.has_text("3.5"));
    // The data are the last five vectors of both.
    const auto a = plain.draws(), b = scaled.draws();
    ASSERT_GE(a.size(), 5u);
    ASSERT_GE(b.size(), 5u);
    for (size_t i = 1; i <= 5; i++) {
        EXPECT_EQ(a[a.size() - i].x, b[b.size() - i].x);
        EXPECT_EQ(a[a.size() - i].y, b[b.size() - i].y);
    }
    EXPECT_EQ(b.back().x, dev_x(PXZ));
}

TEST_F(run, TwoFilesIntoOnePicture)
{
    // The device is opened once: the file holds both plots.
    text_file("a", "1 2 3");
    text_file("b", "3 2 1");
    const picture p = plot({"f", "a", "noframe", "fast", "1", ",", "f", "b", "noframe", "fast", "1"});
    EXPECT_EQ(p.status, 0);
    const auto d = p.draws();
    ASSERT_EQ(d.size(), 6u);
    // Both plots scale to 0..2 by 0.8..3.2, the first without a title.
    const int32_t lo = dev_y(to_mm(1, 0.8, 3.2, PYA, PYZ)), hi = dev_y(to_mm(3, 0.8, 3.2, PYA, PYZ_TITLE));
    EXPECT_PRED2(near, d[0], (xy{dev_x(PXA), lo}));
    EXPECT_PRED2(near, d[3], (xy{dev_x(PXA), hi}));
    EXPECT_EQ(std::count_if(p.ops.begin(), p.ops.end(), [](const tekop& op) { return op.kind == tekkind::erase; }), 0);
}

TEST_F(run, StandardInputPastTheCache)
{
    auto values = [](int n) {
        std::string s;
        for (int i = 0; i < n; i++)
            s += std::to_string(i % 17) + "\n";
        return s;
    };
    const picture ok = plot({"f", "-", "noframe"}, values(5000));
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.draws().size(), 5000u);
    // Past the cache the values are kept in a temporary file.
    const picture over = plot({"f", "-", "noframe"}, values(20000));
    EXPECT_EQ(over.status, 0) << over.out;
    EXPECT_EQ(over.draws().size(), 20000u);
    // Without a scan the drawing pass is the only one.
    const picture noauto = plot({"f", "-", "noframe", "noauto"}, values(6000));
    EXPECT_EQ(noauto.status, 0) << noauto.out;
    const picture fixed = plot({"f", "-", "noframe", "dxa", "0", "dxz", "6000", "dya", "0", "dyz", "20"}, values(6000));
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    EXPECT_EQ(fixed.draws().size(), 6000u);
}

TEST_F(run, CalibrationPicture)
{
    // A plot without a title (the last plot of a command line has one), and
    // data points at the window's corners: the data are millimetres now.
    const picture p = plot({"f", "-", "xy", "calib", "noframe", "fast", "1", ","}, "33.2 11.7  344.5 259.2");
    EXPECT_EQ(p.status, 0);
    struct {
        const char* text;
        double y;  // mm
    } lines[] = {
        {"                xa       xz       yz       yz", PYZ - 5.7},
        {"plotbox:      33.2    344.5     11.7    259.2", PYZ - 2 * 5.7},
        {"margin:       33.2        6     11.7     11.7", PYZ - 3 * 5.7},
        {"screen:          0    350.5        0    270.9", PYZ - 4 * 5.7},
    };
    for (const auto& l : lines) {
        const tekop* t = find_text(p, l.text);
        ASSERT_NE(t, nullptr) << l.text << "\n" << tek_listing(p.ops);
        EXPECT_PRED2(near, (xy{t->x, t->y}), (xy{dev_x(PXA + 10), dev_y(l.y)}));
    }
    EXPECT_TRUE(p.has_text("O"));
    EXPECT_TRUE(p.has_text("X"));
    // The frame (drawn although noframe) is labelled in millimetres.
    EXPECT_TRUE(p.has_text("300"));
    EXPECT_TRUE(p.has_text("250"));
    // Diagonals of the window and the screen's outline are among the vectors.
    const auto d = p.draws();
    auto drawn = [&](xy q) { return std::any_of(d.begin(), d.end(), [&](xy e) { return near(e, q); }); };
    EXPECT_TRUE(drawn({dev_x(PXZ), dev_y(PYZ)}));
    EXPECT_TRUE(drawn({dev_x(350.5), dev_y(270.9)}));
    // The data are the last thing drawn: a dot at the lower left corner and
    // a line to the upper right one.
    ASSERT_GE(d.size(), 2u);
    EXPECT_PRED2(near, d[d.size() - 2], (xy{dev_x(PXA), dev_y(PYA)}));
    EXPECT_PRED2(near, d.back(), (xy{dev_x(PXZ), dev_y(PYZ)}));
}

TEST_F(run, BadInputPlotsWithoutFailing)
{
    text_file("empty", "");
    text_file("words", "abc def");
    bottle("b", {1, 2, 3});
    const std::vector<std::string> cases[] = {
        {"f", "empty"},
        {"f", "-"},
        {"f", "words", "xyz", "zebar", "zsymsiz"},
        {"f", "-", "numpts", "2000000000"},
        {"f", "-", "numpts", "0"},
        {"f", "-", "numpts", "-5"},
        {"f", "-", "xyz", "zstring", "symbol", "s"},
        {"f", "-", "xyz", "zsymsiz", "symbol", "o"},
        {"f", "-", "median", "-3e38", "3e38", "vert", "1"},
        {"f", "-", "vert", "1e38", "horz", "1e38"},
        {"f", "b", "slow", "numpts", "3000"},
        {"f", "b", "fast", "-5"},
        {"f", "-", "wrap"},
        {"f", "-", "bar", "symbol", "+"},
    };
    for (const auto& args : cases) {
        std::string what;
        for (const auto& a : args)
            what += a + " ";
        SCOPED_TRACE(what);
        const picture p = plot(args, "1 nan 3e38 inf -3e38 2 999999 -inf 5");
        EXPECT_EQ(p.status, 0) << p.out;
    }
}

// A RES line holds its last point back until the line ends; it must be
// drawn as the end of the line, before the queued drawings, the next plot
// and the closing move to (0, 0), never as a vector from the screen's corner.
TEST_F(run, ResolutionLineEndsAtItsLastPoint)
{
    text_file("b", "5 4");
    const std::vector<std::string> res = {"f", "-", "resol", "1", "noframe", "fast", "1"};
    struct Case {
        const char* name;
        std::vector<std::string> more;
        double pyz;  // top of the window: a title only on the last plot
    } cases[] = {
        {"alone", {}, PYZ_TITLE},
        {"queued text", {"mstring", "100", "100", "QQQ"}, PYZ_TITLE},
        {"another plot", {",", "f", "b", "noframe", "fast", "1"}, PYZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = res;
        args.insert(args.end(), c.more.begin(), c.more.end());
        const picture p = plot(args, "1 2 3 2 5");
        ASSERT_EQ(p.status, 0);
        // 1 2 3 2 5 at x 0..4 in the data space 0..4 by 0.6..5.4; (1, 2) lies
        // on the line from the first point to (2, 3) and is dropped.
        auto at = [&](double x, double y) {
            return xy{dev_x(to_mm(x, 0, 4, PXA, PXZ)), dev_y(to_mm(y, 0.6, 5.4, PYA, c.pyz))};
        };
        // A dot at the first point, then the vectors.
        const xy line[] = {at(0, 1), at(2, 3), at(3, 2), at(4, 5)};
        const auto d = p.draws();
        ASSERT_GE(d.size(), 4u) << tek_listing(p.ops);
        for (size_t i = 0; i < 4; i++)
            EXPECT_PRED2(near, d[i], line[i]) << i;
        // No vector starts at the corner, and the line is done before the
        // queued text.
        xy beam{0, tek_home_y};
        size_t draws = 0;
        for (const tekop& op : p.ops) {
            if (op.kind == tekkind::draw) {
                EXPECT_FALSE(beam.x == 0 && beam.y == 0 && (op.x != 0 || op.y != 0)) << tek_listing(p.ops);
                draws++;
            }
            if (op.kind == tekkind::text && op.text == "QQQ") {
                EXPECT_EQ(draws, 4u);
            }
            if (op.kind == tekkind::move || op.kind == tekkind::draw)
                beam = {op.x, op.y};
        }
    }
}
