// Tick labels at the edges of whole plots: on the tek4014 the terminal's
// characters take cells of 40 units across (3.4 mm x 4095 / 350.5 = 39.72,
// rounded up), and a text that runs past column 4095 goes on at the left
// margin one line down. Labels that fit stay where the centring puts them.
#include <algorithm>
#include <numeric>

#include "civil.h"
#include "fixture.h"

namespace {

using labels = plot_test;

constexpr int32_t cell_w = 40;

int32_t end_of(const tekop& t) { return t.x + cell_w * static_cast<int32_t>(t.text.size()); }

// Daily samples from 1 January 1987.
std::vector<double> days(size_t n)
{
    std::vector<double> v(n);
    std::iota(v.begin(), v.end(), 1.0);
    return v;
}

// A year of daily samples, 1 January 1987 to 1 January 1988, as a top and
// a bottom plot: 1 January 1988 is the right end of both x axes, 344.5 mm.
// "1988" centred on it would start at 344.5 - 2 x 3.4 = 337.7 mm, 3945
// units, with its cells to 4105: the terminal wrote "198" and put the "8"
// at the left margin. It now ends on the last column, at 4096 - 4 x 40 =
// 3936. The labels sit 2 + 5.7 mm below each window: at 147.15 - 7.7 =
// 139.45 mm in the top half and 11.7 - 7.7 = 4.0 mm in the bottom one.
TEST_F(labels, LastYearLabelOfATopAndABottomPlotStaysOnTheScreen)
{
    bottle("year", days(366), T_INT, JAN1_1987, 86400);
    const picture p = plot({"f", "year", "top", "from", "870101", ",", "f", "year", "bot"});
    ASSERT_EQ(p.status, 0) << p.out;
    ASSERT_EQ(3945, dev_x(PXZ - 2 * 3.4));

    std::vector<tekop> years;
    for (const tekop& t : p.texts()) {
        if (t.text == "1988")
            years.push_back(t);
        EXPECT_LE(end_of(t), 4096) << tek_line(t);
        EXPECT_GT(t.x, 0) << tek_line(t);  // nothing wrapped to the margin
    }
    ASSERT_EQ(2u, years.size()) << tek_listing(p.texts());
    EXPECT_EQ(3936, years[0].x);
    EXPECT_NEAR(dev_y(139.45), years[0].y, 1);
    EXPECT_EQ(3936, years[1].x);
    EXPECT_NEAR(dev_y(4.0), years[1].y, 1);
}

// One day more, and every x label fits: the year, the eleven months between
// and the next year on 1 January, each centred on its day of the 366 between
// the axis ends. "1988", a day before the end at 33.2 + 311.3 x 365 / 366 =
// 343.65 mm, starts at 336.85 mm, 3935 units: its cells end on column 4094,
// one short of the last, and it stays.
TEST_F(labels, LabelsThatFitStayWhereTheCentringPutsThem)
{
    bottle("year", days(367), T_INT, JAN1_1987, 86400);
    const picture p = plot({"f", "year"});
    ASSERT_EQ(p.status, 0) << p.out;

    const char* const names[] = {"Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const double first = static_cast<double>(days_from_civil(1987, 1, 1));
    std::vector<std::pair<std::string, double>> want = {{"1987", first}};
    for (unsigned m = 2; m <= 12; m++)
        want.emplace_back(names[m - 2], static_cast<double>(days_from_civil(1987, m, 1)));
    want.emplace_back("1988", static_cast<double>(days_from_civil(1988, 1, 1)));

    std::vector<tekop> got;
    for (const tekop& t : p.texts())
        if (t.y == dev_y(4.0))
            got.push_back(t);
    ASSERT_EQ(want.size(), got.size()) << tek_listing(got);
    // Coarser levels are lettered first: years, quarters, months.
    std::sort(got.begin(), got.end(), [](const tekop& a, const tekop& b) { return a.x < b.x; });
    for (size_t i = 0; i < want.size(); i++) {
        const double mm = to_mm(want[i].second, first, first + 366, PXA, PXZ) - 0.5 * 3.4 * 4.0 +
                          (want[i].first.size() == 3 ? 0.5 * 3.4 : 0);
        EXPECT_EQ(want[i].first, got[i].text);
        EXPECT_NEAR(dev_x(mm), got[i].x, 1) << want[i].first;
    }
    EXPECT_EQ(3935, got.back().x);
    EXPECT_EQ(4094, end_of(got.back()) - 1);
}

}  // namespace
