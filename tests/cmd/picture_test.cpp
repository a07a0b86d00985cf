// An outfile named *.svg, *.png or *.pdf holds the picture that tek2svg
// makes of the byte stream the same command line writes into any other
// outfile; a picture that cannot be written ends the program like the byte
// stream. Without cairo, PNG and PDF names are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bottlefile.h"
#include "pdfinfo.h"
#include "runner.h"
#include "tmpdir.h"

namespace {

const run_opts tek4014{.env = {{"KIVODEV", "tek4014"}}};
const char* const progs[] = {"kivo_nowait", "kivom_nowait"};
// The converter lives beside the programs, not among their test builds.
const char tek2svg[] = "../bin/tek2svg";

std::string text_of(const std::string& path)
{
    const std::vector<unsigned char> b = read_file(path);
    return {b.begin(), b.end()};
}

std::vector<std::string> with(std::vector<std::string> args, const std::string& outfile)
{
    for (std::string& a : args)
        if (a == "OUT")
            a = outfile;
    return args;
}

struct Pictures : ::testing::Test {
    tmpdir dir;
    std::string a = dir / "a.txt", bot = dir / "b.bot";

    void SetUp() override
    {
        std::ofstream(a) << "1 2 3\n4 1 -2\n";
        // Five int samples from 1987-01-01 at 60 s, the fourth missing.
        bytes_out o = header(536457600.0, 60.0f, 5, 0, 32767);
        o.i16(10).i16(-3).i16(7).i16(32767).i16(2);
        write_file(bot, o.b);
    }
};

TEST_F(Pictures, AnSvgOutfileIsWhatTek2svgMakesOfTheStream)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;  // OUT stands for the outfile
        const char* name;               // of the picture
    } const cases[] = {
        {"ASCII plot", {"f", "A", "outfile", "OUT"}, "p.svg"},
        {"bottle with a title to escape", {"outfile", "OUT", "f", "B", "title", "<x> & \"y\""}, "p.svg"},
        {"points", {"f", "A", "point", "outfile", "OUT"}, "p.svg"},
        {"two plots", {"outfile", "OUT", "f", "A", "top", ",", "f", "B", "bot", "mstring", "10", "10", "hi"}, "p.svg"},
        {"an erase before the second plot", {"outfile", "OUT", "f", "A", ",", "f", "B", "erase"}, "p.svg"},
        {"upper case", {"f", "B", "outfile", "OUT"}, "P.SVG"},
    };
    for (const char* prog : progs)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            std::vector<std::string> args = c.args;
            for (std::string& w : args)
                w = w == "A" ? a : w == "B" ? bot : w;
            const std::string tek = dir / "p.tek", svg = dir / c.name;
            const run_result rt = run(prog, with(args, tek), tek4014);
            const run_result rs = run(prog, with(args, svg), tek4014);
            ASSERT_EQ(rt.status, 0);
            ASSERT_EQ(rs.status, 0);
            EXPECT_EQ(rs.err, "");
            EXPECT_EQ(rs.out, rt.out);  // nothing more on the terminal, nothing less
            EXPECT_FALSE(read_file(tek).empty());

            const run_result conv = run(tek2svg, {tek});
            ASSERT_EQ(conv.status, 0);
            EXPECT_NE(conv.out.find("<line "), std::string::npos);
            EXPECT_EQ(text_of(svg), conv.out);
        }
}

TEST_F(Pictures, TheEraseLeavesOnlyTheSecondPlot)
{
    // The first plot's title is gone from the picture, the second's is there.
    const std::string svg = dir / "e.svg";
    const run_result r = run("kivo_nowait",
                             {"outfile", svg, "f", a, "title", "first", ",", "f", bot, "erase", "title", "second"},
                             tek4014);
    ASSERT_EQ(r.status, 0);
    const std::string pic = text_of(svg);
    EXPECT_EQ(pic.find(">first<"), std::string::npos);
    EXPECT_NE(pic.find(">second<"), std::string::npos);
}

TEST_F(Pictures, APictureOnAPipeOrDeviceIsWrittenOnceAtTheEnd)
{
    // Through a name that leads to standard output, the picture comes out
    // there whole, once, also when an erase reopens the outfile.
    const std::string tek = dir / "p.tek";
    std::vector<std::string> endings = {".svg"};
    if (KIVO_HAVE_CAIRO)
        endings.insert(endings.end(), {".png", ".pdf"});
    for (const std::vector<std::string>& plot : {std::vector<std::string>{"f", a}, {"f", a, "erase"}})
        for (const std::string& ending : endings) {
            SCOPED_TRACE(plot.back() + " " + ending);
            const std::string out = dir / ("out" + ending), conv = dir / ("conv" + ending);
            std::filesystem::remove(out);
            std::filesystem::create_symlink("/dev/stdout", out);
            std::vector<std::string> args = plot;
            args.insert(args.end(), {"outfile", tek});
            ASSERT_EQ(run("kivo_nowait", args, tek4014).status, 0);
            args.back() = out;
            const run_result rs = run("kivo_nowait", args, tek4014);
            EXPECT_EQ(rs.status, 0);
            EXPECT_EQ(rs.err, "");
            ASSERT_EQ(run(tek2svg, {"-o", conv, tek}).status, 0);
            EXPECT_EQ(rs.out, text_of(conv));
        }
}

#if KIVO_HAVE_CAIRO

