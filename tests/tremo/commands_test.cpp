// The selection and plot command lines of every plot kind: the text tremo
// prints, and the argument vector the started program gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <functional>

#include "session.h"

namespace {

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string fmt(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    char buf[4096];
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return buf;
}

// The command formats tremo prints, written out again from their table,
// and the station parts of the overlay command.
const char* const sel_mag =
    "%s %s %s adate %s zdate %s amag %8.3f zmag %8.3f         adep %8.3f zdep %8.3f         alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const sel_dep =
    "%s %s %s adate %s zdate %s adep %8.3f zdep %8.3f         amag %8.3f zmag %8.3f         alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const sel_time =
    "%s %s  adate %s zdate %s adep %8.3f zdep %8.3f         amag %8.3f zmag %8.3f         alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const sel_depth =
    "%s %s dep notime adate %s zdate %s adep %8.3f zdep %8.3f         amag %8.3f zmag %8.3f alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >>         %s/rt%1d.%05d";
const char* const sel_map =
    "%s %s lat lon mag notime adate %s zdate %s         amag %8.3f zmag %8.3f adep %8.3f zdep %8.3f         alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const plot1 =
    "%s f %s/rt%1d.%05d tic xy xdate %s %s             from %s to %s  ya 0 yz %8.3f title Magnitude/Time ";
const char* const plot2 =
    "%s f %s/rt%1d.%05d tic xy xdate %s %s             from %s to %s  yz 0 ya %8.3f yflip title Depth/Time ";
const char* const plot3 =
    "%s %s/rt%1d.%05dc xy xdate %s %s                from %s to %s  ya 0 %s tit \"Earthquakes/Time (%5d Earthquakes)\"               bar";
const char* const plot4 =
    "%s f %s/rt%1d.%05dc xy xdate %s %s                    from %s to %s  ya 0 %s title Cumulative/Time                      f %s/rt%1d.%05dc xy xdate %s tic                   from %s to %s  ya 0 %s                  ";
const char* const plot5 =
    "%s f %s/rt%1d.%05dc xy %s %s                  tit \"Earthquakes/Depth in Km  (%5d Earthquakes) \"                     bar xmargin 0 ya 0 barbase 0";
const char* const plot6 =
    "%s f %s/rt%1d.%05d xyz zsym zmult 2 soft                flip xflip symbol %c data %8.3f %8.3f %8.3f %8.3f                  ticsep 40 axcntl 0 color %1d noconn %s escale %f xchgxy %1d                 title \"%s\" %s%s > %s";
const char* const plot7 =
    "%s f %s/rt%1d.%05dc xy xdate %s %s                    from %s to %s ya 0  %s title Cumulative_Moment/Time__%.2g                      f %s/rt%1d.%05dc xy xdate %s tic                from %s to %s ya 0  %s                  ";
const char* const sel_magfreq =
    "%s %s %s notime adate %s zdate %s amag %8.3f zmag %8.3f         adep %8.3f zdep %8.3f         alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
// The title quoted, as tremo prints it.
const char* const plot8 =
    "%s f %s/rt%1d.%05dg xy linlog %s %s xa %.1f xz %.1f ya %g yz %ld connect title '%s' "
    "f %s/rt%1d.%05dn xy linlog %s xa %.1f xz %.1f ya %g yz %ld noframe noconn ssoftlet symbol ^ title ' ' "
    "f %s/rt%1d.%05dc xy linlog %s xa %.1f xz %.1f ya %g yz %ld noframe noconn ssoftlet symbol ] title ' '";
const char* const triangles =
    " f %s/rts.%05d xy     soft flip symbol \\^ data %8.3f %8.3f %8.3f %8.3f noframe     ticsep 40 color %1d noconn %s escale %f xchgxy %1d  charsiz 3 ";

// The graticule of the map of 37.5 to 37.8 N and 119.1 to 118.7 W at
// 1:250000, worked out by hand: labels every 0.1 degree, which gives each
// side three or more, in letters of 3 mm (the largest; the labels are
// 35 mm apart across, 22 mm up); ticks of 1.5 mm, 0.00337 degrees up and
// 0.00425 across at 37.65 N, at the labels inside the edges. One plot
// cycle for the labels under the foot, one for those left of the west edge,
// one for the ticks, each with the map's space, projection, scale and turn.
std::vector<std::string> graticule_words(const std::string& projection, int turn)
{
    std::vector<std::string> w;
    auto add = [&](std::initializer_list<std::string> v) { w.insert(w.end(), v); };
    auto cycle = [&](const char* dx, const char* dy) {
        add({",",
             "fast",
             "1",
             "charsiz",
             "3",
             "strgdx",
             dx,
             "strgdy",
             dy,
             "title",
             " ",
             "data",
             "-119.100",
             "-118.700",
             "37.500",
             "37.800",
             projection,
             "escale",
             "250000.000000",
             "xchgxy",
             std::to_string(turn)});
    };
    cycle("0.0", "-1.0");
    for (const char* x : {"118.700", "118.800", "118.900", "119.000", "119.100"})
        add({"dstring", std::string("-") + x, "37.500", std::string(x, 6) + "W"});
    cycle("-3.4", "0.0");
    for (const char* y : {"37.500", "37.600", "37.700", "37.800"})
        add({"dstring", "-119.100", y, std::string(y, 5) + "N"});
    cycle("0.0", "0.0");
    for (const char* x : {"-118.800", "-118.900", "-119.000"})
        add({"dline", x, "37.500", x, "37.50337", "dline", x, "37.800", x, "37.79663"});
    for (const char* y : {"37.600", "37.700"})
        add({"dline", "-119.100", y, "-119.09575", y, "dline", "-118.700", y, "-118.70425", y});
    return w;
}

// The words as the command line prints them: the blank title quoted for
// the shell, the rest as they are.
std::string printed(const std::vector<std::string>& words)
{
    std::string s;
    for (const std::string& w : words)
        s += " " + (w == " " ? std::string("' '") : w);
    return s;
}

// 1 to 3 March 2024, typed as 240301 and 240303: the command lines carry
// the start and the end (4 March, exclusive) with their century.
const char* const typed_b = "240301";
const char* const b = "20240301000000";
const char* const e = "20240304000000";

struct Case {
    int kind;
    std::vector<std::string> answers;
    // The expected lines, from the private directory and the stand-in's path.
    // clang-format off
    std::function<std::string(const std::string& stub, const std::string& dir)> select, plot;
    // clang-format on
};

// The plot's answers, the time span, the section "top" with erase.
std::vector<std::string> plot_answers(std::vector<std::string> kind_part)
{
    std::vector<std::string> a{"1", "cat.txt"};
    a.insert(a.end(), kind_part.begin(), kind_part.end());
    for (const char* x : {"1", "2", typed_b, "240303", "2", "y", "n"})
        a.push_back(x);
    return a;
}

const Case cases[] = {
    {1, plot_answers({"1", "0 4.5", "0 10"}),
     [](auto& s, auto& d) {
         return fmt(sel_mag, s.c_str(), "cat.txt", "mag", b, e, 0.0, 4.5, 0.0, 10.0, 37.33, 37.85, 118.5, 119.2,
                    d.c_str(), 0, 1234);
     },
     [](auto& s, auto& d) { return fmt(plot1, s.c_str(), d.c_str(), 0, 1234, "top", "erase", b, e, 4.5); }},
    {2, plot_answers({"2", "0 10", "0 4.5"}),
     [](auto& s, auto& d) {
         return fmt(sel_dep, s.c_str(), "cat.txt", "dep", b, e, 0.0, 10.0, 0.0, 4.5, 37.33, 37.85, 118.5, 119.2,
                    d.c_str(), 0, 1234);
     },
     [](auto& s, auto& d) { return fmt(plot2, s.c_str(), d.c_str(), 0, 1234, "top", "erase", b, e, -10.0); }},
    {3, plot_answers({"3", "24", "0 4.5", "0 10", ""}),
     [](auto& s, auto& d) {
         return fmt(sel_time, s.c_str(), "cat.txt", b, e, 0.0, 10.0, 0.0, 4.5, 37.33, 37.85, 118.5, 119.2, d.c_str(), 0,
                    1234);
     },
     // Three events selected.
     [](auto& s, auto& d) { return fmt(plot3, s.c_str(), d.c_str(), 0, 1234, "top", "erase", b, e, "", 3); }},
    {4, plot_answers({"4", "0 4.5", "0 10", "50"}),
     [](auto& s, auto& d) {
         return fmt(sel_time, s.c_str(), "cat.txt", b, e, 0.0, 10.0, 0.0, 4.5, 37.33, 37.85, 118.5, 119.2, d.c_str(), 0,
                    1234);
     },
     [](auto& s, auto& d) {
         return fmt(plot4, s.c_str(), d.c_str(), 0, 1234, "top", "erase", b, e, "yz 50", d.c_str(), 0, 1234, "top", b,
                    e, "yz 50");
     }},
    {5, plot_answers({"5", "0 4.5", "0 10", "5"}),
     [](auto& s, auto& d) {
         return fmt(sel_depth, s.c_str(), "cat.txt", b, e, 0.0, 10.0, 0.0, 4.5, 37.33, 37.85, 118.5, 119.2, d.c_str(),
                    0, 1234);
     },
     // Of the depths 5, 10 and 2.5 two are counted.
     [](auto& s, auto& d) { return fmt(plot5, s.c_str(), d.c_str(), 0, 1234, "top", "erase", 2); }},
    {6,
     {"1",    "cat.txt", "6",     "0 5", "0 20", "Long Valley", "2",      "o",       "y", "250000", "d", "37.5",
      "37.8", "119.1",   "118.7", "y",   "2",    typed_b,       "240303", "map.ovl", "3", "2",      "2", "4"},
     [](auto& s, auto& d) {
         return fmt(sel_map, s.c_str(), "cat.txt", b, e, 0.0, 5.0, 0.0, 20.0, 37.5, 37.8, 118.7, 119.1, d.c_str(), 0,
                    1234);
     },
     [](auto& s, auto& d) {
         const std::string st = fmt(triangles, d.c_str(), 1234, -119.1, -118.7, 37.5, 37.8, 4, "lamb", 250000.0, 1);
         return fmt(plot6, s.c_str(), d.c_str(), 0, 1234, 'o', -119.1, -118.7, 37.5, 37.8, 3, "lamb", 250000.0, 1,
                    "Long Valley", printed(graticule_words("lamb", 1)).c_str(), st.c_str(), "map.ovl");
     }},
    {7, plot_answers({"7", "0 4.5", "0 10", "", "1.5 16.1"}),
     [](auto& s, auto& d) {
         return fmt(sel_mag, s.c_str(), "cat.txt", "mag", b, e, 0.0, 4.5, 0.0, 10.0, 37.33, 37.85, 118.5, 119.2,
                    d.c_str(), 0, 1234);
     },
     // One event of magnitude 2: the moment 10^19.1.
     [](auto& s, auto& d) {
         return fmt(plot7, s.c_str(), d.c_str(), 0, 1234, "top", "erase", b, e, "", 1.2589e19, d.c_str(), 0, 1234,
                    "top", b, e, "");
     }},
    {8, plot_answers({"8", "0 4.5", "0 10"}),
     [](auto& s, auto& d) {
         return fmt(sel_magfreq, s.c_str(), "cat.txt", "mag", b, e, 0.0, 4.5, 0.0, 10.0, 37.33, 37.85, 118.5, 119.2,
                    d.c_str(), 0, 1234);
     },
     // The magnitudes of the reduction's own test: bins 1.8 to 3.1, 11
     // events, the figures worked out there. The axes reach a bin beyond
     // the lowest and the highest, and from 0.5 to twice the events.
     [](auto& s, auto& d) {
         const char* const title = "Mc 2.0  b 1.17 +- 0.42  a 3.29  n 9";
         return fmt(plot8, s.c_str(), d.c_str(), 0, 1234, "top", "erase", 1.7, 3.2, 0.5, 22L, title, d.c_str(), 0, 1234,
                    "top", 1.7, 3.2, 0.5, 22L, d.c_str(), 0, 1234, "top", 1.7, 3.2, 0.5, 22L);
     }},
};

const char* const station_block = "bbbb\nMCM   37 35.2 118 56.40\nKRD   37 41.0 119  1.50\neeee\n";
const char* const magnitudes = "1.8\n1.9\n2\n2\n2\n2.1\n2.1\n2.3\n2.5\n2.8\n3.1\n";

void selections(const session& s)
{
    s.file("cat.txt", station_block);
    s.selects("none", "20240301051745\n20240301070209\n20240303011000\n");
    s.selects("dep_notime", "5.0\n10.0\n2.5\n");
    s.selects("mag", "20240301051745 2.0\n");
    s.selects("mag_notime", magnitudes);
}

TEST(Commands, EveryKindPrintsItsSelectionAndPlotLines)
{
    for (const Case& c : cases) {
        const session s;
        selections(s);
        const run_result r = s.run(c.answers);
        const std::string dir = s.private_dir(r.out);
        ASSERT_NE(dir, "") << c.kind << r.out;
        EXPECT_EQ(r.status, 0) << c.kind << r.err;
        EXPECT_EQ(r.err, "");
        // The selection line follows its file, the plot line comes last.
        const std::string head = "\nplotno = " + std::to_string(c.kind) + "\nProcessing File cat.txt\n";
        const size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << c.kind << r.out;
        const size_t from = at + head.size();
        const std::string sel = r.out.substr(from, r.out.find('\n', from) - from);
        EXPECT_TRUE(in_order(r.out, {head + sel + "\nPreparing Plot ..."})) << c.kind;
        ASSERT_TRUE(r.out.ends_with("\n"));
        const std::string plot = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1, std::string::npos);
        const std::vector<std::vector<std::string>> calls = s.calls();
        const std::vector<std::string> outs = s.stdouts();
        ASSERT_EQ(calls.size(), 2u) << c.kind;
        // The table's line and the printed one give the shell the words and
        // the output file tremo ran the program with.
        for (size_t k = 0; k < 2; k++) {
            const std::string table = k == 0 ? c.select(stub_path(), dir) : c.plot(stub_path(), dir);
            for (const std::string& line : {table, k == 0 ? sel : plot.substr(0, plot.size() - 1)}) {
                const auto [words, out] = s.through_sh(line, dir);
                EXPECT_EQ(words, std::vector<std::vector<std::string>>{calls[k]}) << c.kind << ": " << line;
                EXPECT_EQ(out, std::vector<std::string>{outs[k]}) << c.kind << ": " << line;
            }
        }
    }
}

