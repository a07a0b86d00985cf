// The ASCII and raw binary readers: layouts, flip, scaling with missing
// values, the point limit, words that end the input, date and string words.
#include <string>
#include <vector>

#include "bottlefile.h"
#include "fixture.h"
#include "input.h"
#include "plot.h"

namespace {

// Drives the ASCII and binary readers through the fixture and compares the points that pass()
// returns with expected ones, mostly from tables. The settings live in the shared global run, so a
// test that reads several inputs first assigns a fresh runstate and calls init_doit(), then sets
// the layout and options; the other order would wipe them. The input is then opened, and pass()
// reads it.
struct ascii_case {
    const char* what;
    const char* text;
    layout lay = layout::yin;
    // A negative numpts sets no limit, while 0 is a real limit that gives no points. The scale
    // defaults below leave values unchanged, so a case names only what it exercises.
    int32_t flip = 0, numpts = -1;
    float xmult = 1, xadd = 0, ymult = 1, yadd = 0, zmult = 1, zadd = 0;
    std::vector<pt> want;
};

const ascii_case ascii_cases[] = {
    {.what = "yin makes x the index and z 1",
     .text = "1 2 3\n4\n",
     .want = {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}}},
    {.what = "xy ignores the lines", .text = "1 2 3\n4\n", .lay = layout::xy, .want = {{1, 2, 1}, {3, 4, 1}}},
    {.what = "xyz", .text = "1 2 3\n4 5 6\n", .lay = layout::xyz, .want = {{1, 2, 3}, {4, 5, 6}}},
    {.what = "yz_", .text = "1 2 3 4", .lay = layout::yz, .want = {{0, 1, 2}, {1, 3, 4}}},
    {.what = "an incomplete last point is dropped", .text = "1 2 3 4 5", .lay = layout::xyz, .want = {{1, 2, 3}}},
    {.what = "signs, fractions and exponents",
     .text = "-1.5 +2e3\t.25E-1\n\n7.",
     .want = {{0, -1.5f, 1}, {1, 2000, 1}, {2, 0.025f, 1}, {3, 7, 1}}},
    {.what = "a word ends the input", .text = "5 7 abc 9", .want = {{0, 5, 1}, {1, 7, 1}}},
    {.what = "a word ends the input where y is due", .text = "1 2 3 x 5 6", .lay = layout::xy, .want = {{1, 2, 1}}},
    {.what = "an empty input", .text = "", .want = {}},
    {.what = "numpts limits the points",
     .text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
     .numpts = 2,
     .want = {{0, 1, 1}, {1, 2, 1}}},
    {.what = "numpts 0", .text = "1 2", .numpts = 0, .want = {}},
    {.what = "flip with xy exchanges the pair",
     .text = "1 2 3 4",
     .lay = layout::xy,
     .flip = 1,
     .want = {{2, 1, 1}, {4, 3, 1}}},
    {.what = "flip with yin makes the values x and the index y",
     .text = "5 7",
     .flip = 1,
     .want = {{5, 0, 1}, {7, 1, 1}}},
    {.what = "flip with numpts",
     .text = "1 2 3 4 5 6",
     .lay = layout::xy,
     .flip = 1,
     .numpts = 2,
     .want = {{2, 1, 1}, {4, 3, 1}}},
    {.what = "xmult and xadd, missing x untouched",
     .text = "3 1 999999 2",
     .lay = layout::xy,
     .xmult = 2,
     .xadd = 1,
     .want = {{7, 1, 1}, {MISSING, 2, 1}}},
    {.what = "the made-up x is scaled", .text = "4 4", .xmult = 10, .xadd = 5, .want = {{5, 4, 1}, {15, 4, 1}}},
    {.what = "ymult and yadd, missing y untouched",
     .text = "1 999999 -2",
     .ymult = -1,
     .yadd = 0.5f,
     .want = {{0, -0.5f, 1}, {1, MISSING, 1}, {2, 2.5f, 1}}},
    {.what = "zmult and zadd on a read z",
     .text = "1 2 3",
     .lay = layout::xyz,
     .zmult = 3,
     .zadd = 1,
     .want = {{1, 2, 10}}},
    {.what = "zmult and zadd on the made-up z", .text = "8", .zmult = 3, .zadd = -1, .want = {{0, 8, 2}}},
    {.what = "flip scales the values that become x and y",
     .text = "1 2",
     .lay = layout::xy,
     .flip = 1,
     .xmult = 10,
     .ymult = 100,
     .want = {{20, 100, 1}}},
};

}  // namespace

TEST_F(input_test, AsciiLayoutsFlipScalingAndLimit)
{
    for (const auto& c : ascii_cases) {
        SCOPED_TRACE(c.what);
        fresh_cycle();
        init_doit();
        set_layout(c.lay);
        run.flip = c.flip;
        run.numpts = c.numpts;
        run.xmult = c.xmult, run.xadd = c.xadd, run.ymult = c.ymult, run.yadd = c.yadd, run.zmult = c.zmult,
        run.zadd = c.zadd;
        open(c.text);
        EXPECT_EQ(pass(), c.want);
    }
}

TEST_F(input_test, MissingValueFollowsUsym)
{
    // With this setting -1 is the missing value, so it is not doubled to -2. The 999999 is now an
    // ordinary number and doubles to 1999998.
    plot_glob->usym = -1;
    run.xmult = 2;
    run.ymult = 2;
    open("-1 -1 999999 3", 1);
    set_layout(layout::xy);
    EXPECT_EQ(pass(), (std::vector<pt>{{-1, -1, 1}, {1999998, 6, 1}}));
}

