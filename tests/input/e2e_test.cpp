// The reader, listing and show through the test builds of kivo and kivom:
// an argument vector in, standard input fed, standard output, standard
// error and status out.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "bottlefile.h"
#include "child.h"
#include "runner.h"
#include "tmpdir.h"

namespace {

struct e2e : ::testing::Test {
    tmpdir dir;
    void SetUp() override
    {
        // Three hourly long samples from 870101.
        write_file(dir / "b1", header(536457600, 3600, 3, 1, 999999).i32(10).i32(-20).i32(30).b);
        write_file(dir / "t1", {'1', ' ', '2', ' ', '3', '\n'});
        std::filesystem::create_directory(dir / "sub");
    }
    run_result kivo(const std::string& prog, const std::vector<std::string>& args, const std::string& in = "")
    {
        return run(prog, args, {.input = in, .cwd = dir.path});
    }
};

struct e2e_case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string kivo_out, kivom_out;  // kivom_out empty: the same as kivo's
    int status = 0;
    std::string err;
};

}  // namespace

TEST_F(e2e, ListingsAndErrors)
{
    const e2e_case cases[] = {
        {"(0, 1.5)", {"f", "-", "cat"}, "1.5\n", "       0             1.5\n", "       0      1.5\n"},
        {"lcat lists as cat",
         {"f", "-", "xy", "lcat"},
         "12345678 3.14159265\n",
         "1.23457e+07        3.141593\n",
         "1.23457e+07  3.14159\n"},
        {"xyz", {"f", "-", "xyz", "cat"}, "1 2 3 4 5 6", "       1        2        3\n       4        5        6\n"},
        {"a bottle given as ASCII",
         {"f", "b1", "cat"},
         "",
         "       0              10\n       1             -20\n       2              30\n",
         "       0       10\n       1      -20\n       2       30\n"},
        {"a bottle from an hour before its begin",
         {"b1", "zaruri", "from", "8612312300", "cat"},
         "",
         "       0          999999\n       1              10\n       2             -20\n       3              30\n",
         "       0   999999\n       1       10\n       2      -20\n       3       30\n"},
        {"show of a bottle",
         {"f", "b1", "show"},
         "",
         "b1:  00:00 01 Jan 1987 001 -> 02:00 01 Jan 1987 001  sec: 3600  long: 3\n",
         "b1:  00:00 01 Jan 1987 001 -> 02:00 01 Jan 1987 001  min: 60  long: 3\n"},
        {"missing file", {"f", "missing"}, "", "", "", 1, "kivo: can't open \"missing\"\n"},
        {"directory", {"f", "sub", "cat"}, "", "", "", 1, "kivo: can't open \"sub\": is a directory\n"},
        {"not a bottle",
         {"f", "t1", "zaruri"},
         "",
         "",
         "",
         1,
         "bopen:  t1 is not a legal zaruri\n12576 = bmagic\nkivo: t1 is not a bottle\n"},
    };
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            const auto r = kivo(prog, c.args, c.input);
            EXPECT_EQ(r.status, c.status);
            const bool kivom = std::string(prog) == "kivom_nowait" && !c.kivom_out.empty();
            EXPECT_EQ(r.out, kivom ? c.kivom_out : c.kivo_out);
            EXPECT_EQ(r.err, c.err);
        }
    }
}

