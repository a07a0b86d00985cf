#include "asciitext.h"
#include "drawfix.h"

namespace {

using Letter = DrawFixture;

TEST_F(Letter, StrokeGlyph)
{
    plot_glob->softlt = 1;
    mlabel(100, 50, "+");
    expect_ops({{'m', 100, 50},
                {'m', 102.72, 52.28},
                {'d', 100, 52.28},
                {'d', 101.36, 52.28},
                {'d', 101.36, 50},
                {'d', 101.36, 54.56},
                {'m', 100, 50}},
               drawn());
}

// The stroke font's cells are the record's 3.4 x 5.7 mm: a label whose
// cells would cross the screen's last column (4096 x 350.5 / 4095 =
// 350.586 mm) or row (3117 x 270.9 / 3116 = 270.987 mm) moves in until its
// cells end there, one 3.4 mm cell of "-" at 347.186 mm and 265.287 mm.
TEST_F(Letter, StrokeLabelsStayOnTheScreen)
{
    plot_glob->softlt = 1;
    mlabel(348, 268, "-");
    const double x = 347.186, y = 265.287;
    expect_ops({{'m', x, y}, {'m', x + 4 * 0.68, y + 2 * 1.14}, {'d', x, y + 2 * 1.14}, {'m', x, y}}, drawn());
}

// The terminal's cell is that of the device row in whole units: on the
// tek4010 3.4 mm of 250 mm across 4095 units is 55.69 -> 56 units, 5.7 mm of
// 200 mm over 3116 is 88.8 -> 89; on the envision 3.0 mm gives 51.19 -> 52
// across and 50.53 -> 51 up. A label beyond the top right corner ends in
// the last column (4095) and the top row (3116), the text adjustment of the
// envision included.
TEST_F(Letter, TerminalCellsOfTheDevice)
{
    struct Case {
        const char* device;
        int32_t w, h;
    } cases[] = {{"tek4014", 40, 66}, {"tek4010", 56, 89}, {"envision", 52, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        plot_glob->devnam = c.device;
        minit();
        mopenpl();
        seen = 0;
        mlabel(1000, 1000, "1988");
        const auto got = drawn();
        ASSERT_EQ(3u, got.size()) << show(got);
        EXPECT_EQ(tek_line({tekkind::text, 4096 - 4 * c.w, 3117 - c.h, "1988"}), tek_line(got[1]));
    }
}

TEST_F(Letter, PlotDebugTraces)
{
    plot_glob->softlt = 1;
    plot_glob->chardx = 1.5f;
    pdebug = 1;
    testing::internal::CaptureStdout();
    mlabel(100, 50, "+a");
    const std::string out = testing::internal::GetCapturedStdout();
    pdebug = 0;
    // The text position includes the adjustment; glyph cells step by charxz.
    EXPECT_EQ("plotstr(101.5, 50, \"+a\")\nmlabsoft(101.5, 50, +)\nmlabsoft(104.9, 50, a)\n", out);
}

TEST_F(Letter, CentredStrokeText)
{
    plot_glob->softlt = 1;
    // dx = -(2 * 0.5 - 0.1) * 5 = -4.5 units of 0.68 mm, dy = -2 units of
    // 1.14 mm; the A starts at its vertex (4, 0).
    mclabel(100, 50, "AB", true);
    auto got = drawn();
    ASSERT_GE(got.size(), 2u);
    EXPECT_NEAR(devx(100 + 0.68 * (-4.5 + 4)), got[1].x, 1);
    EXPECT_NEAR(devy(50 + 1.14 * (-2)), got[1].y, 1);

    // a#b overstrikes: both glyphs in one cell, centred as one cell.
    mclabel(100, 50, "a#b", true);
    got = drawn();
    const double dx = -(1 * 0.5 - 0.1) * 5;
    ASSERT_GE(got.size(), 8u);
    EXPECT_NEAR(devx(100 + 0.68 * (dx + 4)), got[1].x, 1);  // A from (4, 0)
    EXPECT_NEAR(devx(100 + 0.68 * (dx + 0)), got[7].x, 1);  // B from (0, 0), same cell
}

TEST_F(Letter, CharactersWithoutStrokesTakeACell)
{
    plot_glob->softlt = 1;
    mlabel(100, 50, "?*1");
    const auto got = drawn();
    // The 1 of the third cell: (2, 0) to (2, 4).
    expect_ops({{'m', 100, 50},
                {'m', 100 + 2 * 3.4 + 2 * 0.68, 50},
                {'d', 100 + 2 * 3.4 + 2 * 0.68, 50 + 4 * 1.14},
                {'m', 100, 50}},
               got);
    mlabel(100, 50, "e");
    const auto e = drawn();
    mlabel(100, 50, "E");
    const auto E = drawn();
    EXPECT_EQ(show(E), show(e));
}

TEST_F(Letter, TerminalCharactersOnEnvision)
{
    plot_glob->devnam = "envision";
    pinit();
    plot_glob->outfile = stream.c_str();
    mopenpl();
    seen = 0;
    mlabel(50, 40, "12");
    const auto got = drawn();
    ASSERT_EQ(3u, got.size()) << show(got);
    // chardx -1.9 and chardy -1.5 shift the text position.
    EXPECT_EQ(static_cast<int32_t>(48.1f * (4095.0f / 240.0f)), got[0].x);
    EXPECT_EQ(static_cast<int32_t>(38.5f * (3116.0f / 185.0f)), got[0].y);
    EXPECT_EQ(tekkind::text, got[1].kind);
    EXPECT_EQ("12", got[1].text);
}

TEST_F(Letter, SymbolOutsideTheDataBoxIsNotDrawn)
{
    setdata(0, 10, 0, 10);
    plot_glob->softlt = 1;
    dlabel(20, 5, "+");
    EXPECT_TRUE(drawn().empty());
    dlabel(5, 5, "+");
    EXPECT_FALSE(drawn().empty());
    EXPECT_EQ(1, currok);
}

}  // namespace

namespace {

// Letters outside ASCII are written as their base letters: UTF-8, and
// Latin-1 bytes where the text is not UTF-8.
TEST(AsciiText, BaseLetters)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain ASCII #1 ~", "plain ASCII #1 ~"},
        {"Temp\xC3\xA9rature 25\xC2\xB0"
         "C",
         "Temperature 25 C"},
        {"\xC3\xBC\xC3\x9C \xC3\x9F \xC5\x92uvre \xC3\x86", "uU ss OEuvre AE"},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA \xC4\x8C\xC3\xA1slav \xC4\xB0zmir",
         "Lodz Caslav Izmir"},
        {"\xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x88\x92"
         "1 \xC2\xB1"
         "2 \xC2\xB5m",
         "- \"q\" -1 +2 um"},
        {"Temp\xE9rature \xB0", "Temperature  "},  // Latin-1 bytes
        {"\xF0\x9F\x8C\x8D \xE6\x9D\xB1", "? ?"},  // outside the tables
        {"\xC3", "A"},                             // cut short: its byte as Latin-1
        {"\xED\xA0\x80", "i ?"},                   // a surrogate is no UTF-8: Latin-1
    };
    for (const auto& c : cases)
        EXPECT_EQ(ascii_text(c.in), c.out) << c.in;
}

// A title and a string keep their letters in the stream; the first text
// that changes gets one note on stderr.
TEST_F(Letter, TextOutsideAsciiKeepsItsLetters)
{
    testing::internal::CaptureStderr();
    mlabel(100, 50, "Temp\xC3\xA9rature");
    mclabel(100, 100,
            "25\xC2\xB0"
            "C",
            false);
    mlabel(100, 150, "plain");
    const std::string err = testing::internal::GetCapturedStderr();
    std::vector<std::string> texts;
    for (const tekop& op : drawn())
        if (op.kind == tekkind::text)
            texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Temperature", "25 C", "plain"}));
    EXPECT_EQ(err, "kivo: text outside ASCII written in ASCII letters: \"Temp\xC3\xA9rature\" as \"Temperature\"\n");
}

}  // namespace
