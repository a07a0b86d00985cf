// The command table and keyword matching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "kivo.h"
#include "mapwerk.h"

namespace {

const cmdent* named(const char* name)
{
    for (int32_t i = 0; i < ncmd; i++)
        if (strcmp(cmd[i].name, name) == 0)
            return &cmd[i];
    return nullptr;
}

TEST(CmdTable, HasAllRowsWithUniqueNamesAndZeroFlags)
{
    ASSERT_EQ(ncmd, 204);
    std::set<std::string> names;
    for (int32_t i = 0; i < ncmd; i++) {
        EXPECT_TRUE(names.insert(cmd[i].name).second) << cmd[i].name;
        EXPECT_EQ(cmd[i].flag, 0) << cmd[i].name;
        EXPECT_NE(cmd[i].handler, nullptr) << cmd[i].name;
    }
}

TEST(CmdTable, RowsByPosition)
{
    struct Case {
        int pos;
        const char* name;
        int32_t nargs;
        const char* doc;
    };
    const Case cases[] = {
        {0, "flip", 0, "exchange x & y axes"},
        {3, "help", 0, "documentation help"},
        {20, "svert", 2, "set scale and scaled y axis max-min"},
        {28, ",", 1, "delimitor (like 'file') forces action"},
        {46, "s", 1, "show contents of bottle"},
        {52, "padding", 1, "0=no tek padding, 1=old sys, 2=new"},
        {57, "left", 0, "plot on left   half (partx 1 2)"},
        {69, "resol", 0, "force resolution in mm for con plot"},
        {82, "zaruri", 0, "input is a bottle"},
        {136, "axcntl", 1, "1=lo 2=hi 4=gr 7=xtic 77=y ... x ylab"},
        {149, "xchgxy", 0, "exchange x & y on hardcopy device"},
        {161, "mbox", 4, "x0,y0 x1,y1: draw box  in mm   space"},
        {164, "linlin", 4, "linlin        projection"},
        {192, "sinusoida", 4, "sinusoida map projection"},
        {196, "dscale", 5, "scale: x0,y0 -> x1,y1 = milli_dist"},
        {203, "elevation", 1, "ratio of elev of viewer to rad earth"},
    };
    for (const Case& c : cases) {
        const cmdent& e = cmd[c.pos];
        EXPECT_STREQ(e.name, c.name) << c.pos;
        EXPECT_EQ(e.nargs, c.nargs) << c.name;
        EXPECT_STREQ(e.doc, c.doc) << c.name;
    }
}

// The help listing shows the count of arguments a keyword's handler takes,
// but in the 34 rows whose count is a display value of its own.
TEST(CmdTable, ShownCountsDifferOnlyInTheDisplayRows)
{
    struct Display {
        const char* name;
        int32_t shown, takes;
    };
    const Display display[] = {{",", 1, 0}, {"show", 1, 0}, {"s", 1, 0}, {"resol", 0, 1}, {"xchgxy", 0, 1}};
    int rows = 0;
    for (int32_t i = 0; i < ncmd; i++) {
        const cmdent& e = cmd[i];
        SCOPED_TRACE(e.name);
        const Display* d = nullptr;
        for (const Display& c : display)
            if (strcmp(c.name, e.name) == 0)
                d = &c;
        // The transformations 1 .. 29 are shown with 4 and take none.
        const bool map = std::find(trans_names + 1, trans_names + 30, e.name) != trans_names + 30;
        if (map || d) {
            rows++;
            EXPECT_EQ(e.nargs, map ? 4 : d->shown);
            EXPECT_EQ(e.takes, map ? 0 : d->takes);
        } else {
            EXPECT_EQ(e.nargs, e.takes);
        }
    }
    EXPECT_EQ(rows, 34);
}

TEST(CmdTable, SynonymsShareOneHandler)
{
    const char* pairs[][2] = {{"file", "f"}, {"show", "s"}, {"subdev", "kivodev"}};
    for (const auto& p : pairs)
        EXPECT_EQ(named(p[0])->handler, named(p[1])->handler) << p[0];
}

TEST(FindName, ExactNamesPrefixesAndUnknownWords)
{
    struct Case {
        const char* word;
        const char* want;  // null: not found
    };
    const Case cases[] = {
        {"f", "f"},                             // exact, although twelve longer names start with f
        {"bot", "bot"},                         // exact before bot3, bothax, bothlab
        {"s", "s"},           {"fro", "from"},  // unique prefix
        {"bothl", "bothlab"}, {"zar", "zaruri"}, {"elev", "elevation"}, {",", ","},
        {"D", "Debug"},  // case matters: only Debug starts with D
        {"debug", "debug"},   {"TOP", nullptr},  {"-", nullptr},        {"flipx", nullptr},  // longer than any name
        {"run1", nullptr},
    };
    for (const Case& c : cases) {
        const cmdent* e = findname(c.word, 0);
        if (c.want)
            EXPECT_EQ(e, named(c.want)) << c.word;
        else
            EXPECT_EQ(e, nullptr) << c.word;
    }
}

}  // namespace
