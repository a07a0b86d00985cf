// tek2svg's PNG and PDF pictures: an -o name ending in .png gets the screen
// as a 1024 x 780 PNG, a pixel to four screen units, and one ending in .pdf
// a page of 1024 x 780 points, where the build has cairo; without cairo the
// program refuses such names.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#if KIVO_HAVE_CAIRO
#include <cairo.h>
#endif

#include "pdfinfo.h"
#include "runner.h"
#include "termio.h"
#include "tmpdir.h"

namespace {

// The full address of (x, y): HiY, Extra, LoY, HiX, LoX.
std::string address(int x, int y)
{
    return bytes({0x20 + (y >> 7), 0x60 + (x & 3) + 4 * (y & 3), 0x60 + ((y >> 2) & 31), 0x20 + (x >> 7),
                  0x40 + ((x >> 2) & 31)});
}

// A frame whose sides fall on pixel centres: screen x 402 and 3602 are
// picture x 100.5 and 900.5; screen y 317 and 2917 are picture rows
// (3119 - y) / 4 = 700.5 and 50.5. The one-pixel pen then covers columns
// 100 and 900 and rows 50 and 700 whole.
const int left = 402, right = 3602, bottom = 317, top = 2917;
const int col_left = 100, col_right = 900, row_top = 50, row_bottom = 700;

std::string frame()
{
    return bytes({0x1d}) + address(left, bottom) + address(right, bottom) + address(right, top) + address(left, top) +
           address(left, bottom);
}

#if KIVO_HAVE_CAIRO

uint32_t be32(const std::string& b, size_t at)
{
    return uint32_t{static_cast<unsigned char>(b[at])} << 24 | uint32_t{static_cast<unsigned char>(b[at + 1])} << 16 |
           uint32_t{static_cast<unsigned char>(b[at + 2])} << 8 | static_cast<unsigned char>(b[at + 3]);
}

// Grey level 0..255 of a pixel of a PNG, read back through cairo.
struct png_image {
    cairo_surface_t* s;
    explicit png_image(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~png_image() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    int grey(int x, int y) const
    {
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        const uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
        return static_cast<int>(((px >> 16 & 255) + (px >> 8 & 255) + (px & 255)) / 3);
    }
};

TEST(Tek2png, FrameOnAWhiteScreen)
{
    tmpdir dir;
    const std::string in = dir / "frame.tek", out = dir / "frame.png";
    // A line drawn before the erase is not on the screen.
    write_file(in, bytes({0x1d}) + address(2000, 1500) + address(2100, 1600) + bytes({0x1b, 0x0c}) + frame());
    const run_result r = run("tek2svg", {"-o", out, in});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    // The signature and the size in the header chunk.
    const std::string png = read_file(out);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(png, 16), 1024u);
    EXPECT_EQ(be32(png, 20), 780u);

    const png_image img(out);
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.width(), 1024);
    ASSERT_EQ(img.height(), 780);
    // Along every side, away from the corners, the pen is dark.
    for (int x = col_left + 2; x <= col_right - 2; x += 7) {
        EXPECT_LT(img.grey(x, row_top), 64) << "top side at " << x;
        EXPECT_LT(img.grey(x, row_bottom), 64) << "bottom side at " << x;
    }
    for (int y = row_top + 2; y <= row_bottom - 2; y += 7) {
        EXPECT_LT(img.grey(col_left, y), 64) << "left side at " << y;
        EXPECT_LT(img.grey(col_right, y), 64) << "right side at " << y;
    }
    // Beside the sides, outside, and on the erased line (picture (506.5,
    // 398.25) and (512.5, 392.25)): white.
    const int white[][2] = {{col_left - 2, 300},
                            {col_left + 2, 300},
                            {col_right + 2, 300},
                            {500, row_top - 2},
                            {500, row_bottom + 2},
                            {10, 10},
                            {1020, 775},
                            {506, 398},
                            {512, 392}};
    for (const auto& p : white)
        EXPECT_EQ(img.grey(p[0], p[1]), 255) << p[0] << "," << p[1];
}

