// Scale forcing: shrinking the window or the data space until the scale
// holds, the scale report, and great-circle distances.
#include <gtest/gtest.h>

#include <cmath>

#include "mwcore.h"
#include "mwfix.h"

namespace {

// The drawing layer's mapping of a linear plot: the data space onto the
// plot window.
void linear_dtom(double* x, double* y)
{
    const plotrec* p = plot_glob;
    *x = p->PXA + (*x - p->DXA) * (p->PXZ - p->PXA) / (p->DXZ - p->DXA);
    *y = p->PYA + (*y - p->DYA) * (p->PYZ - p->PYA) / (p->DYZ - p->DYA);
}

double mm_x(double x, double y)
{
    linear_dtom(&x, &y);
    return x;
}

struct Scale : ::testing::Test {
    void SetUp() override
    {
        mw_record();
        mw_dtom = linear_dtom;
        plot_glob->trans = 0;
        setplot(50, 300, 20, 220);  // 250 mm wide
        setdata(0, 1000, 0, 10);
    }
};

TEST_F(Scale, AbsoluteScaleShrinksTheWindow)
{
    // 1000 units over 250 mm is 4 per mm; 10 per mm needs a 100 mm window,
    // kept about its centre.
    forcescale(10, 0);
    const plotrec* p = plot_glob;
    EXPECT_NEAR(125, p->PXA, 1e-3);
    EXPECT_NEAR(225, p->PXZ, 1e-3);
    EXPECT_NEAR(80, p->PYA, 1e-3);
    EXPECT_NEAR(160, p->PYZ, 1e-3);
    EXPECT_EQ(1000.0f, p->DXZ);

    // A coarser scale than the window gives shrinks the data space instead.
    SetUp();
    forcescale(2, 0);
    EXPECT_NEAR(250, p->DXA, 1e-2);
    EXPECT_NEAR(750, p->DXZ, 1e-2);
}

TEST_F(Scale, ForcingTraces)
{
    debug = 1;
    testing::internal::CaptureStdout();
    forcescale(10, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    debug = 0;
    char want[512];
    snprintf(want, sizeof want,
             "A forcescale 5: m=%10g d=%10g s: %12g %12g\n"
             "plot %9g %9g %9g %9g\n"
             "plot %9g %9g %9g %9g\n"
             "A forcescale 4: m=%10g d=%10g s: %12g %12g\n",
             250.0, 1000.0, 10.0, 4.0, 50.0, 300.0, 20.0, 220.0, 125.0, 225.0, 80.0, 160.0, 100.0, 1000.0, 10.0, 10.0);
    EXPECT_EQ(want, out);

    SetUp();
    debug = 1;
    testing::internal::CaptureStdout();
    distscale(0, 0, 500, 0, 250);  // 125 mm long: the data space halves
    const std::string dist = testing::internal::GetCapturedStdout();
    debug = 0;
    snprintf(want, sizeof want,
             "%10g %10g %10g %10g\n%10g %10g %10g %10g %10g\ndistscale %d: %12g %12g\n"
             "data %9g %9g %9g %9g\ndata %9g %9g %9g %9g\n",
             0.0, 0.0, 500.0, 0.0, 50.0, 20.0, 175.0, 20.0, 15625.0, 5, 250.0, 125.0, 0.0, 1000.0, 0.0, 10.0, 250.0,
             750.0, 2.5, 7.5);
    EXPECT_EQ(0u, dist.find(want)) << dist;
}

TEST_F(Scale, PaperLengths)
{
    const plotrec* p = plot_glob;
    distscale(p->DXA, p->DYA, p->DXZ, p->DYA, 100);  // xscale 100
    EXPECT_NEAR(100, mm_x(p->DXZ, p->DYA) - mm_x(p->DXA, p->DYA), 1e-3);

    SetUp();
    testing::internal::CaptureStderr();
    distscale(5, 5, 5, 5, 30);  // dscale with two equal points
    EXPECT_EQ("Distscale error.\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(50.0f, p->PXA);
    EXPECT_EQ(1000.0f, p->DXZ);

    testing::internal::CaptureStderr();
    forcescale(0, 0);
    EXPECT_EQ("Forcescale error.\n", testing::internal::GetCapturedStderr());
}

TEST_F(Scale, GreatCircles)
{
    // A quarter of the circumference of a sphere of 6378.163 km.
    EXPECT_NEAR(M_PI / 2 * 6378.163, earthdist(0, 0, 90, 0), 0.01);
    EXPECT_NEAR(10018.8, earthdist(0, 0, 90, 0), 0.05);
    EXPECT_NEAR(M_PI * 6378.163, earthdist(0, 0, 180, 0), 0.02);
    EXPECT_NEAR(0, earthdist(10, 20, 10, 20), 1e-6);
    // One degree of latitude: 111.3 km.
    EXPECT_NEAR(111.32, earthdist(5, 40, 5, 41), 0.01);
    float dist, az, baz;
    refpt(0, 0);
    delaz(0, M_PI / 2, &dist, &az, &baz);  // due east on the equator
    EXPECT_NEAR(M_PI / 2, dist, 1e-6);
    EXPECT_NEAR(M_PI / 2, az, 1e-6);
    EXPECT_NEAR(3 * M_PI / 2, baz, 1e-5);
}

TEST_F(Scale, Report)
{
    // On 0..1000 x 0..10 over 250 x 200 mm: 4 and 0.05 units per mm; the
    // map scale takes the data as degrees.
    testing::internal::CaptureStdout();
    dumpscale();
    const std::string out = testing::internal::GetCapturedStdout();
    char want[512];
    const double ex = earthdist(0, 0, 1000, 0) * 1000000, ey = earthdist(0, 0, 0, 10) * 1000000;
    snprintf(want, sizeof want,
             "space          xa         xz      delta               ya         yz      delta\n"
             "data:  %10g %10g %10g       %10g %10g %10g\n"
             "plot:  %10g %10g %10g       %10g %10g %10g\n"
             "\n"
             "absolute scale:            %12g                           %12g\n"
             "map scale:                 %12g                           %12g\n",
             0.0, 1000.0, 1000.0, 0.0, 10.0, 10.0, 50.0, 300.0, 250.0, 20.0, 220.0, 200.0, 4.0, 0.05, ex / 250,
             ey / 200);
    EXPECT_EQ(want, out);
}

}  // namespace
