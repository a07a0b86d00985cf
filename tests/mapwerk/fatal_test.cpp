// The package's fatal exits, each with its routine name and message.
#include <gtest/gtest.h>

#include <cmath>

#include "mwcore.h"
#include "mwdeath.h"
#include "mwfix.h"

namespace {

struct Fatal : ::testing::Test {
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        mw_record();
        setplot(0, 300, 0, 200);
        setdata(1, 1000, 1, 100);
    }
    static void init_with(int32_t t)
    {
        plot_glob->trans = t;
        mw_init();
    }
};

TEST_F(Fatal, MessagesOfTheDispatcher)
{
    EXPECT_MAPWERK_ERROR(init_with(31), "Mapwerk error in mwtran: Illegal transformation of\n");
    EXPECT_MAPWERK_ERROR(init_with(-1), "Mapwerk error in mwtran: Illegal transformation of\n");
    EXPECT_MAPWERK_ERROR(init_with(30), "Mapwerk error in refpt_: mwtran routine not linked in.\n");
    EXPECT_MAPWERK_ERROR((setdata(10, 1, 1, 100), init_with(5)),
                         "Mapwerk error in mwtran: Plot space NOT initialized properly for this many elements\n");
    EXPECT_MAPWERK_ERROR((setdata(0, 1, 1, 100), init_with(4)),
                         "Mapwerk error in mscale: Divide by zero in scaling type\n");
    EXPECT_MAPWERK_ERROR((setdata(NAN, 10, 1, 100), init_with(5)),
                         "Mapwerk error in mwtran: Can not take log of number <= 0. trans=\n");
    double c[3][2];
    EXPECT_MAPWERK_ERROR(mscale(3, c[0], c[1], c[2]), "Mapwerk error in mscale: Illegal scale type\n");
}

// On linlog a y below 1 has no data value: once the widened lower bound is
// 0 or below its logarithm stays 0, and the search gives up.
TEST_F(Fatal, InverseThatCannotBeBracketed)
{
    init_with(2);
    float pt[2] = {150, -50};  // below the window: log10(y) < 0
    int32_t code = 2;
    EXPECT_MAPWERK_ERROR(mwtran_(&code, pt), "Mapwerk error in mwtran: Unable to get inverse of transformation \n");
}

TEST_F(Fatal, DirectionCodesWithoutAMapping)
{
    init_with(5);
    float pt[2] = {7, 8};
    int32_t code = 0;
    mwtran_(&code, pt);
    code = 5;
    mwtran_(&code, pt);
    EXPECT_EQ(7.0f, pt[0]);
    EXPECT_EQ(8.0f, pt[1]);
}

}  // namespace
