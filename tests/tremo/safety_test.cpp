// What tremo never does: hand a typed text to a shell, leave a temporary
// file behind, or use a temporary directory others can read; and how it
// goes on when a program it starts fails.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ptypeer.h"
#include "session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using lines_t = std::vector<std::string>;

const std::string stations = "bbbb\nMCM   37 35.2 118 56.40\neeee\n";

// Everything below the session's root, but tremo's own copy of the answers.
std::vector<std::string> everything(const session& s)
{
    std::vector<std::string> v;
    for (const auto& e : fs::recursive_directory_iterator(s.root.path))
        v.push_back(fs::relative(e.path(), s.root.path).string());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Safety, TypedTextsReachNoShell)
{
    session s;
    const std::string catalogue = "my cat $(id).txt", title = "x\"; touch HACKED; \"", overlay = "ovl;$(touch`id`)#*";
    s.file(catalogue, stations);
    s.selects("lat_lon_mag_notime", "37.6 118.9 2.5\n");
    const run_result r = s.run({"1", catalogue, "6",      "0 5",   "0 20", title,   "1",     ";",
                                "n", "250000",  "d",      "37.5",  "37.8", "119.1", "118.7", "y",
                                "2", "880201",  "880202", overlay, "3",    "2",     "1",     "4"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string dir = s.private_dir(r.out);
    // The text printed quoted for the shell ...
    EXPECT_TRUE(in_order(r.out, {"Processing File my cat $(id).txt\n" + stub_path() +
                                     " 'my cat $(id).txt' lat lon mag notime adate 19880201000000 ",
                                 " xflip symbol ';' data ", " title 'x\"; touch HACKED; \"' , ", " 37.700 f ",
                                 " charsiz 3 > '" + overlay + "'\n"}));
    // ... and each typed text one word of its own.
    const std::vector<lines_t> calls = s.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][1], catalogue);
    const lines_t& o = calls[1];
    EXPECT_EQ(std::count(o.begin(), o.end(), title), 1);
    EXPECT_EQ(*(std::find(o.begin(), o.end(), "title") + 1), title);
    EXPECT_EQ(*(std::find(o.begin(), o.end(), "symbol") + 1), ";");
    EXPECT_EQ(o.back(), "3");
    EXPECT_EQ(everything(s), (lines_t{"online", "rows", "rows/lat_lon_mag_notime", "stub.log", "tmp", "work",
                                      "work/" + catalogue, "work/" + overlay}));
}