// ASCII numbers are read as fscanf's "%f" reads them: the listing of a
// text file must be what a loop of fscanf and printf gives, commas and
// semicolons counting as blanks. The texts hold plain decimals of every
// form and size (their items cross the reader's blocks), and each one item
// that is no plain decimal, after which reading goes on or stops as fscanf
// decides; where it stops before the end, the status is 1.
TEST_F(e2e, AsciiNumbersAreReadAsFscanfReadsThem)
{
    uint32_t seed = 11;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const auto plain = [&] {
        std::string t;
        switch (next() % 4) {
        case 0: t = std::to_string(static_cast<int32_t>(next()) % 100000); break;
        case 1: t = std::to_string(next() % 1000000) + "." + std::to_string(next() % 10000); break;
        case 2: t = "." + std::to_string(next()) + "e" + std::to_string(static_cast<int>(next() % 90) - 45); break;
        default:
            t = std::to_string(next()) + std::to_string(next()) + std::to_string(next()) + "E-" +
                std::to_string(next() % 30);
            break;
        }
        const uint32_t r = next() % 8;
        return (r == 0 ? "-" : r == 1 ? "+" : "") + t;
    };
    const char* blanks[] = {" ", "\n", "\t", "  \n", "\r\n", "\f", "\v"};
    const char* odd[] = {"inf",    "-Infinity", "nan",   "-nan(12)", "0x1p3", "1e",           "1e+",           "+",
                         "-",      ".",         "1.5,2", "5abc",     "1e5x",  "+-3",          "--3",           "1e39",
                         "-1e-50", "1e-42",     "1.",    "-.5e+1",   "00012", "3.4028235e38", "3.40282357e38", ""};
    int file = 0;
    for (const char* o : odd) {
        std::string text;
        const int before = 4000 + static_cast<int>(next() % 16000);
        for (int k = 0; k < before; k++)
            text += plain() + blanks[next() % 7];
        text += o;
        text += blanks[next() % 7];
        for (int k = 0; k < 50; k++)
            text += plain() + " ";
        const std::string name = "n" + std::to_string(file++);
        write_file(dir / name, std::vector<unsigned char>(text.begin(), text.end()));

        std::string want6, want7;
        std::string blanked = text;
        for (char& c : blanked)
            if (c == ',' || c == ';')
                c = ' ';
        FILE* f = fmemopen(blanked.data(), blanked.size(), "r");
        ASSERT_NE(nullptr, f);
        float v;
        for (int i = 0; fscanf(f, "%f", &v) == 1; i++) {
            // The listing scales y by ymult 1 and yadd 0, which makes -0 a 0.
            const double y = v * 1.0f + 0.0f;
            char line[128];
            snprintf(line, sizeof line, "%8g %15.7g\n", static_cast<double>(static_cast<float>(i)), y);
            want7 += line;
            snprintf(line, sizeof line, "%8g %8g\n", static_cast<double>(static_cast<float>(i)), y);
            want6 += line;
        }
        const bool to_end = feof(f);
        fclose(f);
        SCOPED_TRACE(std::string("odd item \"") + o + "\"");
        const auto r7 = kivo("kivo_nowait", {"f", name, "cat"});
        EXPECT_EQ(to_end ? 0 : 1, r7.status);
        EXPECT_TRUE(want7 == r7.out) << want7.size() << " bytes wanted, " << r7.out.size() << " listed";
        const auto r6 = kivo("kivom_nowait", {"f", name, "cat"});
        EXPECT_TRUE(want6 == r6.out) << want6.size() << " bytes wanted, " << r6.out.size() << " listed";
    }
    // Items longer than the reader's block.
    std::string text = "1 2 " + std::string(70000, '7') + ".5 3 1." + std::string(70000, '0') + "1 4\n";
    write_file(dir / "long", std::vector<unsigned char>(text.begin(), text.end()));
    FILE* f = fopen((dir / "long").c_str(), "r");
    std::string want;
    float v;
    for (int i = 0; fscanf(f, "%f", &v) == 1; i++) {
        char line[128];
        snprintf(line, sizeof line, "%8g %15.7g\n", static_cast<double>(static_cast<float>(i)), static_cast<double>(v));
        want += line;
    }
    fclose(f);
    EXPECT_EQ(want, kivo("kivo_nowait", {"f", "long", "cat"}).out);
}

TEST_F(e2e, ShowOfATextFileIsTheFileUtilitysDescription)
{
    // What `file t1` prints, run from the same directory.
    const std::string want = in_child([this] {
                                 if (chdir(dir.path.c_str()) == 0)
                                     execlp("file", "file", "t1", static_cast<char*>(nullptr));
                                 _exit(127);
                             }).out;
    ASSERT_NE(want, "");
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        SCOPED_TRACE(prog);
        const auto r = kivo(prog, {"f", "t1", "show"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, want);
    }
}

