#include <gtest/gtest.h>

#include <cmath>

#include "mwcore.h"
#include "mwfix.h"

namespace {

// A 300 mm x 200 mm window from (0, 0).
struct Dispatch : ::testing::Test {
    void SetUp() override
    {
        mw_record();
        setplot(0, 300, 0, 200);
    }
    static void use(int32_t t, float xa, float xz, float ya, float yz) { mw_use(t, xa, xz, ya, yz); }
    static void fwd(float x, float y, float& px, float& py) { mw_forward_pt(x, y, px, py); }
};

TEST_F(Dispatch, TableOrderAndNames)
{
    const char* names[ntrans] = {"user",      "linlin",    "linlog",    "linln",   "loglin",    "loglog",    "logln",
                                 "lnlin",     "lnlog",     "lnln",      "polar",   "npolar",    "wulff",     "schmidt",
                                 "mercator",  "miller",    "transvers", "utm",     "areaequal", "distequal", "gnomonic",
                                 "orthograp", "perspect",  "stereo",    "lambert", "ptolemy",   "kavraisky", "albers",
                                 "polyconic", "sinusoida", "newpole"};
    for (int32_t i = 0; i < ntrans; i++) {
        EXPECT_EQ(i, tr[i].num);
        EXPECT_STREQ(names[i], tr[i].name);
    }
}

TEST_F(Dispatch, LinlinIsTheLinearMapping)
{
    use(1, 0, 100, -5, 5);
    float x, y;
    fwd(25, 0, x, y);
    // 25 of 0..100 is a quarter of 300 mm; 0 lies midway in -5..5, so half of 200 mm.
    EXPECT_NEAR(75, x, 1e-4);
    EXPECT_NEAR(100, y, 1e-4);
}

TEST_F(Dispatch, LoglogScalesEachAxis)
{
    use(5, 1, 1000, 10, 100);
    float x, y;
    fwd(10, 31.6227766f, x, y);
    EXPECT_NEAR(100, x, 1e-3);  // a third of 300 mm
    EXPECT_NEAR(100, y, 1e-3);  // half of 200 mm
    fwd(-3, 0, x, y);           // values of 0 or below count as 1
    EXPECT_NEAR(0, x, 1e-4);
    // The y axis starts at 10, one decade above 1, and a decade fills 200 mm, hence -200.
    EXPECT_NEAR(-200, y, 1e-3);
}

TEST_F(Dispatch, InverseOfLinlog)
{
    use(2, 0, 10, 1, 1000);
    // The last two points lie outside the data ranges, so the round trip must also hold beyond the
    // window, without clamping.
    for (const auto& [x, y] : {std::pair{5.0f, 10.0f}, {12.0f, 5000.0f}, {-4.0f, 2.0f}}) {
        float px, py;
        fwd(x, y, px, py);
        float pt[2] = {px, py};
        int32_t code = 2;
        mwtran_(&code, pt);
        EXPECT_NEAR(x, pt[0], 1e-4);
        // An error in the logarithm grows in proportion to y once raised back, so the tolerance is
        // relative.
        EXPECT_NEAR(y, pt[1], 1e-3 * y);
    }
}

TEST_F(Dispatch, DigitisingModeReturnsThePlane)
{
    plot_glob->trans = 5;
    setdata(1, 1000, 10, 100);
    float pt[2] = {0, 0};
    int32_t code = 4;
    mwtran_(&code, pt);
    EXPECT_EQ(0.0f, pt[0]);
    float x, y;
    fwd(100, 10, x, y);
    // The plane holds the bare logarithms, log10(100) = 2 and log10(10) = 1; scaled to the window,
    // x would be 200 mm.
    EXPECT_NEAR(2, x, 1e-5);
    EXPECT_NEAR(1, y, 1e-5);
}

}  // namespace