TEST_F(Pictures, APngOrPdfOutfileIsWhatTek2svgMakesOfTheStream)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;  // OUT stands for the outfile
        const char* name;               // of the picture
    } const cases[] = {
        {"ASCII plot", {"f", "A", "outfile", "OUT"}, "p.png"},
        {"ASCII plot", {"f", "A", "outfile", "OUT"}, "p.pdf"},
        {"bottle with a title", {"outfile", "OUT", "f", "B", "title", "run 1"}, "p.pdf"},
        {"an erase before the second plot", {"outfile", "OUT", "f", "A", ",", "f", "B", "erase"}, "p.png"},
        {"an erase before the second plot", {"outfile", "OUT", "f", "A", ",", "f", "B", "erase"}, "p.pdf"},
        {"upper case", {"f", "B", "outfile", "OUT"}, "P.PNG"},
        {"mixed case", {"f", "B", "outfile", "OUT"}, "P.Pdf"},
    };
    for (const char* prog : progs)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what + " into " + c.name);
            std::vector<std::string> args = c.args;
            for (std::string& w : args)
                w = w == "A" ? a : w == "B" ? bot : w;
            const std::string tek = dir / "p.tek", pic = dir / c.name;
            const std::string conv = dir / ("conv" + std::string(c.name).substr(1));
            const run_result rt = run(prog, with(args, tek), tek4014);
            const run_result rp = run(prog, with(args, pic), tek4014);
            ASSERT_EQ(rt.status, 0);
            ASSERT_EQ(rp.status, 0);
            EXPECT_EQ(rp.err, "");
            EXPECT_EQ(rp.out, rt.out);
            ASSERT_EQ(run(tek2svg, {"-o", conv, tek}).status, 0);
            EXPECT_FALSE(text_of(conv).empty());
            EXPECT_EQ(text_of(pic), text_of(conv));
        }
}

uint32_t be32(const std::string& b, size_t at)
{
    return uint32_t{static_cast<unsigned char>(b[at])} << 24 | uint32_t{static_cast<unsigned char>(b[at + 1])} << 16 |
           uint32_t{static_cast<unsigned char>(b[at + 2])} << 8 | static_cast<unsigned char>(b[at + 3]);
}

// The screen of the terminal type in use, a pixel or a point to four of
// its units: 4096 x 3120 on the tek4014, 4096 x 2004 on the tek4025.
TEST_F(Pictures, PngAndPdfOutfilesHoldTheScreen)
{
    struct Case {
        const char* device;
        uint32_t width, height;
        const char* page;
    } const cases[] = {
        {"tek4014", 1024, 780, "1024 x 780 pts"},
        {"tek4025", 1024, 501, "1024 x 501 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const run_opts o{.env = {{"KIVODEV", c.device}}};
        const std::string png = dir / "p.png", pdf = dir / "p.pdf";
        ASSERT_EQ(run("kivo_nowait", {"f", a, "outfile", png}, o).status, 0);
        const std::string b = text_of(png);
        ASSERT_GE(b.size(), 24u);
        EXPECT_EQ(b.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(b.substr(12, 4), "IHDR");
        EXPECT_EQ(be32(b, 16), c.width);
        EXPECT_EQ(be32(b, 20), c.height);

        ASSERT_EQ(run("kivo_nowait", {"f", a, "outfile", pdf}, o).status, 0);
        EXPECT_EQ(text_of(pdf).rfind("%PDF-", 0), 0u);
        if (std::string(PDFINFO).empty()) {
            GTEST_SKIP() << "pdfinfo is not installed (scripts/deps.sh poppler-utils)";
        }
        const pdf_facts f = pdf_info(PDFINFO, pdf);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(f.pages, "1");
        EXPECT_EQ(f.page_size, c.page);
    }
}

#else

TEST_F(Pictures, PngAndPdfOutfilesAreRefusedWithoutCairo)
{
    for (const char* prog : progs)
        for (const char* kind : {"PNG", "PDF"}) {
            SCOPED_TRACE(std::string(prog) + " " + kind);
            const std::string pic = dir / ("p." + std::string(kind));
            const run_result r = run(prog, {"f", a, "outfile", pic}, tek4014);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");  // nothing goes to the terminal instead
            EXPECT_EQ(r.err, "kivo: can't write outfile \"" + pic + "\": " + kind +
                                 " pictures are not available: this kivo was built without cairo\n");
            EXPECT_FALSE(std::filesystem::exists(pic));
        }
}

#endif

TEST_F(Pictures, APictureThatCannotBeWrittenIsAnError)
{
    const std::string small = dir / "small.svg", full = dir / "full.svg", missing = dir / "no-such-dir/x.svg";
    std::filesystem::create_symlink("/dev/full", full);
    struct Case {
        const char* what;
        std::string outfile;
        run_opts opts;
        std::string err;
    } const cases[] = {
        {"a file that may not grow",
         small,
         {.env = tek4014.env, .file_size_limit = 2000},
         "kivo: can't write outfile \"" + small + "\": File too large\n"},
        {"a full device", full, tek4014, "kivo: can't write outfile \"" + full + "\": No space left on device\n"},
        {"a folder that is not there", missing, tek4014,
         "kivo: can't open outfile \"" + missing + "\": No such file or directory\n"},
    };
    for (const char* prog : progs)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            const run_result r = run(prog, {"f", bot, "outfile", c.outfile}, c.opts);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, c.err);
        }
}

}  // namespace
