// The screen's picture as a PDF page: one page of the PNG picture's size in
// points, read back by pdfinfo, and the same marks as the PNG, rasterised
// by pdftoppm at 72 dpi (a pixel to a point) and compared with tek_raster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdfinfo.h"
#include "picture.h"
#include "runner.h"
#include "tekdecode.h"
#include "tekpdf.h"
#include "teksvg.h"
#include "tmpdir.h"

namespace {

#define NEEDS_POPPLER()                                                \
    if (std::string(PDFINFO).empty() || std::string(PDFTOPPM).empty()) \
    GTEST_SKIP() << "pdfinfo or pdftoppm is not installed (scripts/deps.sh poppler-utils)"

void write_file(const std::string& path, const std::string& data)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

std::string read_file(const std::string& path)
{
    std::string s;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char b[65536];
        for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;)
            s.append(b, n);
        fclose(f);
    }
    return s;
}

// A page a point to four screen units: 4096 x 3120 units on the tek4014,
// 4096 x 2004 on the tek4025 (its 2000 rows and the step above them).
TEST(TekPdf, OnePageOfTheScreensSize)
{
    NEEDS_POPPLER();
    tmpdir dir;
    const std::vector<tekop> ops = tek_decode(small_plot());
    struct Case {
        int32_t rows;
        const char* size;
    } const cases[] = {
        {3120, "1024 x 780 pts"},
        {2004, "1024 x 501 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string pdf = tek_pdf(ops, c.rows), path = dir / "p.pdf";
        ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
        write_file(path, pdf);
        const pdf_facts f = pdf_info(PDFINFO, path);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(f.pages, "1");
        EXPECT_EQ(f.page_size, c.size);
    }
    // No date in the document: the same stream makes the same bytes.
    EXPECT_EQ(tek_pdf(ops), tek_pdf(ops));
    EXPECT_EQ(tek_pdf(ops).find("/CreationDate"), std::string::npos);
}

// The dark pixels (below half grey) of an image.
std::vector<bool> ink(const tekimage& img)
{
    std::vector<bool> on(img.pixels.size());
    for (size_t i = 0; i < on.size(); i++)
        on[i] = (img.pixels[i] & 255) + (img.pixels[i] >> 8 & 255) + (img.pixels[i] >> 16 & 255) < 3 * 128;
    return on;
}

// Dark pixels of a with no dark pixel of b within a pixel of them: two
// renderers' edges differ by at most a pixel, a lost or moved mark by the
// pen or more.
long stray(const tekimage& a, const tekimage& b)
{
    const std::vector<bool> ia = ink(a), ib = ink(b);
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < b.width && y < b.height && ib[y * b.width + x];
    };
    long n = 0;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            bool near = !ia[y * a.width + x];
            for (int dy = -1; dy <= 1 && !near; dy++)
                for (int dx = -1; dx <= 1 && !near; dx++)
                    near = at(x + dx, y + dy);
            n += !near;
        }
    return n;
}

// The PDF's page rasterised a pixel to a point: 1024 x 780 pixels.
tekimage page_pixels(const tmpdir& dir, const std::string& pdf)
{
    write_file(dir / "p.pdf", pdf);
    const run_result r = run(PDFTOPPM, {"-r", "72", "-png", "-singlefile", dir / "p.pdf", dir / "page"});
    EXPECT_EQ(r.status, 0) << r.err;
    return png_pixels(read_file(dir / "page.png"));
}

TEST(TekPdf, DrawsTheMarksOfThePngPicture)
{
    NEEDS_POPPLER();
    tmpdir dir;
    const std::vector<tekop> ops = tek_decode(small_plot());
    const tekimage png = tek_raster(ops, tek_height, 1024, 780), page = page_pixels(dir, tek_pdf(ops));
    ASSERT_EQ(page.width, 1024);
    ASSERT_EQ(page.height, 780);
    EXPECT_EQ(stray(png, page), 0);
    EXPECT_EQ(stray(page, png), 0);
    // The comparison sees a vector that is missing: the slanted one from
    // (2600, 900) up to the frame's corner, some 560 pixels long.
    std::vector<tekop> fewer;
    for (size_t i = 0; i < ops.size(); i++)
        if (i == 0 || ops[i - 1].kind != tekkind::draw || ops[i - 1].x != 2600 || ops[i - 1].y != 900)
            fewer.push_back(ops[i]);
    ASSERT_EQ(fewer.size() + 1, ops.size());
    EXPECT_GT(stray(png, page_pixels(dir, tek_pdf(fewer))), 400);
}

}  // namespace
