// The operations of the edit menu, reached through picks at the screen
// positions of chosen samples and levels: the fix-it line each one logs and
// the bottle it leaves.
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "edsession.h"

namespace {

const std::vector<float> values = ramp(21);
const layout hourly = layout::bottle(t870101, 3600, 21, 10, 30);

std::string T(int k) { return menu_time(t870101 + 3600.0 * k); }

std::vector<unsigned char> hourly_bottle(const std::vector<float>& v) { return float_bottle(t870101, 3600, v); }

// The number at the end of a logged line, after `prefix`; NAN when the line
// does not start with the prefix or the rest is not a number.
double number_after(const std::string& line, const std::string& prefix)
{
    if (line.rfind(prefix, 0) != 0)
        return NAN;
    const char* p = line.c_str() + prefix.size();
    char* end = nullptr;
    const double v = strtod(p, &end);
    return end != p && *end == '\0' ? v : NAN;
}

TEST(Operations, EditsBetweenAndAfterPicks)
{
    enum class num { none, level, offset };  // what ends the line
    struct pickat {
        int k;
        float level;
    };
    const struct {
        const char* name;
        const char* answer;
        const char* factor;  // typed at "Enter Constant Factor: "
        std::vector<pickat> picks;
        std::string line;  // the logged line, up to its trailing number
        num number;
        std::function<void(std::vector<float>&, float)> edit;  // with the logged number
    } cases[] = {
        // clang-format off
        {"1 Delete Between", "1", nullptr, {{3, 20}, {7, 20}}, "d " + T(3) + " " + T(7), num::none,
         [](std::vector<float>& v, float) { std::fill(v.begin() + 3, v.begin() + 7, fmiss); }},
        {"2 Add Between", "2", nullptr, {{4, 20}, {8, 25}}, "a " + T(4) + " " + T(8) + " ", num::offset,
         [](std::vector<float>& v, float z) {
             for (int k = 4; k < 8; k++)
                 v[k] += z;
         }},
        {"3 Mult Between", "3", "2.5", {{2, 20}, {5, 20}}, "m " + T(2) + " " + T(5) + " 2.5", num::none,
         [](std::vector<float>& v, float) {
             for (int k = 2; k < 5; k++)
                 v[k] *= 2.5f;
         }},
        {"4 Delete Above", "4", nullptr, {{5, 12}, {15, 20.5f}}, "d " + T(5) + " " + T(15) + "  >= ", num::level,
         [](std::vector<float>& v, float y) {
             for (int k = 5; k < 15; k++)
                 if (v[k] >= y)
                     v[k] = fmiss;
         }},
        {"5 Delete Below", "5", nullptr, {{5, 28}, {15, 17.5f}}, "d " + T(5) + " " + T(15) + "  <= ", num::level,
         [](std::vector<float>& v, float y) {
             for (int k = 5; k < 15; k++)
                 if (v[k] <= y)
                     v[k] = fmiss;
         }},
        {"6 Add After", "6", nullptr, {{16, 30}}, "a " + T(16) + " 0 ", num::offset,
         [](std::vector<float>& v, float z) {
             for (int k = 16; k < 21; k++)
                 v[k] += z;
         }},
        {"7 Mult After", "7", "-1", {{18, 12}}, "m " + T(18) + " 0 -1", num::none,
         [](std::vector<float>& v, float) {
             for (int k = 18; k < 21; k++)
                 v[k] = -v[k];
         }},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(values));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line(c.answer);
        if (c.factor) {
            ASSERT_TRUE(t.expect("Enter Constant Factor: "));
            t.line(c.factor);
        }
        // The struck key is not used: letters, a blank, mouse buttons, and
        // the keys a cooked line would take for its own (BackSpace, ^U,
        // ^W, ^V).
        static const char keys[] = {'a', '\x7f', '\xEC', '\x15', ' ', '\x17', '\xF2', '\x16', 'z'};
        static size_t struck = 0;
        for (const pickat& p : c.picks)
            ASSERT_TRUE(t.pick(hourly.x_of(p.k), hourly.y_at(p.level), keys[struck++ % std::size(keys)]));
        ASSERT_TRUE(finish(t));

        const std::string log = s.text("fix.log");
        ASSERT_FALSE(log.empty());
        ASSERT_EQ(log.back(), '\n');
        const std::string line = log.substr(0, log.size() - 1);
        float z = 0;
        if (c.number == num::none) {
            EXPECT_EQ(line, c.line);
        } else {
            const pickat& p = c.number == num::level ? c.picks.back() : c.picks.front();
            const double level = hourly.level(hourly.y_at(p.level));
            const double want = c.number == num::level ? level : level - values[p.k];
            const double got = number_after(line, c.line);
            EXPECT_NEAR(got, want, 1e-3) << line;
            z = static_cast<float>(got);
        }
        std::vector<float> edited = values;
        c.edit(edited, z);
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
    }
}