TEST(Commands, TheWordsAreThoseTheShellWouldHaveMade)
{
    const session s;
    selections(s);
    // Kinds 3, 5 and 6 in one run.
    const run_result r = s.run(
        {"1",           "cat.txt", "3",      "24",     "0 4.5",   "0 10", "",        "1",    "2",     typed_b,
         "240303",      "2",       "y",      "y",      "cat.txt", "5",    "0 4.5",   "0 10", "5",     "1",
         "2",           typed_b,   "240303", "2",      "y",       "y",    "cat.txt", "6",    "0 5",   "0 20",
         "Long Valley", "2",       "o",      "y",      "250000",  "d",    "37.5",    "37.8", "119.1", "118.7",
         "y",           "2",       typed_b,  "240303", "map.ovl", "3",    "2",       "1",    "4"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string dir = s.private_dir(r.out), stub = stub_path();
    using words = std::vector<std::string>;
    const std::vector<words> calls = s.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1], (words{stub,   "cat.txt", "dep",  "notime", "adate", b,         "zdate", e,
                               "adep", "0.000",   "zdep", "10.000", "amag",  "0.000",   "zmag",  "4.500",
                               "alat", "37.330",  "zlat", "37.850", "alon",  "118.500", "zlon",  "119.200"}));
    EXPECT_EQ(calls[3], (words{stub, dir + "/rt0.01234c", "xy", "xdate", "top", "erase", "from", b, "to", e, "ya", "0",
                               "tit", "Earthquakes/Time (    3 Earthquakes)", "bar"}));
    EXPECT_EQ(calls[4], (words{stub, "f", dir + "/rt1.01234c", "xy", "top", "erase", "tit",
                               "Earthquakes/Depth in Km  (    2 Earthquakes) ", "bar", "xmargin", "0", "ya", "0",
                               "barbase", "0"}));
    const words map = {"data", "-119.100", "-118.700", "37.500", "37.800"};
    words want = {stub, "f", dir + "/rt2.01234", "xyz", "zsym", "zmult", "2", "soft", "flip", "xflip", "symbol", "o"};
    want.insert(want.end(), map.begin(), map.end());
    for (const char* w : {"ticsep", "40", "axcntl", "0", "color", "3", "noconn", "lamb", "escale", "250000.000000",
                          "xchgxy", "1", "title", "Long Valley"})
        want.push_back(w);
    for (const std::string& w : graticule_words("lamb", 1))
        want.push_back(w);
    want.push_back("f");
    for (const std::string& w : words{dir + "/rts.01234", "xyz", "soft", "flip", "zstring"})
        want.push_back(w);
    want.insert(want.end(), map.begin(), map.end());
    for (const char* w : {"noframe", "ticsep", "40", "color", "4", "noconn", "lamb", "escale", "250000.000000",
                          "xchgxy", "1", "charsiz", "3"})
        want.push_back(w);
    EXPECT_EQ(calls[5], want);
    EXPECT_TRUE(in_order(r.out, {" 2 Stations Read from File cat.txt\n"}));
    // The overlay's output file is made by tremo.
    EXPECT_EQ(s.left_in_work(), (words{"cat.txt", "map.ovl"}));
}

