// The magnitude-frequency figures: bins, Mc by maximum curvature, and the
// Aki-Utsu b-value with Shi and Bolt's uncertainty, on a catalogue worked
// by hand and on one drawn from a known relation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "magfreq.h"

namespace {

// Two events at 2.0, one each at 2.1, 2.3 and 2.5 (2.04 and 2.45 go to the
// nearest bins), one at 1.8 below the peak: Mc = 2.0, n = 5, mean 2.18,
// b = log10(e) / (2.18 - 1.95) = 1.888237, the squares about the mean
// sum to 0.188, so sigma = 2.3 b^2 sqrt(0.188 / 20) = 0.795069, and
// a = log10(5) + 2 b = 4.475444.
TEST(MagFreq, HandWorkedCatalogue)
{
    const magfreq r = magnitude_frequency({2.0, 2.04, 2.1, 2.3, 2.45, 1.8});
    ASSERT_TRUE(r.fitted);
    EXPECT_DOUBLE_EQ(r.mc, 2.0);
    EXPECT_EQ(r.n, 5);
    EXPECT_NEAR(r.b, 1.888237, 1e-6);
    EXPECT_NEAR(r.sigma, 0.795069, 1e-6);
    EXPECT_NEAR(r.a, 4.475444, 1e-6);
    // Every bin from 1.8 to 2.5, with the counts at and above each.
    ASSERT_EQ(r.bins.size(), 8u);
    const long counts[] = {1, 0, 2, 1, 0, 1, 0, 1}, cumulative[] = {6, 5, 5, 3, 2, 2, 1, 1};
    for (size_t i = 0; i < 8; i++) {
        EXPECT_NEAR(r.bins[i].m, 1.8 + 0.1 * static_cast<double>(i), 1e-9) << i;
        EXPECT_EQ(r.bins[i].count, counts[i]) << i;
        EXPECT_EQ(r.bins[i].cumulative, cumulative[i]) << i;
    }
}

// 20,000 magnitudes from b = 1 complete above 2.0 (continuous above 1.95,
// so that the 2.0 bin is the fullest), drawn by the inverse of the
// distribution from a fixed seed.
TEST(MagFreq, DrawnFromBOne)
{
    std::mt19937 g(20260101);
    std::vector<double> m;
    const double beta = std::log(10.0);
    for (int i = 0; i < 20000; i++) {
        const double u = (static_cast<double>(g()) + 0.5) / 4294967296.0;
        m.push_back(1.95 - std::log(u) / beta);
    }
    const magfreq r = magnitude_frequency(m);
    ASSERT_TRUE(r.fitted);
    EXPECT_NEAR(r.mc, 2.0, 1e-9);
    EXPECT_NEAR(r.b, 1.0, 0.05);
    // The spread of an exponential is log10(e) / b: sigma is about b / sqrt(n).
    EXPECT_NEAR(r.sigma, r.b / std::sqrt(20000.0), 5e-4);
    EXPECT_NEAR(r.a, std::log10(20000.0) + r.b * 2.0, 1e-9);
}

TEST(MagFreq, TooFewToFit)
{
    EXPECT_FALSE(magnitude_frequency({}).fitted);
    EXPECT_FALSE(magnitude_frequency({3.0}).fitted);
    EXPECT_FALSE(magnitude_frequency({3.0, 3.0, 2.5}).fitted);  // all at and above Mc in one bin
    EXPECT_FALSE(magnitude_frequency({NAN}).fitted);
    const magfreq r = magnitude_frequency({-0.5, -0.5, -0.3});  // negative magnitudes bin as any
    ASSERT_TRUE(r.fitted);
    EXPECT_NEAR(r.mc, -0.5, 1e-9);
}

}  // namespace
