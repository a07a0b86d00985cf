// The screen's picture drawn into pixels at any size: the whole screen
// fills the image, and the PNG of it holds the same pixels.
#include <gtest/gtest.h>

#include <set>

#include "picture.h"
#include "tekdecode.h"

namespace {

// At 2048 x 780 a screen unit is half a pixel across and a quarter down, so
// the pen of 4 units is 2 pixels wide on the frame's sides and 1 pixel high
// on its top and bottom. Sides at screen x 402 and 3602 centre on picture x
// 201 and 1801: columns 200-201 and 1800-1801 dark. Top and bottom at
// screen y 2917 and 317 centre on rows (3119 - y) / 4 = 50.5 and 700.5.
TEST(TekRaster, ScreenFillsTheImage)
{
    const std::string frame = "\x1d" + address(402, 317) + address(3602, 317) + address(3602, 2917) +
                              address(402, 2917) + address(402, 317);
    const tekimage img = tek_raster(tek_decode(frame), tek_height, 2048, 780);
    ASSERT_EQ(img.width, 2048);
    ASSERT_EQ(img.height, 780);
    ASSERT_EQ(img.pixels.size(), 2048u * 780u);
    for (int y = 60; y < 690; y += 7)
        for (int x : {200, 201, 1800, 1801})
            EXPECT_EQ(pixel(img, x, y), 0u) << x << "," << y;
    for (int x = 210; x < 1790; x += 7) {
        EXPECT_EQ(pixel(img, x, 50), 0u) << x;
        EXPECT_EQ(pixel(img, x, 700), 0u) << x;
    }
    const int white[][2] = {{198, 300}, {203, 300}, {1798, 300}, {1803, 300}, {900, 48},
                            {900, 52},  {900, 698}, {900, 702},  {0, 0},      {2047, 779}};
    for (const auto& p : white)
        EXPECT_EQ(pixel(img, p[0], p[1]), 0xffffffu) << p[0] << "," << p[1];
}

// The PNG at a size is the raster at that size; antialiasing leaves greys
// and nothing else (no colour).
TEST(TekRaster, PngHoldsTheRaster)
{
    const std::vector<tekop> ops = tek_decode(small_plot());
    for (const auto& [w, h] : {std::pair{960, 731}, std::pair{1024, 780}, std::pair{256, 195}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const tekimage raster = tek_raster(ops, tek_height, w, h);
        const tekimage png = png_pixels(tek_png(ops, tek_height, w, h));
        EXPECT_EQ(png.width, w);
        EXPECT_EQ(png.height, h);
        EXPECT_EQ(png.pixels, raster.pixels);
        std::set<uint32_t> colours(raster.pixels.begin(), raster.pixels.end());
        for (uint32_t c : colours)
            EXPECT_EQ(c, (c & 255) * 0x010101u) << std::hex << c;
        EXPECT_GT(colours.size(), 2u);
    }
}

TEST(TekRaster, SizesCairoCannotMake)
{
    const std::vector<tekop> ops = tek_decode(small_plot());
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}, std::pair{32768, 2}}) {
        const tekimage img = tek_raster(ops, tek_height, w, h);
        EXPECT_EQ(img.width, 0) << w << "x" << h;
        EXPECT_TRUE(img.pixels.empty());
        EXPECT_EQ(tek_png(ops, tek_height, w, h), "");
    }
}

}  // namespace
