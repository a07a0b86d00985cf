// The reader, listing and show through the test builds of kivo and kivom:
// an argument vector in, standard input fed, standard output and status out.
#include <cstdio>
#include <filesystem>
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
        {"missing file", {"f", "missing"}, "", "kivo: can't open \"missing\"\n", "", 1},
        {"directory", {"f", "sub", "cat"}, "", "kivo: can't open \"sub\": is a directory\n", "", 1},
        {"not a bottle",
         {"f", "t1", "zaruri"},
         "",
         "bopen:  t1 is not a legal zaruri\n12576 = bmagic\nkivo: t1 is not a bottle\n",
         "",
         1},
    };
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            const auto r = kivo(prog, c.args, c.input);
            EXPECT_EQ(r.status, c.status);
            const bool kivom = std::string(prog) == "kivom_nowait" && !c.kivom_out.empty();
            EXPECT_EQ(r.out, kivom ? c.kivom_out : c.kivo_out);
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
