// Where the programs' words go: what they were asked for on standard
// output, and a standard output that cannot take it is an error.
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

class Streams : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        // 20000 int samples list as 220000 bytes, more than any buffer
        // holds before it is written.
        write("int.bot", bottle_bytes({.type = T_INT, .values = std::vector<double>(20000, 7)}));
        write("float.bot", bottle_bytes({.type = T_FLOAT, .values = {1.5, 2.5}}));
    }
};

// Each program's normal output, sent to a full device: the failure is
// reported under the program's name and the status is 1, whether the
// program ends by returning from main or by exit (help, dtos).
TEST_F(Streams, AFullStandardOutputIsAnError)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string no_space = ": can't write standard output: No space left on device\n";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string input;
        std::string err;  // standard error, whole; empty: the program's name and no_space
    } const cases[] = {
        {"bdump", {"int.bot"}},
        {"bdump", {"float.bot", "870101", "0", "2"}},
        {"kivo", {"help"}},
        {"kivo", {"help", "top", "bot"}},
        {"kivo", {"dtos", "870101"}},
        {"kivom", {"help"}, "", "kivo" + no_space},
        {"pbdecode", {"abcd"}},
        {"bot", {"-n", "float.bot"}},
        {"mkbot", {"new.bot", "870101"}, "1 2 3\n"},
        {"mkbotd", {"newd.bot", "870101"}, "1 2 3\n"},
        {"f2dbot", {"float.bot", "d.bot"}},
        {"f2ibot", {"float.bot", "i.bot"}},
        // bot, which ibconv runs, is not started then.
        {"ibconv", {"int.bot", "l.bot"}},
        {"tek2svg", {}, "", "tek2svg: cannot write standard output\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]));
        const run_result r = run_here(c.program, c.args, {.input = c.input, .stdout_path = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err.empty() ? c.program + no_space : c.err);
    }
}

}  // namespace
