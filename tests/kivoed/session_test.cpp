// The editor's session on the test terminal: the plot passes with their
// argument vectors, the plot window the picks rely on, the two menus with
// their text, placing and indentation, and every choice of the second menu.
#include <algorithm>

#include "edsession.h"

namespace {

// The hourly bottle of 21 samples 10..30 from 870101 that most tests edit.
const std::vector<float> values = ramp(21);
const layout hourly = layout::bottle(t870101, 3600, 21, 10, 30);

std::string T(int k) { return menu_time(t870101 + 3600.0 * k); }

// The text operations that begin with `prefix`, in order.
std::vector<tekop> texts(const std::vector<tekop>& ops, const std::string& prefix)
{
    std::vector<tekop> r;
    for (const tekop& op : ops)
        if (op.kind == tekkind::text && op.text.rfind(prefix, 0) == 0)
            r.push_back(op);
    return r;
}

// ---- Plot passes ------------------------------------------------------------

TEST(PlotPass, FirstPlotVectorLeavesOutTheEdlPair)
{
    const std::vector<std::string> plain = plot_words({"f", "data.bot", "erase", "debug"});
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> parg;
    } cases[] = {
        {{"f", "data.bot", ".", "debug", "edl", "fix.log"}, plain},
        {{"f", "data.bot", ".", "edl", "fix.log", "debug", "numpts", "21"},
         plot_words({"f", "data.bot", "erase", "debug", "numpts", "21"})},
        {{"f", "data.bot", ".", "numpts", "21", "debug", "edl", "fix.log"},
         plot_words({"f", "data.bot", "erase", "numpts", "21", "debug"})},
        {{"f", "data.bot", ".", "debug"}, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        session s;
        s.write("data.bot", float_bottle(t870101, 3600, values));
        ptyterm& t = s.start(c.args);
        ASSERT_TRUE(expect_plot(t, c.parg));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
        const bool logs = std::find(c.args.begin(), c.args.end(), "edl") != c.args.end();
        EXPECT_EQ(std::filesystem::exists(s / "fix.log"), logs);
    }
}

// The vector and the run cycle's steps are debug output: without debug the
// plot pass goes straight to the plot.
TEST(PlotPass, TracesOnlyWithDebug)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", "."});
    std::string before;
    ASSERT_TRUE(t.expect(pass_erase, &before));
    EXPECT_EQ(before, "");
    ASSERT_TRUE(t.expect(edit_prompt));
    for (const char* trace : {"parg[", "kivoed: before call to kivo", "nkivo: "})
        EXPECT_EQ(t.output().find(trace), std::string::npos) << trace;
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);
}

// The edl pair is taken out wherever it stands, not only after the output.
TEST(PlotPass, EdlPairBeforeTheOutputIsTakenOut)
{
    const std::vector<std::vector<std::string>> cases = {
        {"f", "data.bot", "edl", "fix.log", ".", "debug"},
        {"edl", "fix.log", "f", "data.bot", ".", "debug"},
    };
    for (const auto& args : cases) {
        session s;
        s.write("data.bot", float_bottle(t870101, 3600, values));
        ptyterm& t = s.start(args);
        ASSERT_TRUE(expect_plot(t, plot_words({"f", "data.bot", "erase", "debug"})));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
        EXPECT_TRUE(std::filesystem::exists(s / "fix.log"));
    }
}

// Every sample is drawn where the layout of the top half puts it: the plot
// window the crosshair conversion works with.
TEST(PlotPass, PlotWindowIsTheTopHalfWithLabel)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", "."});
    ASSERT_TRUE(t.expect(edit_prompt));
    const std::vector<tekop> ops = t.decode(0);
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const tekop& op) { return op.kind == tekkind::erase; }), 1);
    for (int k = 0; k < 21; k++)
        EXPECT_TRUE(drawn_near(ops, hourly.dev_x(static_cast<float>(k)), hourly.dev_y(values[k]))) << "sample " << k;
    // The automatic label is the title, half a line above the window.
    const std::vector<tekop> title = texts(ops, "data.bot");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].x, static_cast<int>(hourly.pxa * float(layout::xres)));
    EXPECT_NEAR(title[0].y, (hourly.pyz + 5.7 / 2) * layout::yres, 1.0);
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);
}

// ---- Menus ------------------------------------------------------------------

const std::string edit_menu =
    "Enter Number of Operation\n\r"
    " 0. X-hair Position 1. Delete Between  2. Add Between 3. Mult Between\n\r"
    " 4. Delete Above    5. Delete Below    6. Add After   7. Mult After\n\r"
    " 8. Fixit Command   9. Plot Again     10. Exit \n\r"
    "Enter Operation Number: ";

