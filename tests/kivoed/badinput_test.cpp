// How the session ends or carries on after bad input: files that exist or
// cannot be made, end of input anywhere, picks outside the plot, missing
// values under a pick, inputs that are not bottles and missing arguments.
// No sample changes unless an edit asked for it.
#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "edsession.h"

namespace {

const std::vector<float> values = ramp(21);
const layout hourly = layout::bottle(t870101, 3600, 21, 10, 30);

std::string T(int k) { return menu_time(t870101 + 3600.0 * k); }

std::vector<unsigned char> hourly_bottle(const std::vector<float>& v) { return float_bottle(t870101, 3600, v); }

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- Files that exist or cannot be made -------------------------------------

TEST(Endings, LogFileThatExistsOrCannotBeCreated)
{
    const struct {
        const char* log;
        const char* message;
    } cases[] = {
        {"fix.log", "ERR - File fix.log Already Exists\n"},
        {"nodir/fix.log", "ERR - Unable to Create File nodir/fix.log\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        session s;
        s.write("data.bot", hourly_bottle(values));
        write_file(s / "fix.log", {'o', 'l', 'd', '\n'});
        ptyterm& t = s.start({"f", "data.bot", ".", "edl", c.log});
        std::string before;
        ASSERT_TRUE(t.expect(c.message, &before));
        EXPECT_NE(before.find(pass_erase), std::string::npos);  // after the first plot
        EXPECT_EQ(t.wait_exit(), 1);
        EXPECT_EQ(t.output().find(edit_prompt), std::string::npos);
        EXPECT_EQ(s.text("fix.log"), "old\n");
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
    }
}

// The first valid answer, whatever it is, finds the output existing and
// ends the session before anything is changed.
TEST(Endings, OutputThatExistsEndsAtTheFirstOperation)
{
    for (const char* answer : {"1", "8", "9", "10"}) {
        SCOPED_TRACE(answer);
        session s;
        s.write("data.bot", hourly_bottle(values));
        write_file(s / "new.bot", {'k', 'e', 'e', 'p'});
        ptyterm& t = s.start({"f", "data.bot", "new.bot", "edl", "fix.log"});
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line(answer);
        std::string before;
        ASSERT_TRUE(t.expect("file new.bot already exists\n", &before));
        EXPECT_EQ(before.find(request), std::string::npos);
        EXPECT_EQ(t.wait_exit(), 1);
        EXPECT_EQ(t.output().find("Enter Fixit Line"), std::string::npos);
        EXPECT_EQ(s.text("new.bot"), "keep");
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
        EXPECT_EQ(s.text("fix.log"), "");
    }
}

// A copy that cannot be written, or that fails part way (a full disk),
// says so, leaves no file behind and ends with status 1.
TEST(Endings, CopyThatCannotBeWrittenLeavesNothing)
{
    const struct {
        const char* output;
        long long size_limit;
        const char* message;
    } cases[] = {
        {"nodir/new.bot", -1, "kivoed: can't copy data.bot to nodir/new.bot: No such file or directory\n"},
        {"new.bot", 2048, "kivoed: can't copy data.bot to new.bot: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        session s;
        const std::vector<unsigned char> big = float_bottle(t870101, 60, std::vector<float>(1001, 5.0f));
        s.write("data.bot", big);
        ptyterm& t = s.start({"f", "data.bot", c.output}, c.size_limit);
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("1");
        EXPECT_EQ(t.wait_exit(), 1);
        const std::string rest = t.output().substr(t.pos());
        EXPECT_NE(rest.find(c.message), std::string::npos) << rest;
        EXPECT_EQ(rest.find(request), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(s / c.output));
        EXPECT_EQ(s.read("data.bot"), big);
    }
}

// A log that cannot be written (here the file size limit stops it within
// the first line) ends the session with a message and status 1.
TEST(Endings, LogThatCannotBeWritten)
{
    session s;
    s.write("data.bot", hourly_bottle(values));
    ptyterm& t = s.start({"f", "data.bot", ".", "edl", "fix.log"}, 200);
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("8");
    ASSERT_TRUE(t.expect("Enter Fixit Line: "));
    const std::string line = "d " + T(3) + " " + T(7) + " \"" + std::string(200, 'c');
    t.line(line);
    ASSERT_TRUE(t.expect("kivoed: can't write log file fix.log: File too large\n"));
    EXPECT_EQ(t.wait_exit(), 1);
    EXPECT_EQ(t.output().find(second_prompt), std::string::npos);
}

// A bottle that cannot be opened for writing ends the edit with the
// interpreter's messages.
TEST(Endings, BottleThatCannotBeWritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not stop root";
    session s;
    s.write("data.bot", hourly_bottle(values));
    ASSERT_EQ(chmod((s / "data.bot").c_str(), 0444), 0);
    ptyterm& t = s.start({"f", "data.bot", "."});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("8");
    ASSERT_TRUE(t.expect("Enter Fixit Line: "));
    t.line("d 0 0");
    ASSERT_TRUE(t.expect("can't open data.bot for writing\nfileout=data.bot\nstrlen=8\n"));
    EXPECT_EQ(t.wait_exit(), 1);
    EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
}

// ---- End of input -------------------------------------------------------------

// End of input at any prompt ends the session as Exit does, with a line
// saying so; the log keeps what was written.
TEST(BadInput, EndOfInputEndsTheSession)
{
    using steps = std::function<testing::AssertionResult(ptyterm&)>;
    const auto answer = [](const char* prompt, const char* text) {
        return [=](ptyterm& t) {
            testing::AssertionResult r = t.expect(prompt);
            if (r)
                t.line(text);
            return r;
        };
    };
    const struct {
        const char* where;
        std::vector<steps> before;
        const char* last;  // what the program asks for when input ends
    } cases[] = {
        {"edit menu", {}, edit_prompt},
        {"second menu", {answer(edit_prompt, "9")}, second_prompt},
        {"crosshair", {answer(edit_prompt, "1")}, request},
        {"second pick", {answer(edit_prompt, "1"), [](ptyterm& t) { return t.pick(hourly.x_of(3), 2000); }}, request},
        {"factor", {answer(edit_prompt, "3")}, "Enter Constant Factor: "},
        {"fix-it line", {answer(edit_prompt, "8")}, "Enter Fixit Line: "},
        {"x-hair loop",
         {answer(edit_prompt, "0"), [](ptyterm& t) { return t.pick(hourly.x_of(3), 2000); }},
         "Enter (n,p,x) (c/r): "},
        {"new parameters", {answer(edit_prompt, "9"), answer(second_prompt, "3")}, "Enter New Parameters: "},
        {"overlap", {answer(edit_prompt, "9"), answer(second_prompt, "6")}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(values));
        // One edit first, so that the log has something to keep.
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("8");
        ASSERT_TRUE(t.expect("Enter Fixit Line: "));
        t.line("d " + T(0) + " " + T(1));
        ASSERT_TRUE(t.expect(second_prompt));
        t.line("5");
        for (const steps& step : c.before)
            ASSERT_TRUE(step(t));
        if (c.last) {
            ASSERT_TRUE(t.expect(c.last));
        }
        const size_t from = t.pos();
        t.end_input();
        EXPECT_EQ(t.wait_exit(), 0);
        const std::string rest = lower(t.output().substr(from));
        EXPECT_NE(rest.find("end of input"), std::string::npos) << rest;
        EXPECT_EQ(rest.find(lower(edit_prompt)), std::string::npos) << rest;
        EXPECT_EQ(s.text("fix.log"), "d " + T(0) + " " + T(1) + "\n\n");
        std::vector<float> edited = values;
        edited[0] = fmiss;
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
    }
}

// The crosshair report is read key by key, without echo; a signal that
// ends the session while it waits gives the terminal its settings back.
TEST(BadInput, SignalAtTheCrosshairGivesTheTerminalBack)
{
    session s;
    ptyterm& t = s.edit_in_place(hourly_bottle(values));
    ASSERT_TRUE(t.expect(edit_prompt));
    const termios before = t.settings();
    t.line("1");
    ASSERT_TRUE(t.expect(request));
    const tcflag_t cooked = ICANON | ECHO;
    EXPECT_EQ(t.settings().c_lflag & cooked, 0u);
    t.kill_with(SIGTERM);
    EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
    const termios after = t.settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
}

// ---- Picks outside the plot -----------------------------------------------------

// An interval is limited to the recorded samples: picks left of the data
// never reach the header, picks past the end never extend the file, and an
// interval without recorded samples changes nothing.
TEST(BadInput, PicksOutsideThePlotStayInsideTheBottle)
{
    const layout wide = layout::bottle(t870101, 3600, 30, 10, 30);  // numpts 30 shows 9 samples past the end
    const auto when = [](const layout& l, int x) { return menu_time(l.time(x)); };
    const struct {
        const char* name;
        std::vector<std::string> plot;  // extra plot commands
        std::vector<std::pair<int, int>> picks;
        std::string line;
        int first, last;  // the samples deleted
    } cases[] = {
        // clang-format off
        {"left edge of the screen to sample 3", {}, {{0, 0}, {hourly.x_of(3), 2000}},
         "d " + when(hourly, 0) + " " + T(3), 0, 3},
        {"left of the data to the top right corner", {}, {{100, 3000}, {4092, 3112}},
         "d " + when(hourly, 100) + " " + when(hourly, 4092), 0, 20},
        {"both left of the data", {}, {{0, 2000}, {200, 2000}},
         "d " + when(hourly, 0) + " " + when(hourly, 200), 0, 0},
        {"past the end", {"numpts", "30"}, {{wide.x_of(18), 2000}, {wide.x_of(25), 2000}},
         "d " + T(18) + " " + T(25), 18, 21},
        {"end before begin", {}, {{hourly.x_of(7), 2000}, {hourly.x_of(3), 2000}}, "d " + T(7) + " " + T(3), 0, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session s;
        s.write("data.bot", hourly_bottle(values));
        std::vector<std::string> args = {"f", "data.bot", "."};
        args.insert(args.end(), c.plot.begin(), c.plot.end());
        args.insert(args.end(), {"edl", "fix.log"});
        ptyterm& t = s.start(args);
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("1");
        for (const auto& [x, y] : c.picks)
            ASSERT_TRUE(t.pick(x, y));
        // An interval without recorded samples is noted.
        std::string said;
        ASSERT_TRUE(t.expect("Operations:", &said));
        said = said.substr(said.rfind('\x1f') + 1);
        EXPECT_EQ(said.empty(), c.first < c.last) << said;
        ASSERT_TRUE(finish(t));
        // A line that changed nothing is not logged.
        EXPECT_EQ(s.text("fix.log"), c.first < c.last ? c.line + "\n" : "");
        std::vector<float> edited = values;
        std::fill(edited.begin() + c.first, edited.begin() + c.last, fmiss);
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
    }
}

// ---- Missing values under a pick ------------------------------------------------

TEST(BadInput, MissingValueUnderAPickGivesNoOffset)
{
    std::vector<float> gap = values;
    gap[6] = fmiss;
    const struct {
        const char* name;
        const char* answer;
        int x;
    } cases[] = {
        {"Add Between on a missing sample", "2", hourly.x_of(6)},
        {"Add After on a missing sample", "6", hourly.x_of(6)},
        {"Add Between left of the data", "2", 40},
        {"Add After left of the data", "6", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(gap));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line(c.answer);
        ASSERT_TRUE(t.pick(c.x, hourly.y_at(20)));
        ASSERT_TRUE(t.expect("Data Value Missing - Unable to Compute Offset"));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
        // Back in the edit menu, the answer field shifted once; no second pick.
        EXPECT_EQ(t.output().substr(t.output().rfind(edit_prompt) + strlen(edit_prompt)), "  ");
        EXPECT_EQ(t.output().find(request, t.output().find("Data Value Missing")), std::string::npos);
        EXPECT_EQ(s.text("fix.log"), "");
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(gap));
    }
}

// ---- Inputs that are not bottles, missing arguments ------------------------------

TEST(BadInput, InputThatIsNotABottle)
{
    const struct {
        std::vector<std::string> args;
        bool plots;  // read as ASCII: plotted (nothing to draw), refused at the edit
        const char* message;
    } cases[] = {
        {{"f", "notbot.txt", "."}, true, "not a legal zaruri"},
        {{"f", "notbot.txt", ".", "zaruri"}, false, "kivo: notbot.txt is not a bottle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        session s;
        write_file(s / "notbot.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
        ptyterm& t = s.start(c.args);
        if (c.plots) {
            ASSERT_TRUE(t.expect(edit_prompt));
            t.line("1");
            ASSERT_TRUE(t.pick(1000, 2000));
            ASSERT_TRUE(t.pick(2000, 2000));
        }
        ASSERT_TRUE(t.expect(c.message));
        EXPECT_EQ(t.wait_exit(), 1);
        EXPECT_EQ(s.text("notbot.txt"), "hello\n");
    }
}

TEST(BadInput, MissingArgumentsPrintTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {{}, {"f"}, {"f", "data.bot"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        session s;
        s.write("data.bot", hourly_bottle(values));
        ptyterm& t = s.start(args);
        EXPECT_EQ(t.wait_exit(), 1);
        EXPECT_NE(lower(t.output()).find("usage"), std::string::npos) << t.output();
        EXPECT_EQ(t.output().find("parg["), std::string::npos);
    }
}

// The edl pair is not an output: without the output word the line lacks
// an argument.
TEST(BadInput, EdlPairInPlaceOfTheOutputIsAMissingArgument)
{
    session s;
    s.write("data.bot", hourly_bottle(values));
    ptyterm& t = s.start({"f", "data.bot", "edl", "fix.log"});
    EXPECT_EQ(t.wait_exit(), 1);
    EXPECT_NE(lower(t.output()).find("usage"), std::string::npos) << t.output();
    EXPECT_EQ(t.output().find("parg["), std::string::npos);
}

}  // namespace
