#include <cmath>

#include "drawfix.h"
#include "kkthin.h"

namespace {

// P = [33.2, 344.5] x [11.7, 259.2] mm showing D = [0, 100] x [0, 10].
struct DataDraw : DrawFixture {
    void SetUp() override
    {
        DrawFixture::SetUp();
        setplot(33.2f, 344.5f, 11.7f, 259.2f);
        setdata(0, 100, 0, 10);
        plot_glob->type = 1;
    }
    // The millimetre image of a data point, worked out by hand: 3.113 mm per
    // x unit, 24.75 mm per y unit.
    static double mx(double x) { return 33.2 + x * 3.113; }
    static double my(double y) { return 11.7 + y * 24.75; }
    static op m(double x, double y) { return {'m', mx(x), my(y)}; }
    static op d(double x, double y) { return {'d', mx(x), my(y)}; }
};

TEST_F(DataDraw, MapsDataToMillimetres)
{
    double x = 50, y = 5;
    dtom(&x, &y);
    EXPECT_NEAR(188.85, x, 1e-4);
    EXPECT_NEAR(135.45, y, 1e-4);
    EXPECT_NEAR(33.2, dtomx(0, 0), 1e-4);
    EXPECT_NEAR(259.2, dtomy(0, 10), 1e-4);
}

TEST_F(DataDraw, ConnectedLinesAreCutAtTheBox)
{
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        std::vector<op> want;
    } cases[] = {
        {"leaves and re-enters through the top",
         {{10, 5}, {20, 5}, {30, 15}, {40, 5}},
         {m(10, 5), d(10, 5), d(20, 5), d(25, 10), m(35, 10), d(35, 10), d(40, 5)}},
        {"both ends above", {{10, 12}, {20, 14}}, {}},
        {"a chord through both sides", {{-10, 5}, {110, 5}}, {m(0, 5), d(0, 5), d(100, 5)}},
        {"a missing point breaks the line", {{10, 5}, {20, 999999}, {30, 5}}, {m(10, 5), d(10, 5), m(30, 5), d(30, 5)}},
        {"a vertical segment leaving at the bottom", {{50, 5}, {50, -5}}, {m(50, 5), d(50, 5), d(50, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newdplot();
        for (const auto& [x, y] : c.points)
            dcont(x, y);
        expect_ops(c.want, drawn());
    }
}

TEST_F(DataDraw, DotsAndUncutLines)
{
    newdplot();
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{10, 5}, {20, 50}, {30, 5}})
        dpoint(x, y);
    expect_ops({m(10, 5), d(10, 5), m(30, 5), d(30, 5)}, drawn());

    newdplot();
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{10, 5}, {20, 6}, {30, 50}, {40, 5}, {50, 6}})
        dcontn(x, y);
    expect_ops({m(10, 5), d(10, 5), d(20, 6), m(40, 5), d(40, 5), d(50, 6)}, drawn());
}

TEST_F(DataDraw, WrapFoldsYIntoTheBox)
{
    struct Case {
        double y, drawn_at;
    } cases[] = {{23, 3}, {-2, 8}, {-10, 10}, {7, 7}};
    for (const auto& c : cases) {
        newdplot();
        dwrap(50, c.y);
        expect_ops({m(50, c.drawn_at), d(50, c.drawn_at)}, drawn());
    }
}

TEST_F(DataDraw, ResolutionThinsCloseAndCollinearPoints)
{
    plot_glob->resol = 1;
    newdplot();
    drcont(10, 2);
    drcont(10.1, 2.01);  // within 1 mm of the last point sent: ignored
    drcont(20, 4);
    drcont(30, 6);  // (20, 4) lies on the line from (10, 2): dropped
    dflush();
    expect_ops({m(10, 2), d(10, 2), d(30, 6)}, drawn());
}

TEST_F(DataDraw, FastConnectThinsByDeviceUnits)
{
    devopt.fast = 4;
    kk_lastok = kk_currok = 0;
    x_las = y_las = 32767;
    // 0.01 x units are 0.03 mm, well under a device unit apart.
    kkcont(10, 5);
    kkcont(10.01f, 5);
    kkcont(20, 5);
    kkcont(20, 999999);
    kkcont(30, 5);
    devopt.fast = 1;  // decode exactly
    const auto got = drawn();
    ASSERT_EQ(5u, got.size()) << show(got);
    EXPECT_EQ(tekkind::move, got[0].kind);
    EXPECT_EQ(tekkind::draw, got[2].kind);
    EXPECT_EQ(tekkind::move, got[3].kind);  // the missing sample broke the line
}

// A run over a block draws exactly what the point-by-point connect draws:
// random values with missing and out-of-box ones, and a slow curve whose
// points mostly stay within reach of the last drawn one; also beyond 2^24,
// where consecutive indices round to the same single real.
TEST_F(DataDraw, FastRunMatchesPointByPoint)
{
    constexpr int32_t n = 3000;
    std::vector<float> noisy(n), slow(n);
    uint32_t seed = 12345;
    for (int32_t k = 0; k < n; k++) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t r = seed >> 8;
        noisy[k] = r % 50 == 0 ? 999999.0f : static_cast<float>(r % 1300) / 100.0f - 1.0f;
        slow[k] = 5 + 4 * std::sin(k / 300.0f) + static_cast<float>(r % 100) / 2000.0f;
    }
    struct Case {
        const std::vector<float>* y;
        int64_t x0;
    } cases[] = {{&noisy, 0}, {&slow, 0}, {&slow, 16776000}};
    for (const auto& c : cases) {
        setdata(static_cast<float>(c.x0), static_cast<float>(c.x0 + n - 1), 0, 10);
        for (int32_t f : {0, 1, 4, 9, 40}) {
            devopt.fast = f;
            kk_lastok = kk_currok = 0;
            x_las = y_las = 32767;
            for (int32_t k = 0; k < n; k++)
                kkcont(static_cast<float>(c.x0 + k), (*c.y)[k]);
            devopt.fast = 1;
            const std::string one = show(drawn());
            devopt.fast = f;
            kk_lastok = kk_currok = 0;
            x_las = y_las = 32767;
            kkrun(c.x0, c.y->data(), 1000);
            kkrun(c.x0 + 1000, c.y->data() + 1000, 2000);
            devopt.fast = 1;
            EXPECT_EQ(one, show(drawn())) << "fast " << f << " from " << c.x0;
        }
    }
}

