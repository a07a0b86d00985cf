// The converter program: SVG of the screen after the last erase, the
// decoded listing, its inputs and outputs, and its error messages.
#include <gtest/gtest.h>

#include "runner.h"
#include "termio.h"
#include "tmpdir.h"

namespace {

const std::string move_100_200 = bytes({0x1d, 0x21, 0x60, 0x72, 0x20, 0x59});
const std::string to_4095_3000 = bytes({0x37, 0x63, 0x6e, 0x3f, 0x5f});
const char usage[] = "usage: tek2svg [-d] [-o out.svg] [stream]\n";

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
    const std::string stream = move_100_200 + bytes({0x5f}) + bytes({0x1b, 0x0c}) + move_100_200 +
                               to_4095_3000 + move_100_200 + bytes({0x59, 0x1f}) + "A<";
    const run_result r = run("tek2svg", {}, {.input = stream});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.out.find("viewBox=\"0 0 4096 3120\""), std::string::npos);
    EXPECT_NE(r.out.find("fill=\"#fff\""), std::string::npos);
    EXPECT_EQ(count(r.out, "<line "), 1u);
    EXPECT_NE(r.out.find("<line x1=\"100\" y1=\"2919\" x2=\"4095\" y2=\"119\"/>"), std::string::npos);
    EXPECT_EQ(count(r.out, "<circle "), 1u);
    EXPECT_NE(r.out.find("<circle cx=\"100\" cy=\"2919\""), std::string::npos);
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