const std::string second_menu =
    "Operations:\n"
    " 1. Replot  2. Plot Next Section   3. Specify New Plot Parameters\n\r"
    " 4. Plot Between  5. Edit Again  6. Plot Next Section (Enter % Overlap)\n\r"
    "Enter Required Operation Number: ";

// Bad answers redisplay the edit menu, each time with the answer field two
// blanks further right; Edit Again shifts both menus.
TEST(Menus, BadAnswersShiftTheAnswerField)
{
    session s;
    ptyterm& t = s.edit_in_place(float_bottle(t870101, 3600, values));
    ASSERT_TRUE(t.expect(edit_menu));
    std::string blanks;
    int shift = 0;
    for (const char* bad : {"12", "abc", "-1", "11"}) {
        t.line(bad);
        ASSERT_TRUE(t.expect("\x1d", &blanks));
        EXPECT_EQ(blanks, std::string(2 * shift, ' ')) << bad;
        shift++;
        ASSERT_TRUE(t.expect(edit_menu)) << bad;
    }
    t.line("9");
    ASSERT_TRUE(t.expect(second_menu, &blanks));
    EXPECT_EQ(blanks, std::string(2 * shift, ' '));
    t.line("5");
    ASSERT_TRUE(t.expect("\x1d", &blanks));
    EXPECT_EQ(blanks, "");  // the second menu has had no bad answer
    shift++;
    ASSERT_TRUE(t.expect(edit_menu));
    t.line("9");
    ASSERT_TRUE(t.expect(second_menu, &blanks));
    EXPECT_EQ(blanks, std::string(2 * shift, ' '));
    t.line("5");
    ASSERT_TRUE(t.expect("\x1d", &blanks));
    EXPECT_EQ(blanks, "  ");
    ASSERT_TRUE(t.expect(edit_menu));
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(s.text("fix.log"), "");

    // Each edit menu starts at height 1000.
    const std::vector<tekop> menus = texts(t.decode(0), "Enter Number of Operation");
    EXPECT_EQ(menus.size(), 7u);
    for (const tekop& op : menus)
        EXPECT_TRUE(op.x == 0 && op.y == 1000) << tek_line(op);
}

// After a pick the text cursor stands at the left edge at height 500.
TEST(Menus, TextAfterAPickStartsAtHeight500)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", "."});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("3");
    ASSERT_TRUE(t.expect("Enter Constant Factor: "));
    t.line("1");
    ASSERT_TRUE(t.pick(hourly.x_of(2), 2000));
    ASSERT_TRUE(t.pick(hourly.x_of(4), 2000));
    ASSERT_TRUE(finish(t));
    const std::vector<tekop> ops = t.decode(0);
    const std::vector<tekop> ops_menu = texts(ops, "Operations:");
    ASSERT_EQ(ops_menu.size(), 1u);
    EXPECT_EQ(ops_menu[0].x, 0);
    EXPECT_EQ(ops_menu[0].y, 500);
}

// Messages after picks go one below the other, each a line lower.
TEST(Menus, MessagesAfterPicksDoNotOverprint)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", "."});
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("2");
        ASSERT_TRUE(t.pick(40, 2000));
        ASSERT_TRUE(t.expect("Data Value Missing - Unable to Compute Offset"));
    }
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("1");
    ASSERT_TRUE(t.pick(0, 2000));
    ASSERT_TRUE(t.pick(200, 2000));
    ASSERT_TRUE(finish(t));
    const std::vector<tekop> ops = t.decode(0);
    std::vector<int> heights;
    for (const char* m : {"Data Value Missing", "kivoed: no recorded sample"})
        for (const tekop& op : texts(ops, m)) {
            EXPECT_EQ(op.x, 0);
            heights.push_back(op.y);
        }
    EXPECT_EQ(heights, (std::vector<int>{500, 400, 300}));
}

TEST(Menus, SecondMenuAsksAgainUntilAnswered1To6)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", "."});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("9");
    ASSERT_TRUE(t.expect(second_menu));
    for (const char* bad : {"0", "7", "abc", "-3"}) {
        t.line(bad);
        std::string between;
        ASSERT_TRUE(t.expect("Between 1 and 6 - Please Enter Again: ", &between)) << bad;
        EXPECT_EQ(between, "") << bad;
    }
    t.line("5");
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(s.read("data.bot"), float_bottle(t870101, 3600, values));
}

// ---- Second menu ------------------------------------------------------------

