// The graticule's labels: degrees with their hemisphere letter, and the
// labelled places of a side.
#include <gtest/gtest.h>

#include "graticule.h"

namespace {

TEST(Graticule, DegreesWithTheirSide)
{
    struct Case {
        double v;
        int decimals;
        bool longitude;  // degrees west; else north
        const char* want;
    };
    const Case cases[] = {
        {119.25, 2, true, "119.25W"}, {37.5, 2, false, "37.50N"},    {-33.75, 2, false, "33.75S"},
        {-151.2, 2, true, "151.20E"}, {37.605, 3, false, "37.605N"}, {0, 2, false, "0.00"},
        {-0.001, 2, false, "0.00"},   {0.004, 2, true, "0.00"},      {180, 2, true, "180.00"},
        {-180, 2, true, "180.00"},    {181.5, 2, true, "178.50E"},   {-190, 2, true, "170.00W"},
        {90, 2, false, "90.00N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(degrees(c.v, c.decimals, c.longitude ? 'W' : 'N', c.longitude ? 'E' : 'S', c.longitude), c.want)
            << c.v;
}

TEST(Graticule, AtLeastThreeOnEverySide)
{
    struct Case {
        double lo, hi;
        double step;
        std::vector<double> at;
    };
    const Case cases[] = {
        {118.80, 119.05, 0.1, {118.8, 118.9, 119.0}},  // 0.25 and 0.2 give one and two
        {37.55, 37.75, 0.05, {37.55, 37.6, 37.65, 37.7, 37.75}},
        {36, 37, 0.5, {36, 36.5, 37}},
        {120.75, 122, 0.5, {121, 121.5, 122}},
        {118.75, 119.25, 0.25, {118.75, 119, 119.25}},
        {-151.3, -151.0, 0.1, {-151.3, -151.2, -151.1, -151.0}},
        {0, 90, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {37.6, 37.61, 0.005, {37.6, 37.605, 37.61}},
        // Narrower than three of the finest step: what that step has.
        {37.6, 37.6015, 0.001, {37.6, 37.601}},
        // No width, bounds the wrong way round, no map's width: none.
        {37.6, 37.6, 0.001, {}},
        {37.8, 37.5, 0.001, {}},
        {-1e30, 1e30, 0.001, {}},
    };
    for (const Case& c : cases) {
        const graticule_marks m = marks_between(c.lo, c.hi);
        EXPECT_EQ(m.at.size(), c.at.size()) << c.lo << " " << c.hi;
        if (m.at.size() != c.at.size())
            continue;
        if (c.at.empty())
            continue;
        EXPECT_DOUBLE_EQ(m.step, c.step) << c.lo;
        EXPECT_EQ(m.decimals, c.step >= 0.01 ? 2 : 3) << c.lo;
        for (size_t k = 0; k < c.at.size(); k++)
            EXPECT_NEAR(m.at[k], c.at[k], 1e-9) << c.lo << " " << k;
        // A place on an edge is the bound itself.
        EXPECT_EQ(m.at.front() == c.lo, c.at.front() == c.lo) << c.lo;
        EXPECT_EQ(m.at.back() == c.hi, c.at.back() == c.hi) << c.lo;
    }
}

}  // namespace
