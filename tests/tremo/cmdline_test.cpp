// Command lines made from a format: the words and output files the shell
// would have made of it, typed values staying whole, and the line printed
// for them, which a shell runs alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "cmdline.h"

namespace {

using words = std::vector<std::string>;

struct Case {
    std::string format;
    std::vector<cmdarg> args;
    std::string text;  // as printed
    words argv;
    std::vector<std::pair<std::string, bool>> outputs;  // path, appended
};

TEST(Cmdline, Splitting)
{
    const cmdline part = build(" f %s/rts.%05d xy symbol \\^ ", {lit("/t d"), 7});
    const Case cases[] = {
        // clang-format off
        {"%s f %s/rt%1d.%05d tic", {lit("/bin/p"), lit("/tmp/a b"), 0, 1234},
         "/bin/p f '/tmp/a b/rt0.01234' tic", {"/bin/p", "f", "/tmp/a b/rt0.01234", "tic"}},
        // Numbers with leading blanks are words of their own.
        {"amag %8.3f zmag %8.3f x%f", {0.0f, -119.2f, 2.5},
         "amag 0.000 zmag -119.200 x2.500000", {"amag", "0.000", "zmag", "-119.200", "x2.500000"}},
        // Quotes are removed; the quoted text, values and all, is one word.
        {"tit \"Earthquakes/Time (%5d Earthquakes)\" bar", {42},
         "tit 'Earthquakes/Time (   42 Earthquakes)' bar",
         {"tit", "Earthquakes/Time (   42 Earthquakes)", "bar"}},
        {"title \"%s\" end", {lit("")}, "title '' end", {"title", "", "end"}},
        {"title \"%s\"", {lit("x\"; touch HACKED; \"")}, "title 'x\"; touch HACKED; \"'",
         {"title", "x\"; touch HACKED; \""}},
        {"a 'b c' \"d\\\"e\\q\" \\^ \\ f", {}, "a 'b c' 'd\"e\\q' '^' ' f'",
         {"a", "b c", "d\"e\\q", "^", " f"}},
        // A value holding shell syntax stays one literal word.
        {"%s %s %c", {lit("my cat $(id).txt"), lit("`ls` #x *;"), lit(";")},
         "'my cat $(id).txt' '`ls` #x *;' ';'", {"my cat $(id).txt", "`ls` #x *;", ";"}},
        // An empty value outside quotes leaves no word; fixed text splits.
        {"a %s %s b %s", {code(" "), lit(""), code("mxa 0 mxz 812.8 ")},
         "a b mxa 0 mxz 812.8", {"a", "b", "mxa", "0", "mxz", "812.8"}},
        // A part keeps its words, a typed value with blanks among them.
        {"p %s > %s", {part, lit("o v")},
         "p f '/t d/rts.00007' xy symbol '^' > 'o v'", {"p", "f", "/t d/rts.00007", "xy", "symbol", "^"},
         {{"o v", false}}},
        {"p a >>         %s/rt%1d.%05d", {lit("/d"), 2, 99999}, "p a >> /d/rt2.99999",
         {"p", "a"}, {{"/d/rt2.99999", true}}},
        {"p > %s >> t.out", {lit("ovl")}, "p > ovl >> t.out", {"p"}, {{"ovl", false}, {"t.out", true}}},
        {"Time__%.2g %8ld", {1.2589e19, 12L}, "Time__1.3e+19 12", {"Time__1.3e+19", "12"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const cmdline got = build(c.format, c.args);
        EXPECT_EQ(shell_text(got), c.text) << c.format;
        EXPECT_EQ(got.words, c.argv) << c.format;
        std::vector<std::pair<std::string, bool>> outs;
        for (const output_file& o : got.outputs)
            outs.emplace_back(o.path, o.append);
        EXPECT_EQ(outs, c.outputs) << c.format;
    }
}

// What the shell makes of a printed line: printf, given the words, prints
// each in brackets.
std::string through_sh(const std::string& line)
{
    FILE* p = popen(("printf '[%s]\\n' " + line).c_str(), "r");
    std::string out;
    for (int ch; (ch = getc(p)) != EOF;)
        out += static_cast<char>(ch);
    EXPECT_EQ(pclose(p), 0) << line;
    return out;
}

TEST(Cmdline, EachPrintedWordIsTheWordToTheShell)
{
    struct Quoted {
        std::string word, printed;
    };
    const Quoted cases[] = {
        {"plain", "plain"},
        {"/usr/bin/kivo", "/usr/bin/kivo"},
        {"-119.100", "-119.100"},
        {"ok/Path-1.2_x,y:z+@%", "ok/Path-1.2_x,y:z+@%"},
        {"", "''"},
        {"with blank", "'with blank'"},
        {"it's", "'it'\\''s'"},
        {"'", "''\\'''"},
        {"T; $(id) `id` 'a' \"b\" \\ end", "'T; $(id) `id` '\\''a'\\'' \"b\" \\ end'"},
        {"a=b", "'a=b'"},
        {"~", "'~'"},
        {"#x", "'#x'"},
        {"^", "'^'"},
        {"x\ty\nz", "'x\ty\nz'"},
        {"\xc3\xa9", "'\xc3\xa9'"},
    };
    const char* const more[] = {"*", "?", "[a]", "{a,b}", "!x", "x&y", "a;b", "a|b", "<x>", "$HOME", "a\\", "-n", "%s"};
    std::string line, want;
    for (const Quoted& c : cases) {
        EXPECT_EQ(shell_word(c.word), c.printed) << c.word;
        line += " " + shell_word(c.word);
        want += "[" + c.word + "]\n";
    }
    for (const char* w : more) {
        line += " " + shell_word(w);
        want += "[" + std::string(w) + "]\n";
    }
    EXPECT_EQ(through_sh(line), want);
}

TEST(Cmdline, FormatsThatDoNotFitTheirValues)
{
    const std::pair<std::string, std::vector<cmdarg>> bad[] = {
        {"a %s", {}},           {"a %d", {lit("x")}}, {"a %f", {3}},   {"a", {3}},
        {"a \"%s", {lit("x")}}, {"a >", {}},          {"a > > b", {}}, {"\"%s\"", {build("x", {})}},
    };
    for (const auto& [format, args] : bad)
        EXPECT_THROW(build(format, args), std::logic_error) << format;
}

}  // namespace
