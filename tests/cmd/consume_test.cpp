// How many command-line words each keyword's handler takes after the
// keyword: every row of the command table, run as the main loop runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cmdline.h"

namespace {

constexpr int all = -1;  // every remaining word

struct Takes {
    const char* name;
    int words;
};

// In table order. Where the help listing shows another count (",", show, s,
// resol, xchgxy, the transformations), this is what the handler fetches.
// Each row's handler states the same count (cmdent::takes); help, which
// reads every remaining word, states none.
const Takes takes[] = {
    // clang-format off
    // Data handling, help and dates
    {"flip", 0}, {"xflip", 0}, {"yflip", 0}, {"help", all}, {"from", 1}, {"to", 1}, {"dtos", 1},
    {"numpts", 1}, {"label", 0}, {"title", 1}, {"cat", 0}, {"lcat", 0}, {"zone", 1},
    // Auto-scaling and centring
    {"horz", 1}, {"vert", 1}, {"auto", 0}, {"noauto", 0}, {"xmargin", 1}, {"ymargin", 1}, {"lvert", 1},
    {"svert", 2}, {"shorz", 1}, {"average", 0}, {"median", 2}, {"ltsq", 0},
    // Files, run control and debugging
    {"pdebug", 0}, {"file", 1}, {"f", 1}, {",", 0}, {"seek", 1}, {"dump", 0}, {"debug", 0}, {"Debug", 0},
    {"verbose", 0}, {"erase", 0}, {"repro", 0}, {"frame", 0}, {"noframe", 0}, {"invl", 1},
    // Value scaling
    {"xmult", 1}, {"xadd", 1}, {"ymult", 1}, {"yadd", 1}, {"zmult", 1}, {"zadd", 1},
    // Show, plot control and device stream
    {"show", 0}, {"s", 0}, {"noplot", 0}, {"nono", 0}, {"slow", 0}, {"clip", 0}, {"fast", 1},
    {"padding", 1}, {"labhrs", 0},
    // Screen parts
    {"partx", 2}, {"party", 2}, {"whole", 0}, {"left", 0}, {"right", 0}, {"bot", 0}, {"top", 0},
    {"bot3", 0}, {"mid3", 0}, {"top3", 0},
    // Plot types
    {"noconn", 0}, {"connect", 0}, {"point", 0}, {"bar", 0}, {"tic", 0}, {"resol", 1}, {"wrap", 0},
    {"noclip", 0},
    // Input layout and input type
    {"yin", 0}, {"xy", 0}, {"xyz", 0}, {"yz_", 0}, {"xdate", 0}, {"ydate", 0}, {"zsymsiz", 0},
    {"zebar", 0}, {"zstring", 0}, {"ascii", 0}, {"zaruri", 0}, {"char", 0}, {"int", 0}, {"long", 0},
    {"float", 0}, {"double", 0},
    // Coordinate spaces
    {"mill", 4}, {"plot", 4}, {"data", 4}, {"frac", 4}, {"mxa", 1}, {"mxz", 1}, {"mya", 1}, {"myz", 1},
    {"pxa", 1}, {"pxz", 1}, {"pya", 1}, {"pyz", 1}, {"fxa", 1}, {"fxz", 1}, {"fya", 1}, {"fyz", 1},
    {"dxa", 1}, {"dxz", 1}, {"dya", 1}, {"dyz", 1}, {"xa", 1}, {"xz", 1}, {"ya", 1}, {"yz", 1},
    // Plot style and lettering
    {"type", 1}, {"color", 1}, {"filltype", 1}, {"linetype", 1}, {"scale", 1}, {"trans", 1},
    {"charsiz", 1}, {"charxz", 1}, {"charyz", 1}, {"chardx", 1}, {"chardy", 1}, {"ticsiz", 1},
    {"strgdx", 1}, {"strgdy", 1}, {"strgup", 1}, {"softlet", 0}, {"hardlet", 0}, {"ssoftlet", 0},
    {"symbol", 1},
    // Axes, time axis, missing value and bars
    {"oneax", 0}, {"bothax", 0}, {"bothlab", 0}, {"rightlab", 0}, {"grid", 0}, {"axcntl", 1},
    {"ticsep", 1}, {"tticfac", 1}, {"naxis", 0}, {"taxis", 0}, {"tbase", 1}, {"tgrain", 1}, {"usym", 1},
    {"barbase", 1}, {"ebarwid", 1},
    // Device and output
    {"subdev", 1}, {"kivodev", 1}, {"outfile", 1}, {"xchgxy", 1}, {"window", 1}, {"calib", 0},
    {"host", 1}, {"server", 1}, {"binary", 0},
    // Queued strings, lines and boxes
    {"mstring", 3}, {"dstring", 3}, {"pstring", 3}, {"mline", 4}, {"dline", 4}, {"pline", 4}, {"mbox", 4},
    {"dbox", 4}, {"pbox", 4},
    // Transformations
    {"linlin", 0}, {"linlog", 0}, {"linln", 0}, {"loglin", 0}, {"loglog", 0}, {"logln", 0}, {"lnlin", 0},
    {"lnlog", 0}, {"lnln", 0}, {"polar", 0}, {"npolar", 0}, {"wulff", 0}, {"schmidt", 0}, {"mercator", 0},
    {"miller", 0}, {"transvers", 0}, {"utm", 0}, {"areaequal", 0}, {"distequal", 0}, {"gnomonic", 0},
    {"orthograp", 0}, {"perspect", 0}, {"stereo", 0}, {"lambert", 0}, {"ptolemy", 0}, {"kavraisky", 0},
    {"albers", 0}, {"polyconic", 0}, {"sinusoida", 0},
    // Scale forcing and map parameters
    {"sscale", 0}, {"ascale", 1}, {"escale", 1}, {"dscale", 5}, {"xscale", 1}, {"yscale", 1},
    {"midlon", 1}, {"midlat", 1}, {"lowpar", 1}, {"upppar", 1}, {"elevation", 1},
    // clang-format on
};

// These end the program from their handler; they run in a child.
bool ends_the_program(const char* name) { return strcmp(name, "help") == 0 || strcmp(name, "dtos") == 0; }

using Consumption = cmdline;

TEST_F(Consumption, EveryKeywordTakesItsWords)
{
    ASSERT_EQ(std::size(takes), static_cast<size_t>(ncmd));
    for (int32_t i = 0; i < ncmd; i++) {
        const Takes& t = takes[i];
        ASSERT_STREQ(cmd[i].name, t.name) << "row " << i;
        if (ends_the_program(t.name))
            continue;
        SCOPED_TRACE(t.name);
        SetUp();  // fresh run state and plot record for every row
        // More words than any keyword takes, each a number and a date.
        args({t.name, "870101", "870101", "870101", "870101", "870101", "870101", "870101"});
        Argi = 1;
        xeqcmd(Argv[Argi]);
        EXPECT_EQ(Argi - 1, t.words);
        EXPECT_EQ(cmd[i].takes, t.words) << "the count the handler states";
    }
}

// The child reports on standard error, as it exits, how many words after
// the keyword were taken.
void report_taken() { fprintf(stderr, "[taken %d]", Argi - 1); }

TEST_F(Consumption, KeywordsThatEndTheProgram)
{
    struct Case {
        const char* name;
        std::vector<const char*> after;  // words that the keyword accepts
    };
    const Case cases[] = {
        {"help", {"top", "bot", "f"}},
        {"dtos", {"870101", "1", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Takes* t = nullptr;
        for (const Takes& r : takes)
            if (strcmp(r.name, c.name) == 0)
                t = &r;
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(ends_the_program(c.name));
        const int want = t->words == all ? static_cast<int>(c.after.size()) : t->words;
        if (t->words != all) {
            EXPECT_EQ(findname(c.name, 0)->takes, t->words) << "the count the handler states";
        }
        std::vector<const char*> w{c.name};
        w.insert(w.end(), c.after.begin(), c.after.end());
        EXPECT_EXIT(
            {
                args(w);
                Argi = 1;
                if (!freopen("/dev/null", "w", stdout))
                    abort();
                atexit(report_taken);
                xeqcmd(Argv[Argi]);
            },
            testing::ExitedWithCode(0), "\\[taken " + std::to_string(want) + "\\]");
    }
}

}  // namespace