// X-hair Position shows the picked time, level and value, steps to the
// next sample with n, picks again with p and ends with x; nothing is logged.
TEST(Operations, XhairPositionShowsTimeLevelAndValue)
{
    session s;
    ptyterm& t = s.edit_in_place(hourly_bottle(values));
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("0");
    const std::regex shown(R"((\d{12}) XHair=(\s*-?[0-9.]+) Y=(\s*-?[0-9.]+),Enter \(n,p,x\) \(c/r\): )");
    const std::string ask = ",Enter (n,p,x) (c/r): ";
    const struct {
        int k;
        float level;
        const char* newlines;
    } picks[] = {{5, 20, ""}, {9, 12, "\n\n"}};
    for (const auto& p : picks) {
        const int y = hourly.y_at(p.level);
        ASSERT_TRUE(t.pick(hourly.x_of(p.k), y));
        std::string text;
        ASSERT_TRUE(t.expect(ask, &text));
        text += ask;
        // The line follows the text cursor's placing at the end of the pick.
        text = text.substr(text.rfind('\x1f') + 1);
        ASSERT_EQ(text.substr(0, strlen(p.newlines)), p.newlines);
        std::smatch m;
        const std::string line = text.substr(strlen(p.newlines));
        ASSERT_TRUE(std::regex_match(line, m, shown)) << line;
        EXPECT_EQ(m[1], T(p.k));
        EXPECT_EQ(m[2].str().size(), 10u);
        EXPECT_NEAR(std::stod(m[2]), hourly.level(y), 1e-3);
        char value[40];
        snprintf(value, sizeof value, "%10.4f", static_cast<double>(values[p.k]));
        EXPECT_EQ(m[3], value);
        if (p.k == 5) {
            t.line("n");
            ASSERT_TRUE(t.expect(T(6) + "                  Y=   16.0000" + ask, &text));
            EXPECT_EQ(text, "");
            t.line("p");
        }
    }
    t.line("x");
    std::string between;
    ASSERT_TRUE(t.expect("Operations:", &between));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(s.text("fix.log"), "");
    EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
    // x places the cursor at height 1400 for the second menu.
    const std::vector<tekop> ops = t.decode(0);
    const auto menu = std::find_if(ops.begin(), ops.end(), [](const tekop& op) {
        return op.kind == tekkind::text && op.text == "Operations:";
    });
    ASSERT_NE(menu, ops.end());
    EXPECT_EQ(menu->x, 0);
    EXPECT_EQ(menu->y, 1400);
}

// X-hair Position and Plot Again log nothing and change nothing; Plot
// Again goes straight to the second menu without a plot.
TEST(Operations, XhairPositionAndPlotAgainLogNothing)
{
    session s;
    ptyterm& t = s.edit_in_place(hourly_bottle(values));
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("0");
    ASSERT_TRUE(t.pick(hourly.x_of(3), 2000));
    ASSERT_TRUE(t.expect("(c/r): "));
    t.line("x");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("5");
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("9");
    std::string between;
    ASSERT_TRUE(t.expect("Operations:\n", &between));
    EXPECT_EQ(between.find("parg["), std::string::npos);
    EXPECT_EQ(between.find(request), std::string::npos);
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("5");
    ASSERT_TRUE(t.expect(edit_prompt));
    EXPECT_EQ(s.text("fix.log"), "");
    t.line("1");
    ASSERT_TRUE(t.pick(hourly.x_of(8), 2000));
    ASSERT_TRUE(t.pick(hourly.x_of(9), 2000));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(s.text("fix.log"), "d " + T(8) + " " + T(9) + "\n");
    std::vector<float> edited = values;
    edited[8] = fmiss;
    EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
}

