// bot -n: the one-line summary of each bottle named; and what every reader
// of bottles shares: reading never changes the file.
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.h"

namespace {

class BotRun : public ToolTest {
protected:
    // Runs a program with its standard output and error sent to files (or
    // devices) of our choice and an alarm set, so that a program that hangs
    // fails the test. Returns the exit status, or 128 + the signal number.
    int run_to(const std::string& program, const std::vector<std::string>& args, const std::string& out,
               const std::string& err) const
    {
        const std::string bin = bin_path(program);
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(10);
            if (chdir(dir().c_str()) != 0)
                _exit(126);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // A run-away writer is stopped by the file size limit.
            const rlimit fsize{1 << 20, 1 << 20};
            setrlimit(RLIMIT_FSIZE, &fsize);
            setenv("KIVODEV", "tek4014", 1);
            const int in = open("/dev/null", O_RDONLY);
            if (o < 0 || e < 0 || in < 0)
                _exit(126);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
};

// The summary as the full library prints it: dates in the long form,
// the interval in seconds.
TEST_F(BotRun, Summaries)
{
    write("i.bot", bottle_bytes({.type = T_INT, .values = {1, 2, 3}}));
    write("f.bot", bottle_bytes({.type = T_FLOAT, .values = {1, 2}, .beg = JAN1_1988, .ivl = 60}));
    write("e.bot", bottle_bytes({.type = T_LONG, .values = {}, .ivl = 3600}));
    const run_result r = run_here("bot", {"-n", "i.bot", "f.bot", "e.bot"});
    EXPECT_EQ(r.out,
              "i.bot: 00:00 01 Jan 1987 001 -> 00:00 03 Jan 1987 003  sec: 86400  int: 3\n"
              "f.bot: 00:00 01 Jan 1988 001 -> 00:01 01 Jan 1988 001  sec: 60  float: 2\n"
              "e.bot: 00:00 01 Jan 1987 001 -> 23:00 31 Dec 1986 365  sec: 3600  long: 0\n");
    EXPECT_EQ(r.status, 0);
}

// A header whose times are no usable time values is refused with a reason;
// the other bottles named are still shown, and the status is 1.
TEST_F(BotRun, RefusesUnusableTimes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bottle_desc bottle;
        const char* err;
    } cases[] = {
        {{.values = {1, 2}, .beg = nan},
         "bopen:  b.bot has a begin time of nan s, not a time within 1e+16 s of 1970\n"},
        {{.values = {1, 2}, .beg = -inf},
         "bopen:  b.bot has a begin time of -inf s, not a time within 1e+16 s of 1970\n"},
        {{.values = {1, 2}, .ivl = std::numeric_limits<float>::infinity()},
         "bopen:  b.bot has a sample interval of inf s, not a positive number of seconds\n"},
        {{.values = {1, 2}, .ivl = -86400},
         "bopen:  b.bot has a sample interval of -86400 s, not a positive number of seconds\n"},
        {{.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, .ivl = 1.7e38f},
         "bopen:  b.bot has 10 samples of 1.7e+38 s, which end beyond 1e+16 s from 1970\n"},
    };
    write("ok.bot", bottle_bytes({.type = T_INT, .values = {1}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const std::string bytes = bottle_bytes(c.bottle);
        write("b.bot", bytes);
        const run_result r = run_here("bot", {"-n", "b.bot", "ok.bot"});
        EXPECT_EQ(r.out, "ok.bot: 00:00 01 Jan 1987 001 -> 00:00 01 Jan 1987 001  sec: 86400  int: 1\n");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read("b.bot"), bytes);
    }
}

// kivo's input refuses them as well, instead of listing without end or
// printing nothing with status 0.
TEST_F(BotRun, KivoRefusesUnusableTimes)
{
    struct Case {
        bottle_desc bottle;
        const char* err;
    } cases[] = {
        {{.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, .ivl = 1.7e38f},
         "bopen:  b.bot has 10 samples of 1.7e+38 s, which end beyond 1e+16 s from 1970\n"},
        {{.values = {1, 2}, .beg = std::numeric_limits<double>::quiet_NaN()},
         "bopen:  b.bot has a begin time of nan s, not a time within 1e+16 s of 1970\n"},
        {{.values = {1, 2}, .ivl = std::numeric_limits<float>::quiet_NaN()},
         "bopen:  b.bot has a sample interval of nan s, not a positive number of seconds\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        write("b.bot", bottle_bytes(c.bottle));
        EXPECT_EQ(run_to("kivo", {"f", "b.bot", "cat"}, path("out"), path("err")), 1);
        EXPECT_EQ(read("out"), "");
        EXPECT_EQ(read("err"), std::string(c.err) + "kivo: b.bot is not a bottle\n");
    }
}

TEST_F(BotRun, RefusesWhatIsNotARegularFile)
{
    ASSERT_EQ(mkfifo(path("p").c_str(), 0600), 0);
    struct Case {
        std::string name;
    } cases[] = {{"p"}, {"/dev/null"}, {dir()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run_to("bot", {"-n", c.name}, path("out"), path("err")), 1);
        EXPECT_EQ(read("out"), "");
        EXPECT_EQ(read("err"), "bopen:  " + c.name + " is not a regular file\n");
    }
}

// A full disk: the summary can't be written, and bot says so.
TEST_F(BotRun, FailedOutputIsAnError)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    write("i.bot", bottle_bytes({.type = T_INT, .values = {1, 2, 3}}));
    EXPECT_EQ(run_to("bot", {"-n", "i.bot"}, "/dev/full", path("err")), 1);
    EXPECT_EQ(read("err"), "bot: can't write standard output: No space left on device\n");
    EXPECT_EQ(run_to("bot", {"-n", "i.bot"}, path("out"), path("err")), 0);
    EXPECT_EQ(read("err"), "");
}

void age(const std::string& name)
{
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), old, 0), 0);
}

int64_t mtime(const std::string& name)
{
    struct stat st {};
    stat(name.c_str(), &st);
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// bot, bdump and kivo only read: the bottle keeps its bytes and its time,
// also when the count in its header is stale (the file holds 3 samples).
TEST_F(BotRun, ReadersLeaveTheBottleAlone)
{
    std::string bytes = bottle_bytes({.type = T_INT, .values = {4, 5, 6}});
    bytes[23] = 77;  // the low byte of the stored count
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {"bot", {"-n", "b.bot"}, "b.bot: 00:00 01 Jan 1987 001 -> 00:00 03 Jan 1987 003  sec: 86400  int: 3\n"},
        {"bdump", {"b.bot", "870101", "870103"}, "         4\n         5\n         6\n"},
        // The bottle is closed when the second cycle opens it again.
        {"kivo", {"f", "b.bot", "cat", ",", "f", "b.bot", "cat"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        write("b.bot", bytes);
        age(path("b.bot"));
        const int64_t before = mtime(path("b.bot"));
        const run_result r = run_here(c.program, c.args, {.env = {{"KIVODEV", "tek4014"}}});
        if (c.out)
            EXPECT_EQ(r.out, c.out);
        else
            EXPECT_EQ(r.out.substr(0, 150),
                      "       0               4\n       1               5\n       2               6\n"
                      "       0               4\n       1               5\n       2               6\n");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(hex(read("b.bot")), hex(bytes));
        EXPECT_EQ(mtime(path("b.bot")), before);
    }
}

}  // namespace