TEST(Commands, TheOverlayFileIsTheWholeAnswerLine)
{
    // Blanks inside the name are kept, those around it dropped; an empty
    // line is no name.
    const session s;
    selections(s);
    const run_result r = s.run({"1", "cat.txt", "6",      "0 5",  "0 20",           "T",     "1",     "x",
                                "n", "250000",  "d",      "37.5", "37.8",           "119.1", "118.7", "y",
                                "2", typed_b,   "240303", "",     "  map D.ovl \t", "3",     "1"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(in_order(r.out, {"    (Will Create A File with Given Name) : The overlay file needs a name\n"
                                 "    (Will Create A File with Given Name) : Enter Number of Color for Plot (1-8): "}));
    const std::vector<std::vector<std::string>> calls = s.calls();
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<std::string>& o = calls[1];
    EXPECT_EQ(*(std::find(o.begin(), o.end(), "color") + 1), "3");
    EXPECT_EQ(s.left_in_work(), (std::vector<std::string>{"cat.txt", "map D.ovl"}));
}

TEST(Commands, ThePrintedLinesRunInAShellAsTremoRanThem)
{
    // Typed texts full of shell syntax: each printed line, pasted into sh,
    // starts the program with the words and the output files tremo gave it.
    const session s;
    const std::string catalogue = "it's my cat.txt", title = "T; $(id) `id` 'a' \"b\" \\ end";
    s.file(catalogue, station_block);
    s.selects("none", "20240301051745\n");
    s.selects("lat_lon_mag_notime", "37.6 118.9 2.5\n");
    const run_result r = s.run({"1",           catalogue, "3",      "24",    "0 4.5", "0 10", "",        "1",
                                "2",           typed_b,   "240303", "2",     "y",     "y",    catalogue, "6",
                                "0 5",         "0 20",    title,    "2",     "o",     "y",    "250000",  "d",
                                "37.5",        "37.8",    "119.1",  "118.7", "y",     "2",    typed_b,   "240303",
                                "map 'D'.ovl", "3",       "2",      "1",     "4",     "n"},
                               {"tekout", "t 'x'.out"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string dir = s.private_dir(r.out);
    std::vector<std::string> printed;
    for (const std::string& l : lines(r.out))
        if (l.starts_with(stub_path() + " "))
            printed.push_back(l);
    const std::vector<std::vector<std::string>> calls = s.calls();
    const std::vector<std::string> outs = s.stdouts();
    ASSERT_EQ(printed.size(), 4u) << r.out;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(std::count(calls[3].begin(), calls[3].end(), title), 1);
    EXPECT_EQ(outs[3], ">> " + s.work + "/t 'x'.out");
    for (size_t k = 0; k < printed.size(); k++) {
        const auto [words, out] = s.through_sh(printed[k], dir);
        EXPECT_EQ(words, std::vector<std::vector<std::string>>{calls[k]}) << printed[k];
        EXPECT_EQ(out, std::vector<std::string>{outs[k]}) << printed[k];
    }
}

TEST(Commands, APlotWithoutTimeSpanLeavesOutFromAndTo)
{
    const session s;
    s.file("cat.txt", "");
    const run_result r = s.run({"1", "cat.txt", "1", "0 4.5", "0 10", "1", "3", "2", "y", "n"});
    const std::string dir = s.private_dir(r.out);
    EXPECT_EQ(r.out.find("Processing File"), std::string::npos);
    EXPECT_TRUE(in_order(r.out, {"Preparing Plot ...                   term=1\n" + stub_path() + " f " + dir +
                                 "/rt0.01234 tic xy xdate top erase ya 0 yz 4.500 title Magnitude/Time\n"}));
    ASSERT_EQ(s.calls().size(), 1u);
    EXPECT_EQ(s.calls()[0], (std::vector<std::string>{stub_path(), "f", dir + "/rt0.01234", "tic", "xy", "xdate", "top",
                                                      "erase", "ya", "0", "yz", "4.500", "title", "Magnitude/Time"}));
}

TEST(Commands, OnlineDayFiles)
{
    const session s;
    s.file(s.online + "/feb0188.smp", "a day of events\n");
    s.file(s.online + "/feb0388.smp", "the day after the span\n");
    const run_result r = s.run({"1", "", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n", "n"});
    const std::string dir = s.private_dir(r.out), day1 = s.online + "/feb0188.smp";
    EXPECT_TRUE(in_order(r.out, {"Processing File " + day1 + "\n" + stub_path() + " " + day1 +
                                     " mag adate 19880201000000 zdate 19880203000000 amag 0.000 zmag 4.500 adep 0.000 "
                                     "zdep 10.000 alat 37.330 zlat 37.850 alon 118.500 zlon 119.200 >> " +
                                     dir + "/rt0.01234\n",
                                 "Preparing Plot ..."}));
    EXPECT_EQ(r.err, "Unable to Find File " + s.online + "/feb0288.smp \n");
    EXPECT_EQ(r.out.find("feb0388"), std::string::npos);
    // Missing days of online data are usual.
    EXPECT_EQ(r.status, 0);
}

TEST(Commands, TekoutAppendsToItsFileAndUsesTheOtherPlotProgram)
{
    session s;
    selections(s);
    const std::string xplot = s.root / "xplot";
    std::filesystem::create_symlink(stub_path(), xplot);
    s.env = {{"TREMO_TEKPLOT", xplot}};
    s.file("t.out", "earlier plots\n");
    // A magnitude plot, then an overlay.
    const run_result r = s.run({"1", "cat.txt", "1",      "0 4.5",   "0 10", "1",    "2",     typed_b, "240303",
                                "2", "y",       "y",      "cat.txt", "6",    "0 5",  "0 20",  "T",     "1",
                                "x", "n",       "250000", "d",       "37.5", "37.8", "119.1", "118.7", "y",
                                "2", typed_b,   "240303", "map.ovl", "3",    "1",    "n"},
                               {"tekout", "t.out"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string dir = s.private_dir(r.out);
    // The plot lines, each with the tekout file after its own output.
    const std::string p1 = xplot + " f " + dir +
                           "/rt0.01234 tic xy xdate top erase from 20240301000000 to 20240304000000 ya 0 yz 4.500 "
                           "title Magnitude/Time >> t.out";
    const std::string p2 = stub_path() + " f " + dir +
                           "/rt1.01234 xyz zsym zmult 2 soft flip xflip symbol x data -119.100 -118.700 37.500 37.800 "
                           "ticsep 40 axcntl 0 color 3 noconn mercat escale 250000.000000 xchgxy 0 title T" +
                           printed(graticule_words("mercat", 0)) + " > map.ovl >> t.out";
    EXPECT_TRUE(in_order(r.out, {"\n" + p1 + "\n" + p2 + "\n"}));
    const std::vector<std::vector<std::string>> calls = s.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2][0], xplot);
    EXPECT_EQ(calls[3][0], stub_path());
    EXPECT_EQ(*(std::find(calls[3].begin(), calls[3].end(), "title") + 1), "T");
    // As in the shell, the overlay file is made, and the output goes to t.out.
    EXPECT_EQ(s.left_in_work(), (std::vector<std::string>{"cat.txt", "map.ovl", "t.out"}));
    EXPECT_EQ(read_text(s.work + "/t.out"), "earlier plots\n");
}

TEST(Commands, TheReducedFilesOfARun)
{
    // Known cases worked out by hand: on 1 to 3 February 1988, events on day 1
    // at 05:00 and 07:00 and on day 3 at 01:00, counted per 24 hours; the
    // depths 5.0 and 10.0 in intervals of 5 km from 0 to 10 (each count at
    // its interval's end); one event of
    // magnitude 2.0 with factors 1.5 and 16.1. Then the same times counted
    // on.
    const char* const span[] = {"1", "2", "880201", "880203", "1", "n"};
    auto with_span = [&](std::vector<std::string> a) {
        a.insert(a.end(), std::begin(span), std::end(span));
        return a;
    };
    struct Run {
        std::vector<std::string> answers;
        std::string files;
    };
    const Run runs[] = {
        {with_span({"1", "cat.txt", "3", "24", "0 4.5", "0 10", ""}) + std::vector<std::string>{"y"} +
             with_span({"cat.txt", "5", "0 4.5", "0 10", "5"}) + std::vector<std::string>{"y"} +
             with_span({"cat.txt", "7", "0 4.5", "0 10", "", "1.5 16.1"}),
         "rt0.01234c\n19880201000000 0\n19880202000000        2\n19880203000000        0\n19880204000000        1\n"
         "----\n"
         "rt1.01234c\n0 0\n5 0\n10 1\n----\n"
         // Kind 7 draws its file twice as well.
         "rt2.01234c\n19880201050000 0.00125893\n----\n"
         "rt2.01234c\n19880201050000 0.00125893\n----\n"},
        {with_span({"1", "cat.txt", "4", "0 4.5", "0 10", ""}) + std::vector<std::string>{"n"},
         // The two plot cycles of kind 4 read the same file.
         "rt0.01234c\n19880201050000        1\n19880201070000        2\n19880203010000        3\n----\n"
         "rt0.01234c\n19880201050000        1\n19880201070000        2\n19880203010000        3\n----\n"},
        // Kind 8 of the magnitudes 3.0, 3.0 and 2.5: no fit, so no line; the
        // events of each bin that has any; N(>= M) in every bin.
        {with_span({"1", "cat.txt", "8", "0 4.5", "0 10"}) + std::vector<std::string>{"n"},
         "rt0.01234g\n----\n"
         "rt0.01234n\n2.5 1\n3.0 2\n----\n"
         "rt0.01234c\n2.5 3\n2.6 2\n2.7 2\n2.8 2\n2.9 2\n3.0 2\n----\n"},
    };
    for (const Run& run : runs) {
        session s;
        s.env = {{"STUB_FILES", s.root / "files"}};
        s.file("cat.txt", "");
        s.selects("none", "19880201050000\n19880201070000\n19880203010000\n");
        s.selects("dep_notime", "5.0\n10.0\n");
        s.selects("mag", "19880201050000 2.0\n");
        s.selects("mag_notime", "3.0\n3.0\n2.5\n");
        const run_result r = s.run(run.answers);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(read_text(s.root / "files"), run.files);
    }
}

}  // namespace