// A typed fix-it line is applied whole and logged as typed, its own newline
// followed by the log's: an empty line after it.
TEST(FixitCommand, TypedLineIsAppliedAndLoggedAsTyped)
{
    const std::string comment = "d " + T(3) + " " + T(7) + " \"";
    const struct {
        std::string line;
        std::function<void(std::vector<float>&)> edit;
    } cases[] = {
        // 19 characters: the longest line the 19-character cut kept whole
        {"d 87010103 87010107", [](std::vector<float>& v) { std::fill(v.begin() + 3, v.begin() + 7, fmiss); }},
        // longer: the condition must not be cut off
        {"d " + T(5) + " " + T(15) + " >= 20.5",
         [](std::vector<float>& v) { std::fill(v.begin() + 11, v.begin() + 15, fmiss); }},
        {"m " + T(0) + " 0 2 >< 14 17",
         [](std::vector<float>& v) {
             for (float& x : v)
                 if (x > 14 && x < 17)
                     x *= 2;
         }},
        // 255 characters, a comment filling the line
        {comment + std::string(255 - comment.size(), 'c'),
         [](std::vector<float>& v) { std::fill(v.begin() + 3, v.begin() + 7, fmiss); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(values));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("8");
        ASSERT_TRUE(t.expect("Enter Fixit Line: "));
        t.line(c.line);
        ASSERT_TRUE(finish(t));
        EXPECT_EQ(s.text("fix.log"), c.line + "\n\n");
        std::vector<float> edited = values;
        c.edit(edited);
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
    }
}

// A line over 255 characters and an empty line change nothing, are not
// logged, and lead back to the edit menu.
TEST(FixitCommand, OverlongAndEmptyLinesChangeNothing)
{
    const std::string comment = "d " + T(3) + " " + T(7) + " \"";
    const struct {
        const char* name;
        std::string line;
        const char* message;
    } cases[] = {
        {"256 characters", comment + std::string(256 - comment.size(), 'c'), "255"},
        {"empty", "", nullptr},
        {"blanks", "   ", nullptr},
        {"not a date", "d 871399 0", "kivoed: \"871399\" is not a date (forms: "},
        {"end not a date", "d 0 8701012400", "kivoed: \"8701012400\" is not a date (forms: "},
        {"factor not a number", "m 0 0 x", "kivoed: \"x\" is not a number\n\r"},
        {"constant not a number", "a 0 0 1x", "kivoed: \"1x\" is not a number\n\r"},
        {"bothma constant not a number", "b 0 0 2 two", "kivoed: \"two\" is not a number\n\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(values));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("8");
        ASSERT_TRUE(t.expect("Enter Fixit Line: "));
        t.line(c.line);
        std::string said;
        ASSERT_TRUE(t.expect(edit_prompt, &said));
        EXPECT_EQ(said.find("Operations:"), std::string::npos);
        if (c.message) {
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
        }
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
        EXPECT_EQ(s.text("fix.log"), "");
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
    }
}

// A factor that is not a number is refused and asked for again.
TEST(Operations, FactorThatIsNotANumberIsAskedAgain)
{
    const struct {
        const char* answer;
        std::vector<int> picks;
        std::string log;
        int begin, end;
    } cases[] = {
        {"3", {2, 5}, "m " + T(2) + " " + T(5) + " 2\n", 2, 5},
        {"7", {18}, "m " + T(18) + " 0 2\n", 18, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(values));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line(c.answer);
        ASSERT_TRUE(t.expect("Enter Constant Factor: "));
        t.line("two");
        ASSERT_TRUE(t.expect("kivoed: \"two\" is not a number\n\rEnter Constant Factor: "));
        t.line("2");
        for (int k : c.picks)
            ASSERT_TRUE(t.pick(hourly.x_of(k), 2000));
        ASSERT_TRUE(finish(t));
        EXPECT_EQ(s.text("fix.log"), c.log);
        std::vector<float> edited = values;
        for (int i = c.begin; i < c.end; i++)
            edited[static_cast<size_t>(i)] *= 2;
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
    }
}

// Values read after an edit come from the edited bottle, and replots do not
// undo edits.
TEST(Operations, EditsAreSeenByLaterPicksAndSurviveReplots)
{
    session s;
    ptyterm& t = s.edit_in_place(hourly_bottle(values));
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("3");
    ASSERT_TRUE(t.expect("Enter Constant Factor: "));
    t.line("2");
    ASSERT_TRUE(t.pick(hourly.x_of(2), 2000));
    ASSERT_TRUE(t.pick(hourly.x_of(5), 2000));
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("5");  // no replot: the plot still holds the bottle it read
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("0");
    ASSERT_TRUE(t.pick(hourly.x_of(3), 2000));
    ASSERT_TRUE(t.expect("Y=   26.0000,Enter (n,p,x) (c/r): "));
    t.line("n");
    ASSERT_TRUE(t.expect(T(4) + "                  Y=   28.0000,"));
    t.line("x");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("1");
    ASSERT_TRUE(t.expect(pass_erase));
    const size_t plot = t.pos();
    ASSERT_TRUE(t.expect(edit_prompt));
    EXPECT_TRUE(drawn_near(t.decode(plot), hourly.dev_x(3), hourly.dev_y(26)));
    // An offset against an edited value: sample 4 now holds 28.
    t.line("2");
    ASSERT_TRUE(t.pick(hourly.x_of(4), hourly.y_at(29)));
    ASSERT_TRUE(t.pick(hourly.x_of(5), 2000));
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("1");
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("1");
    ASSERT_TRUE(t.pick(hourly.x_of(8), 2000));
    ASSERT_TRUE(t.pick(hourly.x_of(9), 2000));
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("1");
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);

    const std::string log = s.text("fix.log");
    const std::string add = "a " + T(4) + " " + T(5) + " ";
    const size_t at = log.find(add);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string add_line = log.substr(at, log.find('\n', at) - at);
    const double z = number_after(add_line, add);
    EXPECT_NEAR(z, hourly.level(hourly.y_at(29)) - 28, 1e-3);
    EXPECT_EQ(log, "m " + T(2) + " " + T(5) + " 2\n" + add_line + "\n" + "d " + T(8) + " " + T(9) + "\n");
    std::vector<float> edited = values;
    edited[2] = 24;
    edited[3] = 26;
    edited[4] = 28 + static_cast<float>(z);
    edited[8] = fmiss;
    EXPECT_EQ(s.read("data.bot"), hourly_bottle(edited));
}

// A command word the interpreter does not know is reported and the edit
// menu comes back; nothing changes and nothing is logged.
TEST(FixitCommand, UnknownCommandAsksAgain)
{
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"x " + T(3) + " " + T(7), "command x not found\n"},
        {"dd 0 0", "command dd not found\n"},
        {"Delete 0 0", "command Delete not found\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        session s;
        ptyterm& t = s.edit_in_place(hourly_bottle(values));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("8");
        ASSERT_TRUE(t.expect("Enter Fixit Line: "));
        t.line(c.line);
        std::string said;
        ASSERT_TRUE(t.expect(edit_prompt, &said));
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
        EXPECT_EQ(s.text("fix.log"), "");
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
    }
}

