// The nine axis transformations: each axis linear, log10 or ln of the value,
// values of 0 or below taken as 1, the data space filling the window.
#include <gtest/gtest.h>

#include <cmath>

#include "mwcore.h"
#include "mwfix.h"

namespace {

TEST(AxisTransforms, EveryCombination)
{
    mw_record();
    setplot(10, 310, 20, 220);
    setdata(2, 50, 3, 70);
    // Each axis kind as a function, written out independently.
    auto lin = [](double v) { return v; };
    auto lg = [](double v) { return std::log10(v > 0 ? v : 1.0); };
    auto ln = [](double v) { return std::log(v > 0 ? v : 1.0); };
    double (*kinds[3])(double) = {+lin, +lg, +ln};
    const struct Point {
        float x, y;
    } points[] = {{2, 3}, {50, 70}, {7.5f, 12.25f}, {-4, 0}, {120, 300}};
    for (int32_t t = 1; t <= 9; t++) {
        plot_glob->trans = t;
        mw_init();
        const auto fx = kinds[(t - 1) / 3], fy = kinds[(t - 1) % 3];
        for (const Point& p : points) {
            float pt[2] = {p.x, p.y};
            int32_t code = 1;
            mwtran_(&code, pt);
            const double wx = 10 + (fx(p.x) - fx(2)) * 300 / (fx(50) - fx(2));
            const double wy = 20 + (fy(p.y) - fy(3)) * 200 / (fy(70) - fy(3));
            EXPECT_NEAR(wx, pt[0], 1e-3) << "trans " << t << " x " << p.x;
            EXPECT_NEAR(wy, pt[1], 1e-3) << "trans " << t << " y " << p.y;
        }
    }
}

TEST(AxisTransforms, Helpers)
{
    EXPECT_EQ(1.0, noneg(0));
    EXPECT_EQ(1.0, noneg(-5));
    EXPECT_EQ(2.5, noneg(2.5));
    EXPECT_EQ(1.0, sign(0));
    EXPECT_EQ(-1.0, sign(-0.1));
    EXPECT_EQ(3.0, limit(7, 1, 3));
    EXPECT_EQ(1.0, limit(-7, 1, 3));
}

}  // namespace
