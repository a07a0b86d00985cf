// The reader, listing and show through the test builds of kivo and kivom:
// an argument vector in, standard input fed, standard output and status out.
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
        {"lcat lists as cat", {"f", "-", "xy", "lcat"}, "12345678 3.14159265\n", "1.23457e+07        3.141593\n",
         "1.23457e+07  3.14159\n"},
        {"xyz", {"f", "-", "xyz", "cat"}, "1 2 3 4 5 6", "       1        2        3\n       4        5        6\n"},
        {"a bottle given as ASCII", {"f", "b1", "cat"}, "",
         "       0              10\n       1             -20\n       2              30\n",
         "       0       10\n       1      -20\n       2       30\n"},
        {"a bottle from an hour before its begin", {"b1", "zaruri", "from", "8612312300", "cat"}, "",
         "       0          999999\n       1              10\n       2             -20\n       3              30\n",
         "       0   999999\n       1       10\n       2      -20\n       3       30\n"},
        {"show of a bottle", {"f", "b1", "show"}, "",
         "b1:  00:00 01 Jan 1987 001 -> 02:00 01 Jan 1987 001  sec: 3600  long: 3\n",
         "b1:  00:00 01 Jan 1987 001 -> 02:00 01 Jan 1987 001  min: 60  long: 3\n"},
        {"missing file", {"f", "missing"}, "", "kivo: can't open \"missing\"\n", "", 1},
        {"directory", {"f", "sub", "cat"}, "", "kivo: can't open \"sub\": is a directory\n", "", 1},
        {"not a bottle", {"f", "t1", "zaruri"}, "",
         "bopen:  t1 is not a legal zaruri\n12576 = bmagic\nkivo: t1 is not a bottle\n", "", 1},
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
