// Bottle input: x is the sample index from begdate, the window and the time
// mapping come from the bottle, and a bottle given as ASCII is recognised.
#include <vector>

#include "bottlefile.h"
#include "fixture.h"
#include "input.h"
#include "plot.h"

namespace {

constexpr float HOUR = 3600;

// Three hourly float samples from 870101.
std::vector<unsigned char> hourly(int32_t usym = 999999)
{
    return header(JAN1_1987, HOUR, 3, 2, usym).f32(10).f32(20).f32(30).b;
}

}  // namespace

TEST_F(input_test, BottleSetsWindowAndTimeMapping)
{
    plot_glob->tbase = 5;
    open(hourly(-5), 2);
    EXPECT_EQ(bopened, 1);
    EXPECT_EQ(fopened, 0);
    EXPECT_EQ(fp, nullptr);
    EXPECT_EQ(Begdate, JAN1_1987);
    EXPECT_EQ(run.begdate, JAN1_1987);
    EXPECT_EQ(run.enddate, JAN1_1987 + 2 * HOUR);
    EXPECT_EQ(run.numpts, 3);
    EXPECT_EQ(plot_glob->tbase, JAN1_1987);
    EXPECT_EQ(plot_glob->tgrain, HOUR);
    EXPECT_EQ(plot_glob->usym, -5);
    EXPECT_EQ(plot_glob->DXA, 0);
    EXPECT_EQ(plot_glob->DXZ, 2);
    EXPECT_EQ(run.dxa_is_set, 1);
    EXPECT_EQ(run.dxz_is_set, 1);
    EXPECT_EQ(pass(), (std::vector<pt>{{0, 10, 1}, {1, 20, 1}, {2, 30, 1}}));
}

TEST_F(input_test, BottleFromBeforeTheBegin)
{
    // Two hours early: two missing samples first, left unscaled; numpts
    // counts from `from`.
    run.begdate = JAN1_1987 - 2 * HOUR;
    run.ymult = 2;
    open(hourly(), 2);
    EXPECT_EQ(run.numpts, 5);
    EXPECT_EQ(plot_glob->DXZ, 4);
    EXPECT_EQ(pass(), (std::vector<pt>{{0, MISSING, 1}, {1, MISSING, 1}, {2, 20, 1}, {3, 40, 1}, {4, 60, 1}}));
}

TEST_F(input_test, BottleWindowFromNumpts)
{
    run.begdate = JAN1_1987 + HOUR;
    run.numpts = 4;
    open(hourly(), 2);
    EXPECT_EQ(run.enddate, JAN1_1987 + 4 * HOUR);
    EXPECT_EQ(plot_glob->DXZ, 3);
    EXPECT_EQ(pass(), (std::vector<pt>{{0, 20, 1}, {1, 30, 1}, {2, MISSING, 1}, {3, MISSING, 1}}));
}

TEST_F(input_test, BottleWindowWithoutSamples)
{
    // from past to: no points (the count must not come out as -1, "no
    // limit", which would never end on a bottle).
    struct {
        double from, to;
    } cases[] = {{JAN1_1987 + 4 * HOUR, 0}, {JAN1_1987 + 2 * HOUR, JAN1_1987}, {JAN1_1987 + 9 * HOUR, JAN1_1987}};
    for (const auto& c : cases) {
        fresh_cycle();
        init_doit();
        run.begdate = c.from;
        run.enddate = c.to;
        open(hourly(), 2);
        EXPECT_EQ(run.numpts, 0);
        EXPECT_EQ(pass(), std::vector<pt>{});
    }
}

TEST_F(input_test, AsciiInputWindowFromDates)
{
    run.begdate = JAN1_1987;
    run.enddate = JAN1_1987 + 86400;
    plot_glob->tbase = 0;
    open("1 2");
    EXPECT_EQ(plot_glob->DXA, static_cast<float>(JAN1_1987));
    EXPECT_EQ(plot_glob->DXZ, static_cast<float>(JAN1_1987 + 86400));
    EXPECT_EQ(run.dxa_is_set, 1);
    EXPECT_EQ(run.dxz_is_set, 1);
    EXPECT_EQ(plot_glob->tbase, JAN1_1987);
    // Without dates the window is left alone; xdate maps times from 0.
    fresh_cycle();
    init_doit();
    plot_glob->DXA = 7;
    run.xdate = 1;
    open("870101 1");
    EXPECT_EQ(plot_glob->DXA, 7);
    EXPECT_EQ(run.dxa_is_set, 0);
    EXPECT_EQ(plot_glob->tbase, 0);
}

TEST_F(input_test, CkbotRecognisesABottleGivenAsAscii)
{
    open(hourly(), 1);
    EXPECT_EQ(fopened, 1);
    EXPECT_EQ(ckbot(), 1);
    EXPECT_EQ(run.in_type, 2);
    EXPECT_EQ(plot_glob->taxis, 1);
    openfile();
    EXPECT_EQ(fopened, 0);
    EXPECT_EQ(bopened, 1);
    EXPECT_EQ(run.numpts, 3);
    EXPECT_EQ(pass(), (std::vector<pt>{{0, 10, 1}, {1, 20, 1}, {2, 30, 1}}));
}

TEST_F(input_test, CkbotLeavesOtherInputAlone)
{
    struct {
        const char* what;
        std::vector<unsigned char> bytes;
        int32_t type;
    } cases[] = {
        {"text", {'1', '2', ' ', '3', '4'}, 1},
        {"a one-byte file", {0x01}, 1},
        {"01 5C", {0x01, 0x5c, 0, 0}, 1},
        {"a bottle given as int", hourly(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_cycle();
        init_doit();
        plot_glob->taxis = 0;
        open(c.bytes, c.type);
        EXPECT_EQ(ckbot(), 0);
        EXPECT_EQ(run.in_type, c.type);
        EXPECT_EQ(plot_glob->taxis, 0);
    }
    // After the check reading starts at `seek`.
    fresh_cycle();
    init_doit();
    run.seek = 1;
    open("12 34");
    EXPECT_EQ(ckbot(), 0);
    EXPECT_EQ(pass(), (std::vector<pt>{{0, 2, 1}, {1, 34, 1}}));
    // Standard input is never checked.
    fresh_cycle();
    init_doit();
    run.file = "-";
    openfile();
    EXPECT_EQ(fp, stdin);
    EXPECT_EQ(fopened, 0);
    EXPECT_EQ(ckbot(), 0);
}

TEST_F(input_test, CycleWithoutFileHasNoInput)
{
    open("1 2 3");
    run.file = nullptr;
    openfile();
    EXPECT_EQ(input_open(), 0);
    // The next input replaces the one left open.
    open(hourly(), 2);
    EXPECT_EQ(fopened, 0);
    EXPECT_EQ(bopened, 1);
    EXPECT_EQ(input_open(), 1);
}
