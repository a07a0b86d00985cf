// Points a block at a time: getpoints gives the points of each pass, and
// leaves the reader and the cache, as the loop of xget, yget and zget does.
#include <cmath>
#include <string>
#include <vector>

#include "bottlefile.h"
#include "fixture.h"
#include "input.h"
#include "plot.h"

namespace {

constexpr float MINUTE = 60;
constexpr int32_t USYM = -7;

// What a pass leaves behind that the next one depends on.
struct after {
    int32_t xindex, cindex, cfail, at_begin, in_get;
    bool operator==(const after&) const = default;
};
after now() { return {xindex, cindex, cfail, at_begin, in_get}; }

// The points of a pass, and the index of each: xindex less one after the
// point calls, the block's index from getpoints.
std::vector<pt> call_pass(bool first, std::vector<int32_t>& index)
{
    begin_pass(first);
    std::vector<pt> pts;
    index.clear();
    for (pt p{}; xget(&p.x) && yget(&p.y) && zget(&p.z);) {
        pts.push_back(p);
        index.push_back(xindex - 1);
    }
    return pts;
}

std::vector<pt> block_pass(bool first, std::vector<int32_t>& index)
{
    begin_pass(first);
    std::vector<pt> pts;
    index.clear();
    static pointblock b;
    for (int32_t n; (n = getpoints(b)) > 0;)
        for (int32_t k = 0; k < n; k++) {
            pts.push_back({b.x[k], b.y[k], b.z[k]});
            index.push_back(b.index[k]);
        }
    // A further call after the end reads nothing more.
    EXPECT_EQ(getpoints(b), 0);
    return pts;
}

std::vector<pt> block_pass(bool first)
{
    std::vector<int32_t> index;
    return block_pass(first, index);
}

// nsam float samples from 870101, one a minute; every 97th is missing.
std::vector<unsigned char> samples(int32_t nsam)
{
    bytes_out o = header(JAN1_1987, MINUTE, nsam, 2, USYM);
    for (int32_t i = 0; i < nsam; i++)
        o.f32(i % 97 == 5 ? USYM : static_cast<float>(std::sin(i * 0.01) * 100));
    return o.b;
}

struct block_case {
    const char* what;
    int32_t nsam;
    int32_t from = 0;  // the plot's first index, in samples from the bottle's first
    int32_t numpts = -1;
    int32_t skip = 0, flip = 0;
    float xmult = 1, xadd = 0, ymult = 1, yadd = 0, zmult = 1, zadd = 0;
};

const block_case block_cases[] = {
    {.what = "short: the later passes read the cache", .nsam = 100},
    {.what = "longer than a block and the cache", .nsam = 6000},
    {.what = "from before the bottle, scaled",
     .nsam = 3000,
     .from = -1500,
     .xmult = 0.5f,
     .xadd = 3,
     .ymult = -2,
     .yadd = 1,
     .zmult = 4,
     .zadd = 0.5f},
    {.what = "numpts ends inside a block", .nsam = 3000, .from = 10, .numpts = 1500},
    {.what = "numpts beyond the bottle", .nsam = 1000, .numpts = 2600},
    {.what = "skipping the unrecorded stretches", .nsam = 2000, .from = -3000, .numpts = 9000, .skip = 1},
    {.what = "skipping with a stretch of one index", .nsam = 2000, .from = -1, .numpts = 2002, .skip = 1},
    {.what = "no points", .nsam = 50, .numpts = 0},
    {.what = "flip takes the point calls", .nsam = 1500, .flip = 1},
};

struct blocks : input_test {
    void start(const block_case& c)
    {
        fresh_cycle();
        init_doit();
        run.begdate = JAN1_1987 + c.from * MINUTE;
        if (c.numpts != -1)
            run.numpts = c.numpts;
        run.flip = c.flip;
        run.xmult = c.xmult;
        run.xadd = c.xadd;
        run.ymult = c.ymult;
        run.yadd = c.yadd;
        run.zmult = c.zmult;
        run.zadd = c.zadd;
        open(samples(c.nsam), 2);
        skip_outside = c.skip;
    }
    void TearDown() override
    {
        skip_outside = 0;
        close_input();
    }
};

}  // namespace

TEST_F(blocks, BottlePassesAsThePointCallsGiveThem)
{
    for (const auto& c : block_cases) {
        SCOPED_TRACE(c.what);
        start(c);
        std::vector<int32_t> index1, index2, got1, got2;
        const auto want1 = call_pass(true, index1);
        const after state1 = now();
        const auto want2 = call_pass(false, index2);
        const after state2 = now();
        start(c);
        EXPECT_EQ(block_pass(true, got1), want1);
        EXPECT_EQ(now(), state1);
        EXPECT_EQ(block_pass(false, got2), want2);
        EXPECT_EQ(now(), state2);
        EXPECT_EQ(got1, index1);
        EXPECT_EQ(got2, index2);
        if (c.numpts == 0)
            EXPECT_TRUE(want1.empty());
        else
            EXPECT_FALSE(want1.empty());
    }
}

TEST_F(blocks, AsciiInputTakesThePointCalls)
{
    std::string text;
    for (int i = 0; i < 2500; i++)
        text += std::to_string(i % 13) + (i % 7 ? " " : "\n");
    run.numpts = 2100;
    open(text, 1);
    const auto want1 = pass(true);
    const auto want2 = pass(false);
    ASSERT_EQ(want1.size(), 2100u);
    // The later pass reads the cache.
    EXPECT_EQ(block_pass(false), want2);
    close_input();
    fresh_cycle();
    run.numpts = 2100;
    open(text, 1);
    EXPECT_EQ(block_pass(true), want1);
}
