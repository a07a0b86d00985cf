// Plot styles as the terminal receives them: the dispatch by type, bars,
// ticks, error bars and the symbol at each point.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing.h"

namespace {

using Styles = Drawing;

// A dot at the first data point, lines through the others.
void polyline(Expect& e, const std::vector<std::pair<double, double>>& pts)
{
    for (size_t i = 0; i < pts.size(); i++) {
        const float x = Expect::mx(pts[i].first), y = Expect::my(pts[i].second);
        if (i == 0)
            e.dot(x, y);
        else
            e.draw(x, y);
    }
}

void rect(Expect& e, double x0, double y0, double x1, double y1)
{
    polyline(e, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

void symbol_at(Expect& e, double x, double y, const char* s) { e.text(Expect::mx(x), Expect::my(y), s); }

TEST_F(Styles, Bars)
{
    setdata(0, 10, 0, 10);
    plot_glob->type = 3;
    struct Case {
        const char* symbol;
        std::function<void(Expect&)> expect;
    } cases[] = {
        // Each bar reaches back to the previous x; the first is one unit wide.
        {nullptr,
         [](Expect& e) {
             rect(e, 0, 0, 1, 5);
             rect(e, 1, 0, 3, 3);
         }},
        // The symbol starts a new sequence: every bar is one unit wide.
        {"+",
         [](Expect& e) {
             rect(e, 0, 0, 1, 5);
             symbol_at(e, 1, 5, "+");
             rect(e, 2, 0, 3, 3);
             symbol_at(e, 3, 3, "+");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol ? c.symbol : "no symbol");
        plot_glob->symbol = c.symbol;
        restart();
        dgeneral(1, 5);
        dgeneral(3, 3);
        Expect e;
        c.expect(e);
        expect_ops(e.v, ops());
    }
}

// One sequence of ticks: each is cut at the box against its own foot, not
// against the top of the tick before it.
TEST_F(Styles, Ticks)
{
    setdata(0, 10, 0, 10);
    plot_glob->type = 4;
    struct Case {
        const char* what;
        float barbase;
        double x, y;
        std::vector<std::pair<double, double>> drawn;  // dot, then lines
    } cases[] = {
        {"inside", 0, 5, 7, {{5, 0}, {5, 7}}},
        {"top above the box", 0, 6, 15, {{6, 0}, {6, 10}}},
        {"foot below the box", -5, 7, 4, {{7, 0}, {7, 4}}},
        {"both ends outside", -5, 8, 12, {{8, 0}, {8, 10}}},
        {"missing value: the foot only", 0, 9, 999999, {{9, 0}}},
        {"downwards", 8, 2, 1, {{2, 8}, {2, 1}}},
    };
    Expect e;
    for (const auto& c : cases) {
        plot_glob->barbase = c.barbase;
        dgeneral(c.x, c.y);
        polyline(e, c.drawn);
    }
    expect_ops(e.v, ops());
}

// 100 data units on 311.3 mm: 4 mm caps are 0.6425 units each side.
TEST_F(Styles, ErrorBars)
{
    const double w = 0.6425;
    struct Case {
        const char* what;
        double x, y, z;
        std::vector<std::pair<double, double>> drawn;
    } cases[] = {
        {"caps and bar", 50, 5, 2, {{50 - w, 7}, {50 + w, 7}, {50, 7}, {50, 3}, {50 - w, 3}, {50 + w, 3}}},
        {"centre above the box, ends inside", 50, 11, 3, {}},
        {"centre right of the box", 101, 5, 1, {}},
        {"missing centre", 999999, 5, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        debar(c.x, c.y, c.z);
        Expect e;
        polyline(e, c.drawn);
        const auto got = ops();
        expect_ops(e.v, got);
        if (c.drawn.empty())
            continue;
        // 4 mm in device units: 4 x 4095 / 350.5 = 46.7 (after the dot).
        EXPECT_NEAR(46.7, got[2].x - got[0].x, 1);
    }

    // Caps that reach out of the box are cut at its edge, the first one
    // against its own left end.
    restart();
    debar(99.8, 5, 2);
    Expect e;
    polyline(e, {{99.8 - w, 7}, {100, 7}});
    polyline(e, {{100, 7}, {99.8, 7}, {99.8, 3}, {99.8 - w, 3}, {100, 3}});
    expect_ops(e.v, ops());
}

TEST_F(Styles, SymbolsOnly)
{
    struct Case {
        int32_t type;
        const char* symbol;
    } cases[] = {
        {0, "+"},      // NOP: only the symbols
        {9, "+"},      // no style of its own: the symbol still
        {9, nullptr},  // nothing at all
        {-1, "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        plot_glob->type = c.type;
        plot_glob->symbol = c.symbol;
        restart();
        dgeneral(10, 5);
        dgeneral(200, 5);  // outside the box: no symbol
        dgeneral(30, 6);
        Expect e;
        if (c.symbol) {
            symbol_at(e, 10, 5, c.symbol);
            symbol_at(e, 30, 6, c.symbol);
        }
        expect_ops(e.v, ops());
    }
}

// The line and dot styles draw exactly what their routines draw.
TEST_F(Styles, DispatchByType)
{
    struct Case {
        int32_t type;
        void (*draw)(double, double);
    } cases[] = {{1, dcont}, {2, dpoint}, {5, drcont}, {6, dwrap}, {7, dcontn}};
    const std::vector<std::pair<double, double>> pts = {{1, 1},  {2, 12}, {3, 3},  {3.1, 3.05}, {4, 999999}, {5, 4},
                                                        {6, -3}, {7, 2},  {20, 5}, {30, 6},     {40, 7}};
    std::vector<std::string> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        plot_glob->type = c.type;
        restart();
        for (const auto& [x, y] : pts)
            dgeneral(x, y);
        newdplot();
        const auto got = ops();
        restart();
        for (const auto& [x, y] : pts)
            c.draw(x, y);
        newdplot();
        const std::string want = tek_listing(ops());
        EXPECT_EQ(want, tek_listing(got));
        EXPECT_FALSE(got.empty());
        for (size_t i = 0; i < seen.size(); i++)
            EXPECT_NE(seen[i], want) << "same as type " << cases[i].type;
        seen.push_back(want);
    }
}

TEST_F(Styles, Trace)
{
    struct Case {
        int32_t type;
        const char* line;
    } cases[] = {
        {1, "dgeneral(1.5, 2) CON\n"},
        {3, "dgeneral(1.5, 2) BAR\n"},
        {0, "dgeneral(1.5, 2) NOP\n"},
        {9, "dgeneral(1.5, 2) ???\n"},
    };
    for (const auto& c : cases) {
        plot_glob->type = c.type;
        pdebug = 1;
        testing::internal::CaptureStdout();
        dgeneral(1.5, 2);
        pdebug = 0;
        EXPECT_EQ(c.line, testing::internal::GetCapturedStdout());
    }
}

}  // namespace
