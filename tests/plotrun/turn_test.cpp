// xchgxy: the picture turned a quarter turn on the tek4014. Its page is
// then 270.9 mm wide and 350.5 mm high; page x runs up the screen at
// 3116 / 270.9 units per mm, page y from the right edge to the left at
// 4095 / 350.5 units per mm, so that the page keeps the screen's millimetres.
#include <algorithm>

#include "fixture.h"

namespace {

using turn = plot_test;

constexpr double turned_width = 270.9, turned_height = 350.5;

// Page millimetres of a device position: on the turned screen, and on an
// upright page of the turned page's size (mill 0 270.9 0 350.5).
struct mm {
    double x, y;
};
mm from_turned(const tekop& op) { return {op.y / (3116 / turned_width), (4095 - op.x) / (4095 / turned_height)}; }
mm from_upright(const tekop& op) { return {op.x / (4095 / turned_width), op.y / (3116 / turned_height)}; }

// The positions of two pictures, each taken back to its page, agree to a
// device unit of the coarser mapping, operation by operation. (The beam's
// park at the screen's origin at the end is no page position.)
::testing::AssertionResult same_page(const picture& turned, const picture& upright)
{
    std::vector<tekop> a, b;
    for (const auto* p : {&turned, &upright}) {
        std::vector<tekop>& v = p == &turned ? a : b;
        for (const tekop& op : p->ops)
            if (op.kind == tekkind::move || op.kind == tekkind::draw)
                v.push_back(op);
        if (!v.empty() && tek_line(v.back()) == "move 0 0")
            v.pop_back();
    }
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " positions turned, " << b.size() << " upright";
    for (size_t i = 0; i < a.size(); i++) {
        const mm p = from_turned(a[i]), q = from_upright(b[i]);
        if (a[i].kind != b[i].kind || std::abs(p.x - q.x) > 0.2 || std::abs(p.y - q.y) > 0.2)
            return ::testing::AssertionFailure()
                   << "operation " << i << ": " << tek_line(a[i]) << " is page (" << p.x << ", " << p.y << "), upright "
                   << tek_line(b[i]) << " is (" << q.x << ", " << q.y << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(turn, APositionOnTheTurnedScreen)
{
    // Page (10, 20) and (110, 20): 20 mm in from the right edge, 10 and
    // 110 mm up.
    const picture p = plot({"noframe", "fast", "1", "xchgxy", "1", "mline", "10", "20", "110", "20"});
    ASSERT_EQ(p.status, 0);
    const int32_t x = static_cast<int32_t>(4095 - 20 * (4095 / turned_height));
    const xy end{x, static_cast<int32_t>(110 * (3116 / turned_width))};
    ASSERT_EQ(p.draws().size(), 1u);
    EXPECT_PRED2(near, p.draws()[0], end);
    EXPECT_TRUE(std::any_of(p.ops.begin(), p.ops.end(), [&](const tekop& op) {
        return op.kind == tekkind::move && near({op.x, op.y}, {x, static_cast<int32_t>(10 * (3116 / turned_width))});
    }));
}

TEST_F(turn, TheTurnedPictureIsTheUprightPictureOfItsPage)
{
    // The frame, the ticks, the stroked labels and title, the data of the
    // general path and of the fast bottle path: all where an upright page
    // of the same size has them.
    bottle("b", {3, 9, 1, 7, 5, 8, 2, 6});
    const std::string points = "0 0\n2 7\n5 3\n8 9\n10 1\n";
    struct Case {
        const char* what;
        std::vector<std::string> turned, upright;
    } cases[] = {
        {"x y pairs",
         {"f", "-", "xy", "softlet", "title", "Turned", "xchgxy", "1"},
         {"f", "-", "xy", "softlet", "title", "Turned", "mill", "0", "270.9", "0", "350.5"}},
        {"a bottle", {"f", "b", "softlet", "xchgxy", "1"}, {"f", "b", "softlet", "mill", "0", "270.9", "0", "350.5"}},
        {"turned twice",
         {"f", "-", "xy", "softlet", "xchgxy", "1", "xchgxy", "2"},
         {"f", "-", "xy", "softlet", "mill", "0", "270.9", "0", "350.5"}},
        {"a device chosen after the turn",
         {"f", "-", "xy", "xchgxy", "1", "subdev", "tek4014", "softlet"},
         {"f", "-", "xy", "subdev", "tek4014", "softlet", "mill", "0", "270.9", "0", "350.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every address exact.
        auto tw = c.turned, uw = c.upright;
        for (auto* w : {&tw, &uw})
            w->insert(w->end(), {"fast", "1"});
        const picture t = plot(tw, points), u = plot(uw, points);
        ASSERT_EQ(t.status, 0);
        ASSERT_GT(t.draws().size(), 20u);
        EXPECT_TRUE(same_page(t, u));
    }
}

TEST_F(turn, TurnedBackIsUpright)
{
    const std::string points = "0 0\n2 7\n5 3\n";
    const picture plain = plot({"f", "-", "xy"}, points);
    const picture back = plot({"f", "-", "xy", "xchgxy", "1", "xchgxy", "0"}, points);
    EXPECT_EQ(tek_listing(back.ops), tek_listing(plain.ops));
}