// On the tek4025's screen of 2004 rows the picture is 1024 x 501: a frame
// with its top at y 1917 and its bottom at 317 has them on rows
// (2003 - y) / 4 = 21.5 and 421.5, so rows 21 and 421 are dark.
TEST(Tek2png, ScreenOfTheTek4025)
{
    tmpdir dir;
    const std::string in = dir / "frame.tek", out = dir / "frame.png";
    const int top25 = 1917;
    write_file(in, bytes({0x1d}) + address(left, bottom) + address(right, bottom) + address(right, top25) +
                       address(left, top25) + address(left, bottom));
    const run_result r = run("tek2svg", {"-D", "tek4025", "-o", out, in});
    ASSERT_EQ(r.status, 0) << r.err;
    const png_image img(out);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.width(), 1024);
    EXPECT_EQ(img.height(), 501);
    for (int x = col_left + 2; x <= col_right - 2; x += 7) {
        EXPECT_LT(img.grey(x, 21), 64) << "top side at " << x;
        EXPECT_LT(img.grey(x, 421), 64) << "bottom side at " << x;
        EXPECT_EQ(img.grey(x, 19), 255) << "above the top at " << x;
        EXPECT_EQ(img.grey(x, 423), 255) << "below the bottom at " << x;
    }
}

TEST(Tek2png, NamesAndOtherOutputs)
{
    tmpdir dir;
    const std::string in = dir / "frame.tek";
    write_file(in, frame());
    // The suffix in any case picks PNG or PDF; -d still lists; .svg and
    // any other name are SVG.
    struct Case {
        std::vector<std::string> args;
        const char* out;
        std::string starts;
    } const cases[] = {
        {{"-o", dir / "a.PNG", in}, "a.PNG", "\x89PNG"},
        {{"-d", "-o", dir / "b.png", in}, "b.png", "move 402 317\n"},
        {{"-o", dir / "c.svg", in}, "c.svg", "<?xml"},
        {{"-o", dir / "d.Pdf", in}, "d.Pdf", "%PDF-"},
        {{"-d", "-o", dir / "e.pdf", in}, "e.pdf", "move 402 317\n"},
        {{"-o", dir / "f.pdf.txt", in}, "f.pdf.txt", "<?xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const run_result r = run("tek2svg", c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(dir / c.out).rfind(c.starts, 0), 0u);
    }
    for (const char* name : {"no/x.png", "no/x.pdf"}) {
        const run_result r = run("tek2svg", {"-o", dir / name, in});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tek2svg: cannot write " + dir / name + "\n");
    }
}

// One page of the screen's size, a point to four screen units, as pdfinfo
// reads it: 4096 x 3120 units on the tek4014, 4096 x 2004 on the tek4025.
TEST(Tek2png, APdfPageOfTheScreen)
{
    if (std::string(PDFINFO).empty())
        GTEST_SKIP() << "pdfinfo is not installed (scripts/deps.sh poppler-utils)";
    tmpdir dir;
    const std::string in = dir / "frame.tek", out = dir / "frame.pdf";
    write_file(in, frame());
    struct Case {
        std::vector<std::string> device;
        const char* size;
    } const cases[] = {
        {{}, "1024 x 780 pts"},
        {{"-D", "tek4025"}, "1024 x 501 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<std::string> args = c.device;
        args.insert(args.end(), {"-o", out, in});
        const run_result r = run("tek2svg", args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        const pdf_facts f = pdf_info(PDFINFO, out);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(f.pages, "1");
        EXPECT_EQ(f.page_size, c.size);
    }
}

#else

TEST(Tek2png, RefusedWithoutCairo)
{
    tmpdir dir;
    const std::string in = dir / "frame.tek";
    write_file(in, frame());
    for (const char* kind : {"PNG", "PDF"}) {
        const std::string name = std::string("x.") + kind;
        const run_result r = run("tek2svg", {"-o", dir / name, in});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tek2svg: " + std::string(kind) +
                             " pictures are not available: this tek2svg was built without cairo\n");
        EXPECT_FALSE(std::filesystem::exists(dir / name));
    }
    const run_result h = run("tek2svg", {"--help"});
    EXPECT_NE(h.out.find("PNG pictures are not available"), std::string::npos);
    EXPECT_NE(h.out.find("PDF pictures are not available"), std::string::npos);
}

#endif

}  // namespace
