// The converter program: SVG of the screen after the last erase, the
// decoded listing, its inputs and outputs, and its error messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "runner.h"
#include "termio.h"
#include "tmpdir.h"

namespace {

const std::string move_100_200 = bytes({0x1d, 0x21, 0x60, 0x72, 0x20, 0x59});
const std::string to_4095_3000 = bytes({0x37, 0x63, 0x6e, 0x3f, 0x5f});
const char usage[] = "usage: tek2svg [-d] [-D device] [-o out.svg] [stream]\n";

size_t count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        n++;
    return n;
}

TEST(Tek2svg, Picture)
{
    // A vector that is erased, then a vector, a dot and text.
    const std::string stream = move_100_200 + bytes({0x5f}) + bytes({0x1b, 0x0c}) + move_100_200 + to_4095_3000 +
                               move_100_200 + bytes({0x59, 0x1f}) + "A<";
    const run_result r = run("tek2svg", {}, {.input = stream});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.out.find("viewBox=\"0 0 4096 3120\""), std::string::npos);
    EXPECT_NE(r.out.find("fill=\"#fff\""), std::string::npos);
    EXPECT_EQ(count(r.out, "<line "), 1u);
    EXPECT_NE(r.out.find("<line x1=\"100\" y1=\"2919\" x2=\"4095\" y2=\"119\"/>"), std::string::npos);
    EXPECT_EQ(count(r.out, "<path "), 1u);
    EXPECT_NE(r.out.find("<path d=\"M96,2919a4,4 "), std::string::npos);
    EXPECT_NE(r.out.find("textLength=\"80\""), std::string::npos);
    EXPECT_NE(r.out.find(">A&lt;</text>"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 7), "</svg>\n");
}

TEST(Tek2svg, InputsAndOutputs)
{
    tmpdir dir;
    const std::string in = dir / "plot", out = dir / "out";
    const std::string stream = move_100_200 + to_4095_3000 + bytes({0x1b, 0x17});
    const std::string listing = "move 100 200\ndraw 4095 3000\ncopy\n";
    write_file(in, stream);

    struct Case {
        std::vector<std::string> args;
        std::string input;
        bool to_file;
    } cases[] = {
        {{"-d", in}, "", false},
        {{"-d"}, stream, false},
        {{"-d", "-"}, stream, false},
        {{in, "-d", "-o", out}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        const run_result r = run("tek2svg", c.args, {.input = c.input});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(c.to_file ? read_file(out) : r.out, listing);
        if (c.to_file) {
            EXPECT_EQ(r.out, "");
        }
    }
    const run_result r = run("tek2svg", {"-o", out, in});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(read_file(out), "<line "), 1u);
}

