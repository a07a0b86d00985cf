// tek_sixel: one DCS ... ST sequence, of the image's size, that libsixel's
// decoder reads back as the PNG's picture with every colour at the nearest
// whole percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <sixel.h>

#include "picture.h"
#include "tekdecode.h"
#include "tekimage.h"

namespace {

// The sixel's pixels and how many registers it has; width 0 when libsixel
// cannot read it.
struct sixel_picture {
    tekimage image;
    int registers = 0;
};

sixel_picture sixel_pixels(const std::string& seq)
{
    unsigned char *index = nullptr, *palette = nullptr;
    int w = 0, h = 0, n = 0;
    std::string copy = seq;
    sixel_picture pic;
    if (SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()), static_cast<int>(copy.size()),
                                         &index, &w, &h, &palette, &n, nullptr))) {
        pic.image.width = w;
        pic.image.height = h;
        for (int i = 0; i < w * h; i++) {
            const unsigned char* rgb = palette + 3 * index[i];
            pic.image.pixels.push_back(uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
        }
        pic.registers = n;
    }
    free(index);
    free(palette);
    return pic;
}

// Whether channel value d is a whole percent, p * 255 / 100 rounded, and
// of those nearest to v.
bool nearest_percent(uint32_t v, uint32_t d)
{
    static const auto tables = [] {
        std::array<bool, 256> level{};
        std::array<uint32_t, 256> best{};
        for (uint32_t p = 0; p <= 100; p++)
            level[(p * 255 + 50) / 100] = true;
        for (uint32_t u = 0; u < 256; u++) {
            best[u] = 255;
            for (uint32_t l = 0; l < 256; l++)
                if (level[l])
                    best[u] = std::min(best[u], l > u ? l - u : u - l);
        }
        return std::pair{level, best};
    }();
    return tables.first[d] && (d > v ? d - v : v - d) == tables.second[v];
}

bool nearest_colour(uint32_t v, uint32_t d)
{
    return nearest_percent(v >> 16 & 255, d >> 16 & 255) && nearest_percent(v >> 8 & 255, d >> 8 & 255) &&
           nearest_percent(v & 255, d & 255);
}

// The framing: DCS with numeric parameters, q, raster attributes of a
// square pixel and the size, and ST as the only other escape.
void expect_framing(const std::string& s, int w, int h)
{
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s.substr(0, 2), "\x1bP");
    const size_t q = s.find_first_not_of("0123456789;", 2);
    ASSERT_NE(q, std::string::npos);
    EXPECT_EQ(s[q], 'q');
    const std::string raster = "\"1;1;" + std::to_string(w) + ";" + std::to_string(h);
    EXPECT_EQ(s.compare(q + 1, raster.size(), raster), 0) << s.substr(q, 20);
    EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
    EXPECT_EQ(s.find('\x1b', 1), s.size() - 2);
}

// At the terminal's size and at the PNG's; 731 rows end in a part band.
TEST(TekSixel, ThePngsPictureAtWholePercents)
{
    const std::vector<tekop> ops = tek_decode(small_plot());
    for (const auto& [w, h] : {std::pair{960, 731}, std::pair{1024, 780}, std::pair{256, 195}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::string sixel = tek_sixel(tek_raster(ops, tek_height, w, h));
        expect_framing(sixel, w, h);
        const sixel_picture got = sixel_pixels(sixel);
        const tekimage png = png_pixels(tek_png(ops, tek_height, w, h));
        ASSERT_EQ(got.image.width, w);
        ASSERT_EQ(got.image.height, h);
        ASSERT_EQ(png.pixels.size(), got.image.pixels.size());
        // Greys only: no more registers than percents.
        EXPECT_LE(got.registers, 101);
        size_t wrong = 0, rounded = 0;
        for (size_t i = 0; i < png.pixels.size(); i++) {
            wrong += !nearest_colour(png.pixels[i], got.image.pixels[i]);
            rounded += png.pixels[i] != got.image.pixels[i];
        }
        EXPECT_EQ(wrong, 0u);
        // The edges' greys are there, and some between whole percents.
        EXPECT_GT(rounded, 0u);
    }
}

// Colours other than grey keep their channels in order; each whole-percent
// colour gets a register of its own, up to the 256 a sixel has.
TEST(TekSixel, RegistersForColours)
{
    const tekimage rgbw{2, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}};
    expect_framing(tek_sixel(rgbw), 2, 2);
    EXPECT_EQ(sixel_pixels(tek_sixel(rgbw)).image.pixels, rgbw.pixels);

    const auto percents = [](int n) {
        tekimage img{n, 1, {}};
        for (int i = 0; i < n; i++)
            img.pixels.push_back(uint32_t((i % 101 * 255 + 50) / 100) << 16 | uint32_t((i / 101 * 255 + 50) / 100)
                                                                                  << 8);
        return img;
    };
    const tekimage most = percents(256);
    const sixel_picture got = sixel_pixels(tek_sixel(most));
    EXPECT_EQ(got.registers, 256);
    EXPECT_EQ(got.image.pixels, most.pixels);
    EXPECT_EQ(tek_sixel(percents(257)), "");
}

TEST(TekSixel, NothingForAnEmptyImage)
{
    EXPECT_EQ(tek_sixel(tekimage{}), "");
    EXPECT_EQ(tek_sixel(tekimage{2, 2, {0, 0, 0}}), "");
    // A white screen is one colour.
    const std::string white = tek_sixel(tek_raster({}, tek_height, 8, 6));
    expect_framing(white, 8, 6);
    EXPECT_EQ(sixel_pixels(white).image.pixels, std::vector<uint32_t>(48, 0xffffff));
}

}  // namespace