TEST(Safety, NothingIsLeftAfterARun)
{
    // Every kind of temporary file: selections, reductions, stations.
    session s;
    s.file("cat.txt", stations);
    s.selects("none", "20240301051745\n");
    s.selects("lat_lon_mag_notime", "37.6 118.9 2.5\n");
    const run_result r = s.run({"1",      "cat.txt", "4", "0 4.5",   "0 10", "",      "1",     "2", "240301", "240302",
                                "1",      "n",       "y", "cat.txt", "6",    "0 5",   "0 20",  "T", "1",      "x",
                                "n",      "250000",  "d", "37.5",    "37.8", "119.1", "118.7", "y", "2",      "240301",
                                "240302", "map.ovl", "3", "2",       "2",    "4",     "n"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(s.private_dir(r.out), "");
    EXPECT_TRUE(s.left_in_tmp().empty());
}

const lines_t kind1 = {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n", "n"};

TEST(Safety, AFailingProgramIsReportedAndTheRunGoesOn)
{
    struct Case {
        std::map<std::string, std::string> env;
        std::string err;  // with STUB for the stand-in's path
        size_t calls;
    };
    const Case cases[] = {
        {{{"STUB_SELECT_STATUS", "3"}}, "tremo: STUB ended with status 3\n", 2},
        {{{"STUB_PLOT_STATUS", "2"}}, "tremo: STUB ended with status 2\n", 2},
        {{{"TREMO_SELECT", "/no/such/zadur"}}, "tremo: cannot start /no/such/zadur: No such file or directory\n", 1},
        {{{"TREMO_PLOT", "no-such-plot-program"}},
         "tremo: cannot start no-such-plot-program: No such file or directory\n",
         1},
    };
    for (const Case& c : cases) {
        session s;
        s.env = c.env;
        s.file("cat.txt", "");
        const run_result r = s.run(kind1);
        std::string err = c.err;
        if (const size_t at = err.find("STUB"); at != std::string::npos)
            err.replace(at, 4, stub_path());
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(in_order(r.out, {"Preparing Plot ..."}));
        EXPECT_EQ(s.calls().size(), c.calls) << err;
        EXPECT_TRUE(s.left_in_tmp().empty());
    }
}

TEST(Safety, FilesThatCannotBeFoundOrWritten)
{
    {
        // A catalogue that is not there: the plot still runs, the run fails.
        const session s;
        const run_result r = s.run(kind1);
        EXPECT_TRUE(in_order(r.out, {"\nplotno = 1\nPreparing Plot"}));
        EXPECT_EQ(r.err, "Unable to Find File cat.txt \n");
        EXPECT_EQ(s.calls().size(), 1u);
        EXPECT_EQ(r.status, 1);
    }
    {
        session s;
        s.file("cat.txt", "");
        const run_result r = s.run(kind1, {"tekout", "no/dir/t.out"});
        EXPECT_EQ(r.err, "tremo: cannot open no/dir/t.out for writing: No such file or directory\n");
        EXPECT_EQ(s.calls().size(), 1u);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(s.left_in_tmp().empty());
    }
    {
        session s;
        s.file("cat.txt", "");
        const run_result r = s.run(
            {"1", "cat.txt", "6",    "0 5",   "0 20",  "T", "1", "x",      "n",      "250000",
             "d", "37.5",    "37.8", "119.1", "118.7", "y", "2", "880201", "880202", "no/dir/map.ovl",
             "3", "1"});
        EXPECT_EQ(r.err, "tremo: cannot open no/dir/map.ovl for writing: No such file or directory\n");
        EXPECT_EQ(s.calls().size(), 1u);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(s.left_in_tmp().empty());
    }
}

// A standard output that cannot be written fails the run, whose dialogue
// and plots ran otherwise as they should.
TEST(Safety, AFullStandardOutputFailsTheRun)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    session s;
    s.file("cat.txt", "");
    const run_result r =
        ::run("tremo", {},
              {.input = answer_text(kind1), .cwd = s.work, .env = s.environment(), .stdout_path = "/dev/full"});
    EXPECT_EQ(r.status, 1);
    // The reason went with the prompts whose flush failed.
    EXPECT_EQ(r.err, "tremo: can't write standard output\n");
    EXPECT_EQ(s.calls().size(), 2u);
    EXPECT_TRUE(s.left_in_tmp().empty());
}

// tremo running with pipes for standard input and output, so that a test
// can answer, wait for a prompt and send a signal.
struct live {
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string seen;

    explicit live(const session& s)
    {
        std::vector<std::string> env;
        const auto over = s.environment();
        for (char** e = environ; *e; e++) {
            const std::string v(*e);
            if (!over.count(v.substr(0, v.find('='))))
                env.push_back(v);
        }
        for (const auto& [k, v] : over)
            env.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (std::string& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string prog = bin_path("tremo");
        char* argv[] = {const_cast<char*>(prog.c_str()), nullptr};
        int i[2], o[2];
        EXPECT_EQ(pipe2(i, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(o, O_CLOEXEC), 0);
        pid = fork();
        if (pid == 0) {
            dup2(i[0], 0);
            dup2(o[1], 1);
            if (chdir(s.work.c_str()) != 0)
                _exit(126);
            execve(prog.c_str(), argv, envp.data());
            _exit(127);
        }
        close(i[0]);
        close(o[1]);
        in = i[1];
        out = o[0];
    }

    void say(const lines_t& answers)
    {
        const std::string t = answer_text(answers);
        EXPECT_EQ(write(in, t.data(), t.size()), static_cast<ssize_t>(t.size()));
    }

    // Reads the output until it holds the marker; false at its end.
    bool wait_for(const std::string& marker)
    {
        char buf[4096];
        while (seen.find(marker) == std::string::npos) {
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0)
                return false;
            seen.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    // Sends the signal, lets the output run dry; the status as runner.h has it.
    int end_with(int sig)
    {
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        close(in);
        wait_for("\1never\1");
        close(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST(Safety, TheDirectoryIsPrivateAndGoesWithAnEndingSignal)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        session s;
        s.file("cat.txt", stations);
        live t(s);
        // A first plot, then an overlay whose stations are read at once.
        t.say({"1", "cat.txt", "1",      "0 4.5",   "0 10", "1",    "2",     "880201", "880202",
               "1", "n",       "y",      "cat.txt", "6",    "0 5",  "0 20",  "T",      "1",
               "x", "n",       "250000", "d",       "37.5", "37.8", "119.1", "118.7",  "y",
               "2", "880201",  "880202", "map.ovl", "3",    "2",    "2",     "4"});
        ASSERT_TRUE(
            t.wait_for(" 1 Stations Read from File cat.txt\n"
                       "Specify Parameters for Another Plot (y/n) ? "))
            << t.seen;
        const lines_t left = s.left_in_tmp();
        ASSERT_EQ(left.size(), 1u);
        const std::string dir = s.tmp + "/" + left[0];
        EXPECT_TRUE(left[0].starts_with("tremo."));
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_TRUE(fs::exists(dir + "/rts.01234"));

        EXPECT_EQ(t.end_with(sig), 128 + sig);
        EXPECT_TRUE(s.left_in_tmp().empty()) << sig;
    }
}

TEST(Safety, AnEndingSignalReachesTheRunningProgram)
{
    session s;
    s.file("cat.txt", "");
    s.env = {{"STUB_WAIT", "1"}};
    s.selects("mag", "19880201120000 2.5\n");
    live t(s);
    t.say(kind1);
    ASSERT_TRUE(t.wait_for("stub waiting\n")) << t.seen;
    const lines_t left = s.left_in_tmp();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(read_text(s.tmp + "/" + left[0] + "/rt0.01234"), "19880201120000 2.5\n");
    EXPECT_EQ(t.end_with(SIGTERM), 128 + SIGTERM);
    EXPECT_TRUE(s.left_in_tmp().empty());
    EXPECT_EQ(read_text(s.stub_log).find("survived"), std::string::npos);
}

TEST(Safety, AnEndingSignalEndsTheProgramsGroupBeforeTheFilesGo)
{
    // The program and a process it started both get the signal, and the
    // program still finds its file 300 ms later: tremo waits for it before
    // it removes the directory.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        session s;
        s.file("cat.txt", "");
        s.env = {{"STUB_WAIT", "1"}, {"STUB_TRAP", "1"}};
        live t(s);
        t.say(kind1);
        ASSERT_TRUE(t.wait_for("stub waiting\n")) << t.seen;
        const std::string dir = s.private_dir(t.seen), n = std::to_string(sig);
        EXPECT_EQ(t.end_with(sig), 128 + sig);
        EXPECT_TRUE(in_order(read_text(s.stub_log),
                             {"second: signal " + n + "\n", "stub: signal " + n + ", " + dir + "/rt0.01234 there\n"}));
        EXPECT_TRUE(s.left_in_tmp().empty()) << sig;
    }
}

// tremo in a session of its own on a pseudo-terminal, as a shell starts it:
// the terminal is its standard input, output and error, and tremo's
// process group is in its foreground.
struct on_terminal {
    ptypeer pty;
    pid_t pid = -1;

    explicit on_terminal(const session& s)
    {
        const std::string prog = bin_path("tremo");
        pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(pty.slave, TIOCSCTTY, 0);
            for (int fd : {0, 1, 2})
                dup2(pty.slave, fd);
            close(pty.master);
            for (const auto& [k, v] : s.environment())
                setenv(k.c_str(), v.c_str(), 1);
            if (chdir(s.work.c_str()) != 0)
                _exit(126);
            execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // The status as runner.h has it; -1 when tremo has not ended in 10 s
    // (it is killed then).
    int end()
    {
        int status = 0;
        for (int ms = 0; ms < 10000; ms += 10) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pty.wait_for("\1never\1", 0, 10);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
};

TEST(Safety, TheRunningProgramHasTheTerminal)
{
    // The program has the terminal's foreground while it runs: it may read
    // the terminal, and the interrupt key reaches it, and ends tremo too.
    for (const bool interrupt : {false, true}) {
        session s;
        s.file("cat.txt", "");
        s.env = {{"STUB_WAIT", "1"}};
        on_terminal t(s);
        t.pty.send(answer_text(kind1));
        ASSERT_TRUE(t.pty.wait_for("stub waiting")) << t.pty.seen;
        t.pty.send(interrupt ? "\x03" : "x\n");
        EXPECT_EQ(t.end(), interrupt ? 128 + SIGINT : 0) << t.pty.seen;
        const std::string log = read_text(s.stub_log);
        EXPECT_NE(log.find("\nforeground\n"), std::string::npos);
        EXPECT_EQ(log.find("survived") == std::string::npos, interrupt);
        EXPECT_TRUE(s.left_in_tmp().empty());
    }
}

}  // namespace