// The first valid answer copies the input to the output, 9 and 10 too; the
// edits then go to the copy only.
TEST(Operations, FirstAnswerCopiesTheInput)
{
    for (const char* answer : {"9", "10"}) {
        SCOPED_TRACE(answer);
        session s;
        s.write("data.bot", hourly_bottle(values));
        ptyterm& t = s.start({"f", "data.bot", "new.bot"});
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line(answer);
        if (std::string(answer) == "9") {
            ASSERT_TRUE(t.expect(second_prompt));
            EXPECT_EQ(s.read("new.bot"), hourly_bottle(values));
            t.line("5");
            ASSERT_TRUE(t.expect(edit_prompt));
            t.line("1");
            ASSERT_TRUE(t.pick(hourly.x_of(0), 2000));
            ASSERT_TRUE(t.pick(hourly.x_of(2), 2000));
            ASSERT_TRUE(finish(t));
        } else {
            EXPECT_EQ(t.wait_exit(), 0);
        }
        std::vector<float> edited = values;
        if (std::string(answer) == "9")
            edited[0] = edited[1] = fmiss;
        EXPECT_EQ(s.read("new.bot"), hourly_bottle(edited));
        EXPECT_EQ(s.read("data.bot"), hourly_bottle(values));
    }
}

// The copy of the input is a writer of the output: the output is locked
// while it is written. The input, swapped for a FIFO after the plot, holds
// the copy half done.
TEST(Operations, CopyHoldsTheOutputLocked)
{
    session s;
    const auto b = hourly_bottle(values);
    s.write("data.bot", b);
    ptyterm& t = s.start({"f", "data.bot", "new.bot"});
    ASSERT_TRUE(t.expect(edit_prompt));
    ASSERT_EQ(0, mkfifo((s / "fifo").c_str(), 0600));
    ASSERT_EQ(0, rename((s / "fifo").c_str(), (s / "data.bot").c_str()));
    t.line("10");
    // The writing end opens once the copy has opened the reading end.
    int fifo = -1;
    for (int i = 0; i < 30000 && fifo < 0; i++) {
        fifo = open((s / "data.bot").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo < 0)
            usleep(1000);
    }
    ASSERT_GE(fifo, 0) << "the copy did not open its input";
    const size_t half = b.size() / 2;
    ASSERT_EQ(static_cast<ssize_t>(half), write(fifo, b.data(), half));
    struct stat st {};
    for (int i = 0; i < 30000 && !(stat((s / "new.bot").c_str(), &st) == 0 && st.st_size == static_cast<off_t>(half));
         i++)
        usleep(1000);
    ASSERT_EQ(static_cast<off_t>(half), st.st_size);
    const int probe = open((s / "new.bot").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(0, flock(probe, LOCK_EX | LOCK_NB)) << "the output is not locked while it is written";
    close(probe);
    ASSERT_EQ(static_cast<ssize_t>(b.size() - half), write(fifo, b.data() + half, b.size() - half));
    close(fifo);
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(s.read("new.bot"), b);
}

// A picked time falls on a whole multiple of the interval counted from the
// time origin: on a sample when the bottle begins on a whole minute,
// between two samples when it begins half a minute later.
TEST(Operations, PicksSnapToWholeIntervalsFromTheTimeOrigin)
{
    const struct {
        double beg;
        int first;  // the first sample deleted between 00:03 and 00:07
    } cases[] = {{t870101, 3}, {t870101 + 30, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const layout l = layout::bottle(c.beg, 60, 21, 10, 30);
        session s;
        s.write("min.bot", float_bottle(c.beg, 60, values));
        ptyterm& t = s.start({"f", "min.bot", ".", "edl", "fix.log"});
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("1");
        ASSERT_TRUE(t.pick(l.x_at(3.25), 2000));
        ASSERT_TRUE(t.pick(l.x_at(7.25), 2000));
        ASSERT_TRUE(finish(t));
        EXPECT_EQ(s.text("fix.log"), "d 870101000300 870101000700\n");
        std::vector<float> edited = values;
        std::fill(edited.begin() + c.first, edited.begin() + c.first + 4, fmiss);
        EXPECT_EQ(s.read("min.bot"), float_bottle(c.beg, 60, edited));
    }
}

// Times outside 1950..2049 go into fix-it lines with their century, so the
// interpreter reads them back in the right century.
TEST(Operations, TimesOutsideTheTwoDigitCenturyCarryTheirCentury)
{
    const struct {
        int year;
        const char* t3;
        const char* t7;
    } cases[] = {
        {1945, "19450101030000", "19450101070000"},
        {2050, "20500101030000", "20500101070000"},
        {2049, "490101030000", "490101070000"},
        {1950, "500101030000", "500101070000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const double beg = gmt(c.year, 1, 1);
        const layout l = layout::bottle(beg, 3600, 21, 10, 30);
        session s;
        ptyterm& t = s.edit_in_place(float_bottle(beg, 3600, values));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("1");
        ASSERT_TRUE(t.pick(l.x_of(3), 2000));
        ASSERT_TRUE(t.pick(l.x_of(7), 2000));
        ASSERT_TRUE(finish(t));
        EXPECT_EQ(s.text("fix.log"), std::string("d ") + c.t3 + " " + c.t7 + "\n");
        std::vector<float> edited = values;
        std::fill(edited.begin() + 3, edited.begin() + 7, fmiss);
        EXPECT_EQ(s.read("data.bot"), float_bottle(beg, 3600, edited));
    }
}

// The picks reach the samples of a 16-bit bottle too: the offset is taken
// against the integer sample and the result truncated toward zero.
TEST(Operations, AddBetweenOnA16BitBottle)
{
    bytes_out o = header(t870101, 3600, 21, 0, 32767);
    for (int k = 0; k < 21; k++)
        o.i16(static_cast<int16_t>(-100 + 10 * k));
    session s;
    s.write("int.bot", o.b);
    const layout l = layout::bottle(t870101, 3600, 21, -100, 100);
    ptyterm& t = s.start({"f", "int.bot", ".", "edl", "fix.log"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("2");
    const int y = l.y_at(-82.5);
    ASSERT_TRUE(t.pick(l.x_of(2), y));  // sample 2 holds -80
    ASSERT_TRUE(t.pick(l.x_of(12), 2000));
    ASSERT_TRUE(finish(t));
    const std::string log = s.text("fix.log");
    const std::string prefix = "a " + T(2) + " " + T(12) + " ";
    const double z = number_after(log.substr(0, log.size() - 1), prefix);
    EXPECT_NEAR(z, l.level(y) + 80, 1e-3) << log;
    ASSERT_LT(z, -1);
    ASSERT_GT(z, -4);
    bytes_out want = header(t870101, 3600, 21, 0, 32767);
    for (int k = 0; k < 21; k++) {
        const int v = -100 + 10 * k;
        want.i16(
            static_cast<int16_t>(k >= 2 && k < 12 ? std::trunc(static_cast<float>(v) + static_cast<float>(z)) : v));
    }
    EXPECT_EQ(s.read("int.bot"), want.b);
}

// Reading values under the crosshair only reads the bottle: its bytes and
// its time stay, even when the count in its header is stale.
TEST(Operations, XhairReadsLeaveTheBottleAlone)
{
    session s;
    std::vector<unsigned char> bottle = hourly_bottle(values);
    bottle[23] = 77;  // the stored count; the file holds 21 samples
    s.write("data.bot", bottle);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (s / "data.bot").c_str(), old, 0), 0);
    ptyterm& t = s.start({"f", "data.bot", ".", "edl", "fix.log"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("0");
    const std::string ask = ",Enter (n,p,x) (c/r): ";
    ASSERT_TRUE(t.pick(hourly.x_of(5), hourly.y_at(20)));
    ASSERT_TRUE(t.expect(" Y=   15.0000" + ask));
    t.line("n");
    ASSERT_TRUE(t.expect(T(6) + "                  Y=   16.0000" + ask));
    t.line("x");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("5");
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("0");
    ASSERT_TRUE(t.pick(hourly.x_of(7), hourly.y_at(20)));
    ASSERT_TRUE(t.expect(" Y=   17.0000" + ask));
    t.line("x");
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(s.text("fix.log"), "");
    EXPECT_EQ(s.read("data.bot"), bottle);
    struct stat st {};
    ASSERT_EQ(stat((s / "data.bot").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
}

}  // namespace