// Replot draws the edited copy: the deleted samples leave a gap, and the
// line starts again with a dot at the next sample.
TEST(SecondMenu, ReplotDrawsTheEditedOutput)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", "out.bot", "edl", "fix.log"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("1");
    ASSERT_TRUE(t.pick(hourly.x_of(3), 2000));
    ASSERT_TRUE(t.pick(hourly.x_of(7), 2000));
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("1");
    ASSERT_TRUE(t.expect(pass_erase));
    const size_t plot = t.pos();
    ASSERT_TRUE(t.expect(edit_prompt));
    const std::vector<tekop> ops = t.decode(plot);
    for (int k = 0; k < 21; k++)
        EXPECT_EQ(drawn_near(ops, hourly.dev_x(static_cast<float>(k)), hourly.dev_y(values[k])), k < 3 || k > 6)
            << "sample " << k;
    const auto dot = std::find_if(ops.begin(), ops.end(), [&](const tekop& op) {
        return std::abs(op.x - hourly.dev_x(7)) <= 1 && std::abs(op.y - hourly.dev_y(values[7])) <= 1;
    });
    ASSERT_NE(dot, ops.end());
    EXPECT_EQ(dot->kind, tekkind::move);
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);

    std::vector<float> edited = values;
    std::fill(edited.begin() + 3, edited.begin() + 7, fmiss);
    EXPECT_EQ(s.read("out.bot"), float_bottle(t870101, 3600, edited));
    EXPECT_EQ(s.read("data.bot"), float_bottle(t870101, 3600, values));
    EXPECT_EQ(s.text("fix.log"), "d " + T(3) + " " + T(7) + "\n");
}

