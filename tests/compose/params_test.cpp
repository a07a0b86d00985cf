#include <gtest/gtest.h>

#include <cstdlib>

#include "device.h"
#include "drawfix.h"
#include "plot.h"

namespace {

struct Params : ::testing::Test {
    void SetUp() override { fresh_tek4014_record(); }
    void TearDown() override { drawopt = drawopts{}; }
};

TEST_F(Params, DefaultsAndTheirDump)
{
    mopenpl();
    testing::internal::CaptureStdout();
    pdump();
    const std::string got = testing::internal::GetCapturedStdout();
    // dev_xsca = 4095 / 350.5 = 11.68331, dev_ysca = 3116 / 270.9 = 11.50240.
    EXPECT_EQ(
        "\n"
        "       XA     XZ     YA     YZ\n"
        "M:      0  350.5      0  270.9\n"
        "P:   33.2  344.5   11.7  259.2\n"
        "D:   33.2  344.5   11.7  259.2\n"
        "\n"
        "typename  type  color  resol   usym  barbase trans\n"
        "     CON     1      0      1  999999        0     0\n"
        "\n"
        "charxz  charyz  strgdx  strgdy  strgup  softlt  symbol\n"
        "   3.4     5.7       0       0       0       0  \n"
        "\n"
        "TICMAX  FR_MARG  XA_MARG  XZ_MARG  YA_MARG  YZ_MARG\n"
        "     5        1     33.2        6     11.7     11.7\n"
        "\n"
        "ticsiz  bothax  ticsep  tticfc   taxis   tbase  tgrain\n"
        "     1    1111       2       1       0       0   86400\n"
        "\n"
        "   MXA    MXZ    MYA    MYZ  dev_xsca  dev_ysca  devnam\n"
        "     0  350.5      0  270.9   11.6833   11.5024  tek4014\n"
        "\n"
        "\n",
        got);
    testing::internal::CaptureStdout();
    closepl();
    testing::internal::GetCapturedStdout();
}

TEST_F(Params, PartsAndMargins)
{
    plotrec* p = plot_glob;
    struct Case {
        void (*layout)();
        float pxa, pxz, pya, pyz;
    } cases[] = {
        // clang-format off
        {[] { partx(1, 1); party(1, 1); }, 33.2f, 344.5f, 11.7f, 259.2f},
        {[] { drawopt.title_ = " "; party(1, 1); partx(1, 1); }, 33.2f, 344.5f, 11.7f, 256.35f},
        {[] { partx(2, 2); party(1, 1); }, 208.45f, 344.5f, 11.7f, 259.2f},
        {[] { partx(1, 0); party(2, 2); }, 33.2f, 344.5f, 147.15f, 259.2f},
        // Longer ticks move every edge inwards by 5 mm.
        {[] { plot_glob->ticsiz = 2; repartxy(); }, 38.2f, 339.5f, 16.7f, 254.2f},
        // clang-format on
    };
    for (const auto& c : cases) {
        drawopt.title_ = nullptr;
        pinit();
        c.layout();
        EXPECT_NEAR(c.pxa, p->PXA, 1e-3);
        EXPECT_NEAR(c.pxz, p->PXZ, 1e-3);
        EXPECT_NEAR(c.pya, p->PYA, 1e-3);
        EXPECT_NEAR(c.pyz, p->PYZ, 1e-3);
    }
    partx(1, 0);
    EXPECT_EQ(1, n_partx);
}

TEST_F(Params, DeviceChoiceResetsEverything)
{
    plotrec* p = plot_glob;
    p->type = 3;
    p->ticsiz = 4;
    p->tbase = 12345;
    p->devnam = "tek4025";
    pinit();
    EXPECT_EQ(1, p->softlt);
    EXPECT_EQ(250.0f, p->MXZ);
    EXPECT_EQ(150.0f, p->MYZ);
    EXPECT_EQ(1, p->type);
    EXPECT_EQ(1.0f, p->ticsiz);
    EXPECT_EQ(0.0, p->tbase);
}

TEST_F(Params, TypeNames)
{
    EXPECT_STREQ("RES", type_name(5));
    EXPECT_STREQ("NOC", type_name(7));
    EXPECT_STREQ("???", type_name(8));
    EXPECT_STREQ("???", type_name(-1));
}

}  // namespace
