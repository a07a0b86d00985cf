// The stream decoder: what a Tektronix 4014 makes of the bytes, and a
// picture drawn through the terminal stream and read back.
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "device.h"
#include "tekdecode.h"
#include "termio.h"
#include "tmpdir.h"

namespace {

// Gives the decoder complete coordinates, so the bytes that follow it in a case show what a
// partial address keeps.
const std::string move_100_200 = bytes({0x1d, 0x21, 0x60, 0x72, 0x20, 0x59});

TEST(Tekdecode, Bytes)
{
    struct Case {
        const char* what;
        std::string stream, listing;
    } cases[] = {
        // clang-format off
        {"full address", move_100_200, "move 100 200\n"},
        {"vector after the move", move_100_200 + bytes({0x37, 0x63, 0x6e, 0x3f, 0x5f}),
         "move 100 200\ndraw 4095 3000\n"},
        {"padding ignored", move_100_200 + nuls(3) + bytes({0x37, 0x63, 0x6e, 0x3f, 0, 0x5f, 0, 0}),
         "move 100 200\ndraw 4095 3000\n"},
        {"LoX alone keeps the rest", move_100_200 + bytes({0x5f}), "move 100 200\ndraw 124 200\n"},
        {"two LoY-class bytes: Extra, LoY", move_100_200 + bytes({0x61, 0x72, 0x59}),
         "move 100 200\ndraw 101 200\n"},
        {"Extra with y bits", move_100_200 + bytes({0x6c, 0x72, 0x59}), "move 100 200\ndraw 100 203\n"},
        {"LoY alone", move_100_200 + bytes({0x73, 0x59}), "move 100 200\ndraw 100 204\n"},
        {"first high byte is HiY", move_100_200 + bytes({0x37, 0x5f}), "move 100 200\ndraw 124 3016\n"},
        {"high byte after LoY is HiX", move_100_200 + bytes({0x72, 0x21, 0x59}),
         "move 100 200\ndraw 228 200\n"},
        {"GS makes the next address dark", move_100_200 + bytes({0x1d, 0x5f}), "move 100 200\nmove 124 200\n"},
        {"point", move_100_200 + bytes({0x59}), "move 100 200\ndraw 100 200\n"},
        {"unfinished address", move_100_200 + bytes({0x37, 0x63}), "move 100 200\n"},
        {"text at the beam", move_100_200 + bytes({0x1f, 'A', 'B'}), "move 100 200\ntext 100 200 \"AB\"\n"},
        {"NUL inside text", bytes({0x1f, 'A', 0, 'B'}), "text 0 3054 \"AB\"\n"},
        {"CR LF", move_100_200 + "\x1f" "AB\r\nC", "move 100 200\ntext 100 200 \"AB\"\ntext 0 134 \"C\"\n"},
        {"LF keeps the column", move_100_200 + "\x1f" "A\nB", "move 100 200\ntext 100 200 \"A\"\ntext 140 134 \"B\"\n"},
        {"BS steps back", move_100_200 + "\x1f" "AB\bC", "move 100 200\ntext 100 200 \"AB\"\ntext 140 200 \"C\"\n"},
        {"wrap at the right edge", bytes({0x1d, 0x27, 0x60, 0x7a, 0x3f, 0x48, 0x1f}) + "ABC",
         "move 4000 1000\ntext 4000 1000 \"AB\"\ntext 0 934 \"C\"\n"},
        {"quotes in text", bytes({0x1f}) + "a\"b\\", "text 0 3054 \"a\\\"b\\\\\"\n"},
        {"erase", move_100_200 + bytes({0x1b, 0x0c}) + "X", "move 100 200\nerase\ntext 0 3054 \"X\"\n"},
        {"erase leaves graph mode", move_100_200 + bytes({0x1b, 0x0c, 0x59}), "move 100 200\nerase\ntext 0 3054 \"Y\"\n"},
        {"hard copy", move_100_200 + bytes({0x1b, 0x17, 0x59}), "move 100 200\ncopy\ndraw 100 200\n"},
        {"crosshair request ignored", bytes({0x1d, 0x1b, 0x1a}) + move_100_200, "move 100 200\n"},
        {"CR ends graph mode", move_100_200 + "\rA", "move 100 200\ntext 0 200 \"A\"\n"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing whole listings also catches operations that should not be there, such as one
        // from an unfinished address.
        EXPECT_EQ(tek_listing(tek_decode(c.stream)), c.listing);
    }
}

TEST(Tekdecode, ArbitraryBytesStayOnTheScreen)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s;
    for (int i = 0; i < 200000; i++)
        s += static_cast<char>(byte(gen));
    for (const tekop& op : tek_decode(s)) {
        // ASSERT stops at the first bad operation instead of reporting thousands. The limit for y
        // is 4095, not the height of the screen, because a 12-bit address can name rows above it.
        ASSERT_GE(op.x, 0);
        ASSERT_LE(op.x, 4095);
        ASSERT_GE(op.y, 0);
        ASSERT_LE(op.y, 4095);
        if (op.kind == tekkind::text) {
            // The size is unsigned, and the cast keeps the sum signed. A run may end exactly at
            // tek_width, but not beyond.
            ASSERT_LE(op.x + tek_charw * static_cast<int32_t>(op.text.size()), tek_width);
        }
    }
}

// A picture through the terminal stream into a file, decoded again. With
// fast 4 the terminal keeps stale low bits where only they changed.
TEST(Tekdecode, RoundTrip)
{
    struct Case {
        int32_t fast;
        const char *near_corner, *park;
    } cases[] = {
        {1, "draw 4095 3001\n", "move 0 0\n"},
        {4, "draw 4095 3000\n", "move 2 0\n"},
    };
    tmpdir dir;
    const std::string path = dir / "plot";
    if (!plot_glob)
        make_glob();
    plot_glob->outfile = path.c_str();
    plot_glob->devnam = "tek4014";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fast);
        devopt.fast = c.fast;
        devopt.padding = 1;
        mopenpl();
        move(100, 200);
        cont(4095, 3000);
        cont(4095, 3001);
        move(1000, 1500);
        label("AB");
        point(50, 60);
        line(10, 20, 30, 40);
        mclosepl();
        EXPECT_EQ(tek_listing(tek_decode(read_file(path))), std::string("move 100 200\ndraw 4095 3000\n") +
                                                                c.near_corner +
                                                                "move 1000 1500\ntext 1000 1500 \"AB\"\n"
                                                                "move 50 60\ndraw 50 60\nmove 10 20\ndraw 30 40\n" +
                                                                c.park);
    }
    plot_glob->outfile = nullptr;
}

}  // namespace