// The next section starts at the last sample shown and is as long as the
// data x range; a pick on it reaches the samples of the new section.
TEST(SecondMenu, PlotNextSectionStartsAtTheLastSampleShown)
{
    session s;
    ptyterm& t = s.edit_in_place(float_bottle(t870101, 3600, values), {"debug"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("9");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("2");
    ASSERT_TRUE(expect_plot(t, plot_words({"f", "data.bot", "erase", "from", "870101200000", "numpts", "20"})));
    ASSERT_TRUE(t.expect(edit_prompt));
    // Samples 20 to 39 on x 0..19; only sample 20 is recorded.
    layout next = hourly;
    next.dxz = 19;
    next.tbase = t870101 + 20 * 3600.0;
    t.line("1");
    ASSERT_TRUE(t.pick(next.x_of(0), 2000));
    ASSERT_TRUE(t.pick(next.x_of(1), 2000));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(s.text("fix.log"), "d " + T(20) + " " + T(21) + "\n");
    std::vector<float> edited = values;
    edited[20] = fmiss;
    EXPECT_EQ(s.read("data.bot"), float_bottle(t870101, 3600, edited));
}

// With 1001 samples shown, the next section starts at sample 1000, or at
// sample 750 with an overlap of 25 %, and shows 1000 samples.
TEST(SecondMenu, NextSectionAndOverlapOnAThousandSamples)
{
    const struct {
        const char* answer;
        const char* from;
    } cases[] = {
        {"2", "870101164000"},     // 1000 minutes after the begin
        {"6 25", "870101123000"},  // 750 minutes after it
        {"6", "870101123000"},     // the percentage on the next line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        session s;
        std::vector<float> v(1001);
        for (int k = 0; k < 1001; k++)
            v[k] = static_cast<float>(k % 17);
        s.write("long.bot", float_bottle(t870101, 60, v));
        ptyterm& t = s.start({"f", "long.bot", ".", "debug"});
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("9");
        ASSERT_TRUE(t.expect(second_prompt));
        t.line(c.answer);
        if (std::string(c.answer) == "6")
            t.line("25");
        ASSERT_TRUE(expect_plot(t, plot_words({"f", "long.bot", "erase", "from", c.from, "numpts", "1000"})));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
        EXPECT_EQ(s.read("long.bot"), float_bottle(t870101, 60, v));
    }
}

// New plot parameters with an unknown or ambiguous keyword or a bad date
// are refused with a message and the second menu comes back; the plot
// commands stay as they were.
TEST(SecondMenu, BadPlotParametersAskAgain)
{
    const struct {
        const char* params;
        std::string message;
    } cases[] = {
        {"numpts 5 bogus", "kivo option \"bogus\" not known\n\r"},
        {"fx 5", "kivo option \"fx\" is ambiguous, cf:  fxa fxz \n\r"},
        {"numpts 5 from 871399", "kivo: \"871399\" is not a date (forms: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        session s;
        s.write("data.bot", float_bottle(t870101, 3600, values));
        ptyterm& t = s.start({"f", "data.bot", ".", "debug"});
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("9");
        ASSERT_TRUE(t.expect(second_prompt));
        t.line("3");
        ASSERT_TRUE(t.expect("Enter New Parameters: "));
        t.line(c.params);
        std::string said;
        ASSERT_TRUE(t.expect(second_prompt, &said));
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(said.find("kivoed: before call to kivo"), std::string::npos);
        t.line("1");
        ASSERT_TRUE(expect_plot(t, plot_words({"f", "data.bot", "erase", "debug"})));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("10");
        EXPECT_EQ(t.wait_exit(), 0);
    }
}

// New plot parameters are echoed word by word and replace the plot
// commands; a line longer than 39 characters is taken whole.
TEST(SecondMenu, NewPlotParametersReplaceThePlotCommands)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", ".", "debug", "numpts", "21", "edl", "fix.log"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("9");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("3");
    ASSERT_TRUE(t.expect("Enter New Parameters: "));
    const std::string params = "from 19870101050000 numpts 5 ymargin 0.1 xmargin 0";
    t.line(params);
    ASSERT_TRUE(t.expect("xhparam = " + params));
    const std::vector<std::pair<std::string, int>> words = {
        {"from", 0},     {"19870101050000", 5}, {"numpts", 20},  {"5", 27},
        {"ymargin", 29}, {"0.1", 37},           {"xmargin", 41}, {"0", 49},
    };
    std::string echo;
    for (size_t i = 0; i < words.size(); i++)
        echo += "xhargs[" + std::to_string(i) + "] = " + words[i].first +
                " xhlen = " + std::to_string(words[i].second) + "\n";
    std::vector<std::string> vec = {"f", "data.bot", "."};
    for (const auto& w : words)
        vec.push_back(w.first);
    for (size_t i = 0; i < vec.size(); i++)
        echo += "arg[" + std::to_string(i + 1) + "]=" + vec[i] + "\n";
    ASSERT_TRUE(t.expect(echo));
    vec[2] = "erase";
    ASSERT_TRUE(expect_plot(t, plot_words(vec)));
    ASSERT_TRUE(t.expect(edit_prompt));

    // The new plot: samples 5..9 (values 15..19) on x 0..4.
    layout five = layout::bottle(t870101 + 5 * 3600.0, 3600, 5, 15, 19);
    t.line("1");
    ASSERT_TRUE(t.pick(five.x_of(1), 2000));
    ASSERT_TRUE(t.pick(five.x_of(3), 2000));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(s.text("fix.log"), "d " + T(6) + " " + T(8) + "\n");
    std::vector<float> edited = values;
    edited[6] = edited[7] = fmiss;
    EXPECT_EQ(s.read("data.bot"), float_bottle(t870101, 3600, edited));
}

// A parameter line over 255 characters is refused with a message; the plot
// keeps its commands.
TEST(SecondMenu, OverlongParameterLineIsRefused)
{
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start({"f", "data.bot", ".", "debug", "numpts", "21"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("9");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("3");
    ASSERT_TRUE(t.expect("Enter New Parameters: "));
    t.line("numpts 5" + std::string(250, ' ') + "label");
    const size_t from = t.pos();
    ASSERT_TRUE(expect_plot(t, plot_words({"f", "data.bot", "erase", "debug", "numpts", "21"})));
    const std::string said = t.since(from).substr(0, t.since(from).find("parg[0]"));
    EXPECT_NE(said.find("long"), std::string::npos) << said;
    EXPECT_EQ(said.find("xhargs"), std::string::npos) << said;
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("10");
    EXPECT_EQ(t.wait_exit(), 0);
}

// Plot Between plots from the first pick to the second.
TEST(SecondMenu, PlotBetweenTwoPicks)
{
    session s;
    ptyterm& t = s.edit_in_place(float_bottle(t870101, 3600, values), {"debug"});
    ASSERT_TRUE(t.expect(edit_prompt));
    t.line("9");
    ASSERT_TRUE(t.expect(second_prompt));
    t.line("4");
    ASSERT_TRUE(t.pick(hourly.x_of(2), 2000));
    ASSERT_TRUE(t.pick(hourly.x_of(12), 2000));
    ASSERT_TRUE(expect_plot(t, plot_words({"f", "data.bot", "erase", "from", T(2), "to", T(12)})));
    ASSERT_TRUE(t.expect(edit_prompt));
    // Samples 2..12 (values 12..22) on x 0..10.
    layout part = layout::bottle(t870101 + 2 * 3600.0, 3600, 11, 12, 22);
    t.line("1");
    ASSERT_TRUE(t.pick(part.x_of(1), 2000));
    ASSERT_TRUE(t.pick(part.x_of(2), 2000));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(s.text("fix.log"), "d " + T(3) + " " + T(4) + "\n");
    std::vector<float> edited = values;
    edited[3] = fmiss;
    EXPECT_EQ(s.read("data.bot"), float_bottle(t870101, 3600, edited));
}

}  // namespace