// The thinning in two steps, addresses worked out ahead and then thinned on
// their group summaries, draws what the run draws and leaves the same
// state: missing and out-of-box points, x moving by many device units a
// sample or by none over thousands, x reaching the missing value, indices
// beyond 2^24, a last group cut short, and runs split anywhere.
TEST_F(DataDraw, ThinningOnWorkedOutAddressesMatchesTheRun)
{
    constexpr int32_t n = 3001;
    std::vector<float> noisy(n), slow(n), flat(n, 5);
    uint32_t seed = 777;
    for (int32_t k = 0; k < n; k++) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t r = seed >> 8;
        noisy[k] = r % 40 == 0 ? 999999.0f : static_cast<float>(r % 1300) / 100.0f - 1.0f;
        slow[k] = 5 + 4 * std::sin(k / 300.0f) + static_cast<float>(r % 100) / 2000.0f;
    }
    struct Case {
        const char* what;
        const std::vector<float>* y;
        int64_t x0;
        float dxa, dxz, usym;
    } cases[] = {
        {"noisy, a unit or more per sample", &noisy, 0, 0, n - 1, 999999},
        {"slow, a unit or more per sample", &slow, 0, 0, n - 1, 999999},
        {"slow, thousands of samples a unit", &slow, 0, 0, 3e7f, 999999},
        {"level, thousands of samples a unit", &flat, 0, 0, 3e7f, 999999},
        {"x reaches the missing value", &slow, 1000, 0, 3e7f, 2500},
        {"the box ends inside the run", &noisy, 0, 500, 2400, 999999},
        {"beyond 2^24", &slow, 16776000, 16776000, 16776000 + n - 1, 999999},
    };
    struct drawing {
        int32_t k, ix, iy;
        bool joined;
        bool operator==(const drawing&) const = default;
    };
    for (const auto& c : cases) {
        setdata(c.dxa, c.dxz, 0, 10);
        plot_glob->usym = c.usym;
        for (int32_t f : {0, 1, 4, 9, 40}) {
            SCOPED_TRACE(std::string(c.what) + ", fast " + std::to_string(f));
            devopt.fast = f;
            const kkmap m = kk_map();
            ASSERT_TRUE(kk_addressable(m));
            for (const kkstate from : {kkstate{0, 0, 32767, 32767}, kkstate{1, 1, 1500, 1200}}) {
                std::vector<drawing> want, got;
                kkstate s = from;
                kkthin(m, s, c.x0, c.y->data(), n, [&](int32_t k, int32_t ix, int32_t iy, bool j) {
                    want.push_back({k, ix, iy, j});
                });
                // In runs of 1000 and 2001 points, as blocks of the fast path.
                kkstate t = from;
                std::vector<int32_t> ix(n), iy(n);
                std::vector<kkgroup> g(n / kk_group + 1);
                for (const auto& part : {std::pair{0, 1000}, std::pair{1000, n}}) {
                    const int32_t a = part.first, e = part.second;
                    int32_t side = 0;
                    kk_address(m, c.x0 + a, c.y->data() + a, e - a, g.data(), ix.data(), iy.data(), side);
                    kkthin_addressed(m, t, g.data(), ix.data(), iy.data(), e - a,
                                     [&](int32_t k, int32_t x, int32_t y, bool j) {
                                         got.push_back({a + k, x, y, j});
                                     });
                }
                EXPECT_FALSE(want.empty());
                EXPECT_TRUE(got == want) << got.size() << " drawn of " << want.size();
                EXPECT_EQ(t.last, s.last);
                EXPECT_EQ(t.curr, s.curr);
                EXPECT_EQ(t.xl, s.xl);
                EXPECT_EQ(t.yl, s.yl);
            }
        }
    }
}

// Opening a plot gives equal limits a width, also where adding 1 is lost
// in single precision.
TEST_F(DataDraw, OpeningSeparatesEqualLimits)
{
    setdata(123456789.0f, 123456789.0f, 5, 5);  // 123456792 in single precision
    dopenpl();
    EXPECT_GT(plot_glob->DXZ, plot_glob->DXA);
    EXPECT_EQ(6.0f, plot_glob->DYZ);
    setdata(0, 100, 10, 0);  // crossed: the upper edge moves above the lower
    dopenpl();
    EXPECT_EQ(100.0f, plot_glob->DXZ);
    EXPECT_EQ(11.0f, plot_glob->DYZ);
}

TEST_F(DataDraw, SpacesAndWindows)
{
    gmove(3, 10, 10);
    gcont(3, 20, 20);
    EXPECT_TRUE(drawn().empty());

    plot_glob->window = 1;
    mmove(10, 10);
    const auto got = drawn();
    plot_glob->window = 0;
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ((devx(10) + 5000) & 4095, got[0].x);

    plotbox(2, 0, 0, 1, 1);
    // In plot space the box starts with a dark move (in data space, a dot).
    expect_ops({{'m', 33.2, 11.7}, {'d', 344.5, 11.7}, {'d', 344.5, 259.2}, {'d', 33.2, 259.2}, {'d', 33.2, 11.7}},
               drawn());
}

}  // namespace
