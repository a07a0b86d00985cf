// tek_kitty: the PNG of the image in base64, in kitty graphics commands of
// at most 4096 bytes of data each; joined and decoded, the PNG's picture.
#include <gtest/gtest.h>

#include "picture.h"
#include "tekdecode.h"
#include "tekimage.h"

namespace {

struct command {
    std::string control, data;
};

// The APC G ... ST commands the bytes are made of; a failure for anything
// else.
std::vector<command> commands(const std::string& s)
{
    std::vector<command> cs;
    size_t at = 0;
    while (at < s.size()) {
        const size_t end = s.find("\x1b\\", at);
        const size_t semi = s.find(';', at);
        if (s.compare(at, 3, "\x1b_G") != 0 || end == std::string::npos || semi > end) {
            ADD_FAILURE() << "not a graphics command at byte " << at;
            break;
        }
        cs.push_back({s.substr(at + 3, semi - at - 3), s.substr(semi + 1, end - semi - 1)});
        at = end + 2;
    }
    return cs;
}

std::string unbase64(const std::string& b)
{
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int n = 0;
    for (char c : b) {
        if (c == '=')
            break;
        const size_t v = digits.find(c);
        if (v == std::string::npos)
            return "bad base64";
        bits = bits << 6 | static_cast<uint32_t>(v);
        if ((n += 6) >= 8)
            out += static_cast<char>(bits >> (n -= 8) & 255);
    }
    return out;
}

// Several chunks for a plot at the terminal's size, one for a small blank
// screen; the first says what to do, all say whether more follow.
TEST(TekKitty, ChunksOfThePngsPicture)
{
    const std::vector<tekop> plot = tek_decode(small_plot());
    struct Case {
        std::vector<tekop> ops;
        int w, h;
        uint32_t id;
        size_t chunks;  // 0: more than one
    } const cases[] = {
        {plot, 960, 731, 7, 0},
        {plot, 256, 195, 4294967295u, 0},
        {{}, 64, 48, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::vector<command> cs = commands(tek_kitty(tek_raster(c.ops, tek_height, c.w, c.h), c.id));
        ASSERT_FALSE(cs.empty());
        if (c.chunks)
            EXPECT_EQ(cs.size(), c.chunks);
        else
            EXPECT_GT(cs.size(), 1u);
        std::string data;
        for (size_t i = 0; i < cs.size(); i++) {
            const bool last = i + 1 == cs.size();
            EXPECT_EQ(cs[i].control,
                      (i == 0 ? "a=T,f=100,i=" + std::to_string(c.id) + "," : "") + (last ? "q=2,m=0" : "q=2,m=1"))
                << i;
            if (last)
                EXPECT_TRUE(!cs[i].data.empty() && cs[i].data.size() <= 4096) << cs[i].data.size();
            else
                EXPECT_EQ(cs[i].data.size(), 4096u) << i;
            data += cs[i].data;
        }
        // tek_png's file, padding and all, and its picture.
        const std::string png = tek_png(c.ops, tek_height, c.w, c.h);
        EXPECT_EQ(data.size() % 4, 0u);
        EXPECT_EQ(unbase64(data), png);
        const tekimage got = png_pixels(unbase64(data));
        EXPECT_EQ(got.width, c.w);
        EXPECT_EQ(got.height, c.h);
        EXPECT_EQ(got.pixels, png_pixels(png).pixels);
    }
}

TEST(TekKitty, NothingWithoutAnImageOrAnId)
{
    EXPECT_EQ(tek_kitty(tekimage{}, 1), "");
    EXPECT_EQ(tek_kitty(tekimage{2, 2, {0}}, 1), "");
    EXPECT_EQ(tek_kitty(tekimage{1, 1, {0}}, 0), "");
}

}  // namespace
