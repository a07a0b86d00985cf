// Writers of one bottle take turns: two appenders at once both keep their
// samples, a writer waits (and says so) while another holds the bottle,
// the converters hold their output while they write it, and readers never
// wait.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "fixture.h"

namespace {

using namespace std::chrono_literals;

// A program started in the test's folder and not waited for: standard input
// from a file, standard output and error into files of its own.
struct child {
    pid_t pid = -1;
    std::string out, err;  // names in the test's folder
    int status = -1;       // exit status once it ended, 128 + signal when killed
    bool ended = false;
};

class Lock : public ToolTest {
protected:
    child start(const std::string& tag, const std::string& program, const std::vector<std::string>& args,
                const std::string& input) const
    {
        child c{-1, tag + ".out", tag + ".err"};
        const std::string exe = bin_path(program), in = path(input), out = path(c.out), err = path(c.err);
        std::vector<std::string> words{exe};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        c.pid = fork();
        if (c.pid == 0) {
            const int i = open(in.c_str(), O_RDONLY);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
                chdir(dir().c_str()) != 0)
                _exit(126);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        EXPECT_GT(c.pid, 0) << "fork";
        return c;
    }

    // Whether the child has ended, without waiting.
    static bool ended(child& c)
    {
        int st = 0;
        if (!c.ended && waitpid(c.pid, &st, WNOHANG) == c.pid) {
            c.ended = true;
            c.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        return c.ended;
    }

    // The child's exit status; one that runs for a minute is killed.
    static int finish(child& c)
    {
        for (auto t = std::chrono::steady_clock::now() + 60s; !ended(c); std::this_thread::sleep_for(1ms))
            if (std::chrono::steady_clock::now() > t) {
                kill(c.pid, SIGKILL);
                waitpid(c.pid, nullptr, 0);
                c.ended = true;
                ADD_FAILURE() << "killed after a minute: it waited for a lock?";
            }
        return c.status;
    }

    // Whether the child writes text on standard error before it ends (or a
    // minute passes).
    bool says(child& c, const std::string& text) const
    {
        for (auto t = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < t;
             std::this_thread::sleep_for(1ms)) {
            const bool gone = ended(c);
            if (read(c.err).find(text) != std::string::npos)
                return true;
            if (gone)
                return false;
        }
        return false;
    }

    // The file locked as another writer would hold it; -1 after a failure.
    int hold(const std::string& name) const
    {
        const int fd = open(path(name).c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd, 0) << name;
        EXPECT_EQ(flock(fd, LOCK_EX), 0) << name;
        return fd;
    }
};

// The numbers as mkbot's input, one per line.
std::string numbers(const std::vector<double>& v)
{
    std::string s;
    for (double x : v)
        s += std::to_string(static_cast<long long>(x)) + "\n";
    return s;
}

// Where two bottle files differ, sample by sample, for a failure message.
std::string difference(const std::string& got, const std::string& want, int32_t type)
{
    if (got.size() != want.size())
        return "the file holds " + std::to_string(got.size()) + " bytes, not " + std::to_string(want.size());
    if (got.compare(0, 40, want, 0, 40) != 0)
        return "header " + hex(got.substr(0, 40)) + " instead of " + hex(want.substr(0, 40));
    const size_t n = (got.size() - 40) / static_cast<size_t>(width_of(type));
    size_t wrong = 0, first = 0;
    for (size_t i = n; i-- > 0;)
        if (sample_at(got, type, i) != sample_at(want, type, i)) {
            wrong++;
            first = i;
        }
    if (wrong == 0)
        return "";
    return std::to_string(wrong) + " samples differ, the first is sample " + std::to_string(first) + ": " +
           std::to_string(sample_at(got, type, first)) + " instead of " + std::to_string(sample_at(want, type, first));
}

// Two writers append to one bottle at the same time, one far enough on to
// leave a gap: whichever goes first, the gap fill of the later run must
// not overwrite the earlier run, nor the other way round. Each writer has
// many samples, so that reading them keeps both programs busy at once.
TEST_F(Lock, TwoWritersAtOnceKeepBothRuns)
{
    constexpr int n = 100000;
    constexpr double miss = 999999;
    // A long bottle of 1 s samples from 870101 holding 1, 2, 3; one run
    // from sample 10 (870101 00:00:10), the other from sample 172800
    // (870103), after a gap.
    const std::string initial = bottle_bytes({.type = T_LONG, .values = {1, 2, 3}, .ivl = 1});
    std::vector<double> a, b, want{1, 2, 3};
    for (int i = 0; i < n; i++) {
        a.push_back(1000000 + i);
        b.push_back(2000000 + i);
    }
    want.resize(10, miss);
    want.insert(want.end(), a.begin(), a.end());
    want.resize(172800, miss);
    want.insert(want.end(), b.begin(), b.end());
    const std::string whole = bottle_bytes({.type = T_LONG, .values = want, .ivl = 1});
    write("a.txt", numbers(a));
    write("b.txt", numbers(b));

    const std::string note = "mkbot: b.bot: waiting for another writer\n";
    int failed = 0;
    for (int run = 0; run < 20; run++) {
        SCOPED_TRACE("run " + std::to_string(run));
        write("b.bot", initial);
        // Both variants of mkbot, each in both roles.
        const char* first = run % 2 ? "mkbotd" : "mkbot";
        const char* second = run % 2 ? "mkbot" : "mkbotd";
        child ca = start("a", first, {"b.bot", "870101000010"}, "a.txt");
        child cb = start("b", second, {"b.bot", "870103"}, "b.txt");
        EXPECT_EQ(finish(ca), 0) << read(ca.out);
        EXPECT_EQ(finish(cb), 0) << read(cb.out);
        // The one that waited says so, once.
        for (const child* c : {&ca, &cb}) {
            const std::string err = read(c->err);
            EXPECT_TRUE(err.empty() || err == note) << err;
        }
        const std::string d = difference(read("b.bot"), whole, T_LONG);
        if (!d.empty()) {
            failed++;
            ADD_FAILURE() << d;
        }
    }
    EXPECT_EQ(failed, 0) << "samples were lost in " << failed << " of 20 runs";
}

// While another writer holds the bottle, mkbot says it waits and writes
// nothing; once it may go on, it reads the header again and so adds its
// samples after the ones the other writer appended meanwhile.
TEST_F(Lock, WriterWaitsForTheOtherAndSeesItsSamples)
{
    for (const char* program : {"mkbot", "mkbotd"}) {
        SCOPED_TRACE(program);
        const std::string before = bottle_bytes({.values = {1, 2, 3}});
        write("b.bot", before);
        write("in.txt", "8 9\n");
        const int fd = hold("b.bot");
        child c = start("w", program, {"b.bot", "870108"}, "in.txt");
        ASSERT_TRUE(says(c, "mkbot: b.bot: waiting for another writer\n"))
            << "status " << c.status << ", output " << read(c.out) << read(c.err);
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(ended(c));
        EXPECT_EQ(hex(read("b.bot")), hex(before));
        // The other writer appends 4 and 5 and lets go.
        const std::string longer = bottle_bytes({.values = {1, 2, 3, 4, 5}});
        ASSERT_EQ(pwrite(fd, longer.data(), longer.size(), 0), static_cast<ssize_t>(longer.size()));
        close(fd);
        EXPECT_EQ(finish(c), 0) << read(c.out);
        EXPECT_EQ(read(c.err), "mkbot: b.bot: waiting for another writer\n");
        EXPECT_EQ(hex(read("b.bot")), hex(bottle_bytes({.values = {1, 2, 3, 4, 5, 32767, 32767, 8, 9}})));
    }
}

// Readers take no lock: they read a bottle that a writer holds.
TEST_F(Lock, ReadersDoNotWait)
{
    write("b.bot", bottle_bytes({.values = {1, 2, 3}}));
    write("none.txt", "");
    const int fd = hold("b.bot");
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {"bdump", {"b.bot"}, "         1\n         2\n         3\n"},
        {"kivo",
         {"f", "b.bot", "cat"},
         "       0               1\n       1               2\n       2               3\n"},
        {"bot", {"-n", "b.bot"}, "b.bot: 00:00 01 Jan 1987 001 -> 00:00 03 Jan 1987 003  sec: 86400  int: 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        child r = start("r", c.program, c.args, "none.txt");
        EXPECT_EQ(finish(r), 0);
        EXPECT_EQ(read(r.out), c.out);
        EXPECT_EQ(read(r.err), "");
    }
    close(fd);
}

// A converter holds its output from the header to the last sample: stopped
// in the middle of writing it, it keeps another writer waiting, and that
// writer's samples near the end are not overwritten by the rest of the
// conversion.
TEST_F(Lock, ConvertersHoldTheirOutputWhileWriting)
{
    // Enough samples that the conversion is caught before it ends.
    constexpr int32_t n = 1 << 21;
    struct Case {
        const char* program;
        int32_t in_type, out_type, out_usym;
    } cases[] = {
        {"f2dbot", T_FLOAT, T_DOUBLE, 9999999},
        {"f2ibot", T_FLOAT, T_INT, 32767},
        {"ibconv", T_INT, T_LONG, 99999},
    };
    // The last 10 samples lie at 880101 and after, which mkbotd overwrites.
    const double beg = JAN1_1988 - (n - 10);
    std::vector<double> v(n), last;
    for (int32_t i = 0; i < n; i++)
        v[static_cast<size_t>(i)] = i % 1000;
    for (int i = 0; i < 10; i++)
        last.push_back(7000 + i);
    write("last.txt", numbers(last));
    write("none.txt", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        write("in.bot", bottle_bytes({.type = c.in_type, .values = v, .beg = beg, .ivl = 1}));
        std::vector<double> want(v.begin(), v.end() - 10);
        want.insert(want.end(), last.begin(), last.end());
        const std::string whole = bottle_bytes(
            {.type = c.out_type, .values = want, .beg = beg, .ivl = 1, .usym = c.out_usym});

        // The converter, stopped once its output holds a header.
        bool caught = false;
        child conv;
        for (int attempt = 0; attempt < 5 && !caught; attempt++) {
            unlink(path("out.bot").c_str());
            conv = start("conv", c.program, {"in.bot", "out.bot"}, "none.txt");
            struct stat st {};
            while (!ended(conv) && !(stat(path("out.bot").c_str(), &st) == 0 && st.st_size >= 40))
                std::this_thread::sleep_for(100us);
            if (ended(conv))
                continue;
            kill(conv.pid, SIGSTOP);
            int ws = 0;
            if (waitpid(conv.pid, &ws, WUNTRACED) == conv.pid && WIFSTOPPED(ws))
                caught = true;
            else
                conv.ended = true;
        }
        ASSERT_TRUE(caught) << "the conversion ended before it could be stopped";

        const int probe = open(path("out.bot").c_str(), O_RDWR | O_CLOEXEC);
        const bool unlocked = flock(probe, LOCK_EX | LOCK_NB) == 0;
        close(probe);
        EXPECT_FALSE(unlocked) << "the output is not locked while it is written";
        child w = start("w", "mkbotd", {"out.bot", "880101"}, "last.txt");
        if (!unlocked) {
            EXPECT_TRUE(says(w, "mkbot: out.bot: waiting for another writer\n")) << read(w.out);
        }
        kill(conv.pid, SIGCONT);
        EXPECT_EQ(finish(conv), 0) << read(conv.out);
        EXPECT_EQ(finish(w), 0) << read(w.out);
        EXPECT_EQ(difference(read("out.bot"), whole, c.out_type), "");
    }
}

}  // namespace