// The options as getopt reads them: an argument joined to its option or
// the next word, options grouped and among the operand, "--" before an
// operand that looks like an option.
TEST(Tek2svg, OptionsAsGetoptReadsThem)
{
    tmpdir dir;
    const std::string in = dir / "plot", out = dir / "out";
    const std::string stream = move_100_200 + to_4095_3000 + bytes({0x1b, 0x17});
    const std::string listing = "move 100 200\ndraw 4095 3000\ncopy\n";
    write_file(in, stream);
    write_file(dir / "-plot", stream);

    struct Case {
        std::vector<std::string> args;
        std::string input;
        bool to_file;
        std::string want;  // the output, or for a picture a part of it
    } cases[] = {
        {{"-o", out, "-d", in}, "", true, listing},
        {{"-o" + out, "-d", in}, "", true, listing},
        {{"-do", out, in}, "", true, listing},
        {{"-do" + out, in}, "", true, listing},
        {{in, "-d"}, "", false, listing},
        {{"-d", "--", "-plot"}, "", false, listing},
        {{"-d", "--", "-"}, stream, false, listing},
        {{"--", "-plot"}, "", false, "viewBox=\"0 0 4096 3120\""},
        {{"-Dtek4025", "-o" + out, in}, "", true, "viewBox=\"0 0 4096 2004\""},
        {{"-D", "tek4025", "--", in}, "", false, "viewBox=\"0 0 4096 2004\""},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args)
            trace += a + " ";
        SCOPED_TRACE(trace);
        std::filesystem::remove(out);
        const run_result r = run("tek2svg", c.args, {.input = c.input, .cwd = dir.path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const std::string got = c.to_file ? read_file(out) : r.out;
        if (c.want == listing) {
            EXPECT_EQ(got, listing);
        } else {
            EXPECT_NE(got.find(c.want), std::string::npos);
        }
        if (c.to_file) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// The picture is the screen of the named terminal type: a vector from the
// origin to the top right corner of the tek4025's 4095 x 2000 units runs
// corner to corner of its 2004 rows (SVG y = rows - 1 - y), where the
// tek4014's 3120 rows leave the upper third empty.
TEST(Tek2svg, ScreenOfTheDevice)
{
    const std::string stream = bytes({0x1d, 0x20, 0x60, 0x60, 0x20, 0x40, 0x2f, 0x63, 0x74, 0x3f, 0x5f});
    struct Case {
        std::vector<std::string> args;
        std::string rows, shown, line;
    } cases[] = {
        {{}, "3120", "780", "<line x1=\"0\" y1=\"3119\" x2=\"4095\" y2=\"1119\"/>"},
        {{"-D", "tek4014"}, "3120", "780", "<line x1=\"0\" y1=\"3119\" x2=\"4095\" y2=\"1119\"/>"},
        {{"-D", "tek4025"}, "2004", "501", "<line x1=\"0\" y1=\"2003\" x2=\"4095\" y2=\"3\"/>"},
        // Names match over 7 characters, as the plot program's do.
        {{"-D", "tek4025x"}, "2004", "501", "<line x1=\"0\" y1=\"2003\" x2=\"4095\" y2=\"3\"/>"},
        {{"-D", "graphon"}, "3120", "780", "<line x1=\"0\" y1=\"3119\" x2=\"4095\" y2=\"1119\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "default" : c.args[1]);
        const run_result r = run("tek2svg", c.args, {.input = stream});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("width=\"1024\" height=\"" + c.shown + "\" viewBox=\"0 0 4096 " + c.rows + "\""),
                  std::string::npos);
        EXPECT_NE(r.out.find("<rect width=\"4096\" height=\"" + c.rows + "\""), std::string::npos);
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
    // The listing does not depend on the screen.
    EXPECT_EQ(run("tek2svg", {"-d", "-D", "tek4025"}, {.input = stream}).out, "move 0 0\ndraw 4095 2000\n");
}

// The y coordinates of the vectors in a picture, lowest and highest.
std::pair<int, int> y_range(const std::string& svg)
{
    int lo = 1 << 30, hi = -1;
    for (size_t at = svg.find(" y1=\""); at != std::string::npos; at = svg.find(" y1=\"", at + 1))
        for (const char* key : {" y1=\"", " y2=\""}) {
            const int y = std::stoi(svg.substr(svg.find(key, at) + 5));
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    return {lo, hi};
}

// A plot on the tek4025 spans its 2000 rows: its frame, which reaches to
// within a tenth of the screen's top and bottom, fills the picture of the
// tek4025, and only the lower two thirds of the tek4014's.
// kivo's own *.svg outfile on the tek4025 is that same picture.
TEST(Tek2svg, KivoPlotOnTheTek4025)
{
    tmpdir dir;
    const std::string tek = dir / "plot.tek";
    const run_result k = run("kivo", {"f", "-", "outfile", tek},
                             {.input = "1\n2\n3\n2\n5\n", .env = {{"KIVODEV", "tek4025"}}});
    ASSERT_EQ(k.status, 0) << k.out;
    const auto [top, bottom] = y_range(run("tek2svg", {"-D", "tek4025", tek}).out);
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 200);
    EXPECT_GT(bottom, 2003 - 200);
    EXPECT_LE(bottom, 2003);
    EXPECT_GT(y_range(run("tek2svg", {tek}).out).first, 1116);
    // An *.svg outfile of the plot is the same picture of the same screen.
    const std::string svg = dir / "plot.svg";
    ASSERT_EQ(
        run("kivo", {"f", "-", "outfile", svg}, {.input = "1\n2\n3\n2\n5\n", .env = {{"KIVODEV", "tek4025"}}}).status,
        0);
    EXPECT_EQ(read_file(svg), run("tek2svg", {"-D", "tek4025", tek}).out);
}

TEST(Tek2svg, Errors)
{
    tmpdir dir;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-x"}, usage},
        {{"-o"}, usage},
        {{"a", "b"}, usage},
        {{"-o", "a", "-o", "b"}, usage},
        {{"-D"}, usage},
        {{"-D", "tek4025", "-D", "tek4014"}, usage},
        {{"-dx"}, usage},
        {{"--out"}, usage},
        {{"-d", "-o"}, usage},
        {{"-oa", "-ob"}, usage},
        {{"--", "a", "b"}, usage},
        {{"-D", "vt100"}, "tek2svg: unknown device vt100\n"},
        {{"-D", "tek40"}, "tek2svg: unknown device tek40\n"},
        {{dir / "missing"}, "tek2svg: cannot open " + dir / "missing" + "\n"},
        {{dir.path}, "tek2svg: cannot read " + dir.path + "\n"},
        {{"-o", dir / "no/out.svg"}, "tek2svg: cannot write " + dir / "no/out.svg" + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const run_result r = run("tek2svg", c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