namespace {

// The lines "1" to "n".
std::string count_to(int n)
{
    std::string s;
    for (int i = 1; i <= n; i++)
        s += std::to_string(i) + "\n";
    return s;
}

std::string as_text(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }

}  // namespace

// Standard input past the value cache goes on to a temporary file: the
// listing has every value, and a plot (two passes) is the plot of the same
// text in a file.
TEST_F(e2e, StandardInputOfAnyLength)
{
    for (const int n : {20000, 200000}) {
        SCOPED_TRACE(n);
        const std::string text = count_to(n);
        const auto l = kivo("kivom_nowait", {"f", "-", "cat"}, text);
        EXPECT_EQ(l.status, 0);
        const auto ls = lines(l.out);
        ASSERT_EQ(ls.size(), static_cast<size_t>(n));
        EXPECT_EQ(ls.front(), "       0        1");
        char last[64];
        snprintf(last, sizeof last, "%8g %8g", static_cast<double>(n - 1), static_cast<double>(n));
        EXPECT_EQ(ls.back(), last);

        write_file(dir / "long.txt", std::vector<unsigned char>(text.begin(), text.end()));
        const auto from_file = kivo("kivo_nowait", {"f", "long.txt", "outfile", "file.tek"});
        const auto from_stdin = kivo("kivo_nowait", {"f", "-", "outfile", "stdin.tek"}, text);
        EXPECT_EQ(from_stdin.status, 0) << from_stdin.out;
        EXPECT_EQ(from_stdin.out, from_file.out);
        const auto pic = read_file(dir / "stdin.tek");
        EXPECT_GT(pic.size(), 1000u);
        EXPECT_TRUE(pic == read_file(dir / "file.tek"));
    }
}

// A bottle on standard input is read as the bottle: listed, shown and
// plotted as the same bottle in a file is.
TEST_F(e2e, BottleOnStandardInput)
{
    // 30000 float samples: more than the value cache holds.
    bytes_out big = header(536457600, 60, 30000, 2, -7);
    for (int i = 0; i < 30000; i++)
        big.f32(i % 97 == 3 ? -7.0f : static_cast<float>(i % 1000) / 8);
    write_file(dir / "big", big.b);
    const std::string b1 = as_text(read_file(dir / "b1"));
    const std::string bigtext = as_text(big.b);
    struct {
        const char* what;
        std::vector<std::string> file_args, stdin_args;
        std::string input;
    } const cases[] = {
        {"listing", {"f", "b1", "cat"}, {"f", "-", "cat"}, b1},
        {"listing from an hour before",
         {"f", "b1", "from", "8612312300", "cat"},
         {"f", "-", "from", "8612312300", "cat"},
         b1},
        {"zaruri keyword", {"f", "b1", "zaruri", "cat"}, {"f", "-", "zaruri", "cat"}, b1},
        {"long listing", {"f", "big", "cat"}, {"f", "-", "cat"}, bigtext},
    };
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            const auto want = kivo(prog, c.file_args);
            const auto got = kivo(prog, c.stdin_args, c.input);
            EXPECT_EQ(got.status, 0);
            EXPECT_GT(got.out.size(), 0u);
            EXPECT_EQ(got.out, want.out);
        }
        SCOPED_TRACE(prog);
        const auto show_file = kivo(prog, {"f", "b1", "show"});
        const auto show_stdin = kivo(prog, {"f", "-", "show"}, b1);
        EXPECT_EQ(show_stdin.status, 0);
        EXPECT_EQ(show_stdin.out, "-:" + show_file.out.substr(3));
        // The picture, made by the only command line of each.
        const auto want = kivo(prog, {"f", "big", "outfile", "file.tek"});
        const auto got = kivo(prog, {"f", "-", "outfile", "stdin.tek"}, bigtext);
        EXPECT_EQ(got.status, 0) << got.out;
        EXPECT_GT(read_file(dir / "stdin.tek").size(), 1000u);
        EXPECT_TRUE(read_file(dir / "stdin.tek") == read_file(dir / "file.tek"));
    }
}