TEST_F(input_test, DateWords)
{
    // 870102 12:00 is 1.5 days after 870101.
    set_layout(layout::xy);
    run.xdate = 1;
    open("870101 1.5\n87010212 2.5\n");
    EXPECT_EQ(pass(), (std::vector<pt>{{JAN1_1987, 1.5f, 1}, {JAN1_1987 + 129600, 2.5f, 1}}));

    fresh_cycle();

    init_doit();
    run.ydate = 1;
    open("87j032 870101");
    EXPECT_EQ(pass(), (std::vector<pt>{{0, JAN1_1987 + 31 * 86400, 1}, {1, JAN1_1987, 1}}));
}

TEST_F(input_test, OverlongWordsAreCutAndSkipped)
{
    // The long word is one x value; reading goes on with the next word.
    set_layout(layout::xy);
    run.xdate = 1;
    open(std::string(5000, '8') + " 5 870101 6");
    const auto pts = pass();
    ASSERT_EQ(pts.size(), 2u);
    // Only y is checked, because the x made from the cut word is of no interest. Getting 5 here
    // shows that the tail of the long word was not taken for another number.
    EXPECT_EQ(pts[0].y, 5);
    EXPECT_EQ(pts[1], (pt{JAN1_1987, 6, 1}));
}

TEST_F(input_test, StringWordsAreKept)
{
    const std::string longword(300, 'w');
    set_layout(layout::xyz);
    run.zstring = 1;
    open("1 2 hello 3 4 " + longword + " 5 6 7 8 9 last\n");
    const auto pts = pass();
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[1].y, 4);
    EXPECT_STREQ(zword(static_cast<int32_t>(pts[0].z)), "hello");
    EXPECT_EQ(zword(static_cast<int32_t>(pts[1].z)), std::string(max_word, 'w'));
    // After the cut word reading goes on with the next word; a number read
    // as z is a word too.
    EXPECT_EQ(pts[2].x, 5);
    EXPECT_STREQ(zword(static_cast<int32_t>(pts[2].z)), "7");
    EXPECT_EQ(pts[3].x, 8);
    EXPECT_STREQ(zword(static_cast<int32_t>(pts[3].z)), "last");
    EXPECT_EQ(pts[3].z, pts[0].z + 3);
    EXPECT_EQ(zword(-1), nullptr);
    EXPECT_EQ(zword(static_cast<int32_t>(pts[3].z) + 1), nullptr);

    // The words outlive the cycle.
    const char* hello = zword(static_cast<int32_t>(pts[0].z));
    fresh_cycle();
    init_doit();
    set_layout(layout::xyz);
    run.zstring = 1;
    std::string many;
    for (int i = 0; i < 1000; i++)
        many += "0 0 w" + std::to_string(i) + "\n";
    open(many);
    const auto again = pass();
    ASSERT_EQ(again.size(), 1000u);
    EXPECT_STREQ(zword(static_cast<int32_t>(again[999].z)), "w999");
    EXPECT_STREQ(hello, "hello");
}

namespace {

// The type selects the element format: 3 to 7 are char, 16-bit int, 32-bit long, float and double.
// Only the y values are listed, since x is the element's index.
struct binary_case {
    const char* what;
    int32_t type;
    bytes_out bytes;
    std::vector<float> want;
};

// Builds input from single bytes, so that a case can stop in the middle of an element.
bytes_out chars(std::initializer_list<unsigned char> b)
{
    bytes_out o;
    o.b = b;
    return o;
}

}  // namespace

TEST_F(input_test, BinaryTypesBigEndian)
{
    const binary_case cases[] = {
        {"char is signed", 3, chars({0x01, 0xff, 0x80, 0x7f}), {1, -1, -128, 127}},
        {"int", 4, bytes_out().i16(1).i16(-2).i16(-32768).i16(0x1234), {1, -2, -32768, 4660}},
        {"int with a partial last element", 4, chars({0x00, 0x05, 0x00}), {5}},
        {"long", 5, bytes_out().i32(65536).i32(-1).i32(16777217), {65536, -1, 16777216}},
        {"long with a partial last element", 5, chars({0, 0, 1, 0, 0, 0, 2}), {256}},
        {"float", 6, bytes_out().f32(1.5f).f32(-2.25f).f32(999999), {1.5f, -2.25f, MISSING}},
        {"float with a partial last element", 6, bytes_out().f32(3).i16(0x4040), {3}},
        {"double rounds to single", 7, bytes_out().f64(0.1).f64(-3.5).f64(16777217), {0.1f, -3.5f, 16777216}},
        {"double with a partial last element", 7, bytes_out().f64(2).i32(0), {2}},
        {"an empty file", 7, bytes_out(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_cycle();
        init_doit();
        open(c.bytes.b, c.type);
        std::vector<float> got;
        for (const auto& p : pass()) {
            EXPECT_EQ(p.x, static_cast<float>(got.size()));
            got.push_back(p.y);
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(input_test, SeekSkipsBytesBeforeEveryPass)
{
    // More values than the cache holds, so the second pass reads the file
    // again, from the seek offset.
    bytes_out b;
    // Twenty 16-bit values fill exactly the 40 bytes of the seek below. A pass that ignored the
    // offset would start with -7 instead of 0.
    for (int i = 0; i < 20; i++)
        b.i16(-7);
    // The values count up from 0 so that the last one equals its index. This needs max_cache to
    // fit in 16 signed bits.
    for (int i = 0; i < max_cache + 1; i++)
        b.i16(static_cast<int16_t>(i));
    run.seek = 40;
    open(b.b, 4);
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first pass" : "second pass");
        const auto pts = pass(first);
        ASSERT_EQ(pts.size(), static_cast<size_t>(max_cache + 1));
        EXPECT_EQ(pts.front(), (pt{0, 0, 1}));
        EXPECT_EQ(pts.back(), (pt{max_cache, max_cache, 1}));
    }
}
