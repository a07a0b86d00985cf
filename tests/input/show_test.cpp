// The show of show and s: a bottle's name and summary line; for any other
// file the system's file-type utility, started without a shell.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bottlefile.h"
#include "child.h"
#include "fixture.h"
#include "input.h"
#include "program.h"

namespace {

// What the utility itself prints for the name, run from the directory.
std::string file_utility(const std::string& cwd, const std::string& name)
{
    return in_child([&] {
               if (chdir(cwd.c_str()) == 0)
                   execlp("file", "file", name.c_str(), static_cast<char*>(nullptr));
               _exit(127);
           })
        .out;
}

// kivo_show run from the directory, the cycle's file named as given.
child_result show_in(const std::string& cwd, const char* name)
{
    return in_child([&] {
        run.file = name;
        if (chdir(cwd.c_str()) == 0)
            kivo_show();
    });
}

}  // namespace

TEST_F(input_test, ShowOfABottle)
{
    // Summary from the bottle library: seconds in kivo, minutes in kivom.
    open(header(JAN1_1987, 3600, 3, 2, 999999).f32(1).f32(2).f32(3).b, 2);
    const std::string interval = bntypes == 4 ? "sec: 3600" : "min: 60";
    const auto r = show_in(dir.path, run.file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, name + ":  00:00 01 Jan 1987 001 -> 02:00 01 Jan 1987 001  " + interval + "  float: 3\n");
}

TEST_F(input_test, ShowOfOtherFilesRunsTheFileUtility)
{
    // The name is one argument: its blank and semicolon reach no shell.
    const std::string odd = "x y;touch pwned";
    for (const std::string& base : {std::string("plain"), odd}) {
        SCOPED_TRACE(base);
        fresh_cycle();
        init_doit();
        set_file(base, std::string("1 2 3\n"));
        openfile();
        const std::string want = file_utility(dir.path, base);
        ASSERT_NE(want, "");
        const auto r = show_in(dir.path, base.c_str());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, want);
        EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    }
}

TEST_F(input_test, ShowWithoutFileShowsNothing)
{
    run.file = nullptr;
    openfile();
    const auto r = show_in(dir.path, nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}