// Text on standard input whose start cannot be told from a bottle's with
// one byte is read in full all the same: listed as the text in a file is.
TEST_F(e2e, StandardInputLookedAtForABottle)
{
    struct {
        const char* what;
        std::vector<std::string> args;  // "-" or "t" for the input
        std::string text;
    } const cases[] = {
        {"the magic's first byte, then no bottle", {"xy", "xdate", "cat"}, "\x01x 2\n"},
        {"the magic's first byte alone", {"cat"}, "\x01"},
        {"empty", {"cat"}, ""},
        {"numbers", {"cat"}, "1 2 3\n"},
        {"seek has no effect on standard input", {"seek", "2", "cat"}, "123 4 5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir / "t", std::vector<unsigned char>(c.text.begin(), c.text.end()));
        std::vector<std::string> from_stdin{"f", "-"}, from_file{"f", "t"};
        from_stdin.insert(from_stdin.end(), c.args.begin(), c.args.end());
        from_file.insert(from_file.end(), c.args.begin(), c.args.end());
        if (std::string(c.what).starts_with("seek"))
            from_file.erase(from_file.begin() + 2, from_file.begin() + 4);
        const auto want = kivo("kivo_nowait", from_file);
        const auto got = kivo("kivo_nowait", from_stdin, c.text);
        EXPECT_EQ(got.status, want.status);
        EXPECT_EQ(got.out, want.out);
    }
    // A shown text is described as file(1) describes the same pipe.
    const auto want_show = in_child([] { execlp("file", "file", "--", "-", static_cast<char*>(nullptr)); }, "1 2 3\n");
    ASSERT_NE(want_show.out, "");
    EXPECT_EQ(kivo("kivo_nowait", {"f", "-", "show"}, "1 2 3\n").out, want_show.out);
    EXPECT_EQ(kivo("kivo_nowait", {"f", "-", "zaruri", "cat"}, "1 2 3\n").err,
              "bopen:  - is not a legal zaruri\n12576 = bmagic\nkivo: - is not a bottle\n");
}

// A temporary file that cannot be made or written is an error, never a
// plot of part of the input.
TEST_F(e2e, TemporaryFileThatFails)
{
    const std::string missing = dir / "missing";
    const std::string made = "kivo: can't make the temporary file for standard input in " + missing +
                             ": No such file or directory\n";
    struct {
        const char* what;
        std::vector<std::string> args;
        std::string input, tmpdir;
        std::optional<rlim_t> limit;
        std::string err;
    } const cases[] = {
        {"missing folder", {"f", "-", "outfile", "p.tek"}, count_to(20000), missing, {}, made},
        {"bottle, missing folder", {"f", "-", "cat"}, as_text(read_file(dir / "b1")), missing, {}, made},
        {"file too large",
         {"f", "-", "outfile", "p.tek"},
         count_to(20000),
         dir.path,
         8192,
         "kivo: can't write the temporary file for standard input in " + dir.path + ": File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r =
            run("kivo_nowait", c.args,
                {.input = c.input, .cwd = dir.path, .env = {{"TMPDIR", c.tmpdir}}, .file_size_limit = c.limit});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // The listing's one pass needs no temporary file.
    const auto l = run("kivo_nowait", {"f", "-", "cat"}, {.input = count_to(20000), .env = {{"TMPDIR", missing}}});
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(lines(l.out).size(), 20000u);
}

// What the ASCII reader takes between numbers, the header and comment
// lines, dates in a date column, and the message and status at an item
// that is no value. Listed by kivo's cat as "%8g %15.7g"; the times are
// seconds from 1970 worked out by hand.
TEST_F(e2e, AsciiSeparatorsHeadersDatesAndBadItems)
{
    struct reader_case {
        const char* what;
        std::string text;
        std::vector<std::string> args;  // after "f d.txt"
        std::string out, err;
        int status = 0;
    };
    const std::vector<std::string> xy = {"xy", "cat"}, dates = {"xy", "xdate", "cat"};
    const std::string pairs = "       1               2\n       3               4\n";
    const reader_case cases[] = {
        {"blanks", "1 2\n3 4\n", xy, pairs, ""},
        {"commas", "1,2\n3,4\n", xy, pairs, ""},
        {"semicolons", "1;2\n3;4\n", xy, pairs, ""},
        {"tabs", "1\t2\n3\t4\n", xy, pairs, ""},
        {"a comma is never a decimal point",
         "1,5 2,5\n",
         {"cat"},
         "       0               1\n       1               5\n       2               2\n       3               5\n",
         ""},
        {"a header line", "t,temp\n1,2\n3,4\n", xy, pairs, "kivo: d.txt: header line skipped: \"t,temp\"\n"},
        {"a header of blanks and semicolons", "time ; temp \r\n1;2\r\n3;4\r\n", xy, pairs,
         "kivo: d.txt: header line skipped: \"time ; temp\"\n"},
        {"comments and mixed separators", "# made by hand\n1, 2\n  # an indented comment\n3;4\t\n", xy, pairs, ""},
        {"a bad item in line 3", "1,2\n3,4\nabc,6\n7,8\n", xy, pairs, "kivo: d.txt line 3: \"abc\" is not a number\n",
         1},
        {"a first line with a number is no header", "abc 5\n1 2\n", xy, "",
         "kivo: d.txt line 1: \"abc\" is not a number\n", 1},
        {"a '#' after an item is no comment", "1 2 # x\n", xy, "       1               2\n",
         "kivo: d.txt line 1: \"#\" is not a number\n", 1},
        {"ISO dates", "1970-01-01T06:00 1\n1970-01-02 2\n", dates,
         "   21600               1\n   86400               2\n", ""},
        {"ISO dates with Z and offsets",
         "1970-01-01T06:00+01:00,1\n1970-01-01T06:00-0700,2\n1970-01-01T00:20:30.5Z,3\n2024-03-01T00:00,5.2\n", dates,
         "   18000               1\n   46800               2\n  1230.5               3\n1.70925e+09             5.2\n",
         ""},
        {"compact dates", "700101 1\n70j002 2\n7001010020 3\n700101.5 4\n", dates,
         "       0               1\n   86400               2\n    1200               3\n     0.5               4\n",
         ""},
        {"a header over dates", "time,value\n1970-01-02,1\n", dates, "   86400               1\n",
         "kivo: d.txt: header line skipped: \"time,value\"\n"},
        {"an item that is no date", "1970-01-01 1\n1970-13-01 2\n", dates, "       0               1\n",
         "kivo: d.txt line 2: \"1970-13-01\" is not a date\n", 1},
        {"an empty file", "", xy, "", "kivo: d.txt: no data\n"},
        {"only a header and comments", "a,b\n# none\n", xy, "",
         "kivo: d.txt: header line skipped: \"a,b\"\nkivo: d.txt: no data\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir / "d.txt", std::vector<unsigned char>(c.text.begin(), c.text.end()));
        std::vector<std::string> args = {"f", "d.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = kivo("kivo_nowait", args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        // Standard input is read the same way and named so.
        args[1] = "-";
        const auto s = kivo("kivo_nowait", args, c.text);
        EXPECT_EQ(s.out, c.out);
        std::string err = c.err;
        for (size_t at; (at = err.find("d.txt")) != std::string::npos;)
            err.replace(at, 5, "standard input");
        EXPECT_EQ(s.err, err);
        EXPECT_EQ(s.status, c.status);
    }
}

// A plot of more values than the cache holds reads the file again for its
// drawing pass: the header note and the message come once all the same.
TEST_F(e2e, AsciiMessagesComeOncePerInput)
{
    std::string text = "t,v\n";
    for (int i = 1; i <= 6000; i++)
        text += std::to_string(i) + "\n";
    text += "bad\n";
    write_file(dir / "big.txt", std::vector<unsigned char>(text.begin(), text.end()));
    const auto r = kivo("kivo_nowait", {"f", "big.txt", "outfile", "o.tek"});
    EXPECT_EQ(r.err, "kivo: big.txt: header line skipped: \"t,v\"\nkivo: big.txt line 6002: \"bad\" is not a number\n");
    EXPECT_EQ(r.status, 1);
}
