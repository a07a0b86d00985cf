// Sessions of named answers: every kind from a session file runs the
// command lines of the same answers given one by one; each error of a
// session is reported with its line before anything runs; and the session
// written beside the answer log replays the dialogue it was written from.
#include <gtest/gtest.h>

#include <filesystem>

#include "civil.h"
#include "session.h"

namespace {

using lines_t = std::vector<std::string>;

// 1 February 2005, 10:00 GMT, for the spans of a number of days.
const std::string feb_1_2005 = std::to_string(static_cast<long>(gmt(2005, 2, 1, 10)));

// What the stand-in selects for each kind.
void catalogue(const session& s)
{
    s.file("cat.txt", "bbbb\nMCM   37 35.2 118 56.40\nKRD   37 41.0 119  1.50\neeee\n");
    s.selects("mag", "20240301051745 2.0\n");
    s.selects("dep", "20240301051745 5.0\n");
    s.selects("none", "20240301051745\n20240302070209\n");
    s.selects("dep_notime", "5.0\n2.5\n");
    s.selects("lat_lon_mag_notime", "37.6 118.9 2.5\n");
    s.selects("mag_notime", "2.0\n2.0\n2.1\n2.4\n");
}

// The output after the dialogue and the programs' argument vectors, with
// the private directory's name left out.
struct ran {
    std::string out;
    std::vector<lines_t> calls;
};

std::string without(std::string s, const std::string& dir)
{
    for (size_t at; !dir.empty() && (at = s.find(dir)) != std::string::npos;)
        s.replace(at, dir.size(), "DIR");
    return s;
}

ran what_ran(const session& s, const run_result& r)
{
    const std::string dir = s.private_dir(r.out);
    ran w{without(r.out, dir), s.calls()};
    for (lines_t& c : w.calls)
        for (std::string& word : c)
            word = without(word, dir);
    return w;
}

TEST(Sessions, EveryKindRunsAsItsAnswers)
{
    struct Case {
        const char* name;
        lines_t answers;
        std::string session;
    };
    // clang-format off
    const Case cases[] = {
        {"magnitudes by names, on an Envision",
         {"2", "cat.txt", "1", "0 4.5", "0 10", "2", "2", "240301", "240303", "2", "y", "n"},
         "terminal: envision\nkind: magnitude-time\ncatalogue: cat.txt\nmagnitudes: 0 4.5\ndepths: 0 10\n"
         "area: mammoth-caldera\ntime: 240301 240303\nscreen: top-half\nerase: yes\n"},
        {"depths by numbers, over three days, in any order",
         {"1", "cat.txt", "2", "0 10", "0 4.5", "3", "1", "3", "5", "n", "n"},
         "# comments and blank lines\n\nscreen: 5\n  days:   3  \ncatalogue: cat.txt\nkind: 2\nmagnitudes: 0 4.5\n"
         "depths: 0 10\narea: 3\n"},
        {"counts per interval in bounds of degrees and minutes",
         {"1", "cat.txt", "3", "24", "0 4.5", "0 10", "50", "5", "m", "37.20", "37.50", "119.30", "118.45", "y", "2",
          "240301", "240303", "1", "n", "n"},
         "kind: number-per-interval\ncatalogue: cat.txt\ninterval: 24\nmagnitudes: 0 4.5\ndepths: 0 10\nvertical: 50\n"
         "area: 37.20 37.50 119.30 118.45\ncoordinates: minutes\ntime: 240301 240303\nscreen: full\nerase: no\n"},
        {"the cumulative number without a span",
         {"1", "cat.txt", "4", "0 4.5", "0 10", "", "1", "3", "4", "y", "n"},
         "kind: cumulative-number\ncatalogue: cat.txt\nmagnitudes: 0 4.5\ndepths: 0 10\narea: mammoth-region\n"
         "time: none\nscreen: top-third\nerase: y\n"},
        {"counts per depth interval",
         {"1", "cat.txt", "5", "0 4.5", "0 10", "5", "4", "2", "240301", "240303", "6", "n", "n"},
         "kind: number-per-depth\ncatalogue: cat.txt\nmagnitudes: 0 4.5\ndepths: 0 10\ndepth-interval: 5\n"
         "area: bear-valley\ntime: 240301 240303\nscreen: bottom-third\n"},
        {"a rotated overlay with station triangles",
         {"1", "cat.txt", "6", "0 5", "0 20", "Long Valley", "2", "o", "y", "250000", "d", "37.5", "37.8", "119.1",
          "118.7", "y", "2", "240301", "240303", "map.ovl", "3", "2", "2", "4"},
         "kind: printer-overlay\ncatalogue: cat.txt\nmagnitudes: 0 5\ndepths: 0 20\ntitle: Long Valley\n"
         "projection: lambert\nsymbol: o\nrotate: yes\nscale: 250000\narea: 37.5 37.8 119.1 118.7\n"
         "time: 240301 240303\noverlay: map.ovl\ncolour: 3\nstations: triangles\nstation-colour: 4\n"},
        {"an overlay with station names, projection 3, no title",
         {"1", "cat.txt", "6", "0 5", "0 20", "", "3", "x", "n", "100000", "d", "37.5", "37.8", "119.1", "118.7", "y",
          "2", "240301", "240303", "map D.ovl", "8", "2", "1", "7"},
         "kind: printer-overlay\ncatalogue: cat.txt\nmagnitudes: 0 5\ndepths: 0 20\nprojection: 3\nsymbol: x\n"
         "scale: 100000\narea: 37.5 37.8 119.1 118.7\ntime: 240301 240303\noverlay: map D.ovl\ncolour: 8\n"
         "stations: names\nstation-colour: 7\n"},
        {"the moment, the magnitude-frequency and an overlay: three plots",
         {"1", "cat.txt", "7", "0 4.5", "0 10", "", "1.5 16.1", "1", "2", "240301", "240303", "2", "y", "y",
          "cat.txt", "8", "0 4.5", "0 10", "1", "2", "240301", "240303", "3", "n", "y",
          "cat.txt", "6", "0 5", "0 20", "T", "1", "x", "n", "250000", "d", "37.5", "37.8", "119.1", "118.7", "y",
          "2", "240301", "240303", "map.ovl", "3", "1"},
         "kind: cumulative-moment\ncatalogue: cat.txt\nmagnitudes: 0 4.5\ndepths: 0 10\nmoment: 1.5 16.1\n"
         "area: 1\ntime: 240301 240303\nscreen: 2\nerase: yes\n"
         "---\n"
         "kind: magnitude-frequency\ncatalogue: cat.txt\nmagnitudes: 0 4.5\ndepths: 0 10\narea: 1\n"
         "time: 240301 240303\nscreen: bottom-half\n"
         "---\n"
         "kind: printer-overlay\ncatalogue: cat.txt\nmagnitudes: 0 5\ndepths: 0 20\ntitle: T\nprojection: mercator\n"
         "symbol: x\nscale: 250000\narea: 37.5 37.8 119.1 118.7\ntime: 240301 240303\noverlay: map.ovl\ncolour: 3\n"},
        {"the magnitude-frequency of the online days",
         {"1", "", "8", "0 4.5", "0 10", "1", "1", "2", "1", "n", "n"},
         "kind: magnitude-frequency\ncatalogue:\nmagnitudes: 0 4.5\ndepths: 0 10\narea: mammoth-region\ndays: 2\n"
         "screen: full\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        session s;
        s.env = {{"TREMO_TEST_CLOCK", feb_1_2005}};
        catalogue(s);
        const run_result typed = s.run(c.answers);
        ASSERT_EQ(typed.status, 0) << c.name << typed.out << typed.err;
        const ran a = what_ran(s, typed);
        std::filesystem::remove(s.stub_log);
        s.file("s.ses", c.session);
        const run_result read = s.run({}, {"session", "s.ses"});
        ASSERT_EQ(read.status, 0) << c.name << read.out << read.err;
        // What the run says on stderr (days missing from the online data)
        // is the same; the dialogue's refusals are not there.
        EXPECT_EQ(read.err, typed.err) << c.name;
        // The dialogue is not shown; what follows it is the same.
        const ran b = what_ran(s, read);
        const size_t end = a.out.find("\nplotno = ");
        ASSERT_NE(end, std::string::npos) << c.name;
        EXPECT_EQ(b.out, a.out.substr(a.out.find('\n', end + 1) + 1)) << c.name;
        EXPECT_EQ(b.calls, a.calls) << c.name;
        EXPECT_FALSE(b.calls.empty()) << c.name;
        EXPECT_TRUE(s.left_in_tmp().empty()) << c.name;
    }
}

// A plot of each kind that the errors below change, line by line.
const lines_t kind1 = {"kind: magnitude-time", "catalogue: cat.txt",  "magnitudes: 0 4.5", "depths: 0 10",
                       "area: mammoth-region", "time: 240301 240303", "screen: full"};
const lines_t kind3 = {"kind: number-per-interval",
                       "catalogue: cat.txt",
                       "interval: 24",
                       "magnitudes: 0 4.5",
                       "depths: 0 10",
                       "vertical: 50",
                       "area: 1",
                       "time: 240301 240303",
                       "screen: full"};
const lines_t kind6 = {"kind: printer-overlay", "catalogue: cat.txt", "magnitudes: 0 5", "depths: 0 20",
                       "projection: mercator",  "symbol: x",          "scale: 250000",   "area: 37.5 37.8 119.1 118.7",
                       "time: 240301 240303",   "overlay: map.ovl",   "colour: 3",       "stations: names",
                       "station-colour: 4"};

lines_t with(lines_t plot, size_t line, const std::string& text)
{
    if (line > plot.size())
        plot.push_back(text);
    else
        plot[line - 1] = text;
    return plot;
}

lines_t without_line(lines_t plot, size_t line)
{
    plot.erase(plot.begin() + static_cast<long>(line) - 1);
    return plot;
}

lines_t operator+(lines_t a, const lines_t& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const lines_t next = {"---"};

TEST(Sessions, ErrorsStopBeforeAnythingRuns)
{
    struct Case {
        lines_t session;
        std::string message;
    };
    const std::string kinds =
        "magnitude-time, depth-time, number-per-interval, cumulative-number, number-per-depth, "
        "printer-overlay, cumulative-moment, magnitude-frequency or 1 to 8";
    const Case cases[] = {
        // The lines themselves.
        {with(kind1, 7, "sreen: full"), "s.ses:7: unknown key \"sreen\"\n"},
        {with(kind1, 7, "screen full"), "s.ses:7: not a \"key: value\" line\n"},
        {with(kind1, 8, "area: 2"), "s.ses:8: \"area\" given twice in this plot\n"},
        {lines_t{}, "s.ses: no plot in the session\n"},
        {next + kind1, "s.ses:1: no plot before \"---\"\n"},
        {kind1 + next + next + kind1, "s.ses:9: no plot between two \"---\"\n"},
        {kind1 + next, "s.ses:8: no plot after \"---\"\n"},
        {kind1 + next + kind1 + next + kind1 + next + kind1, "s.ses:24: a fourth plot: the dialogue takes three\n"},
        {kind6 + next + kind1, "s.ses:14: a plot after a first plot of kind printer-overlay, which is the only one\n"},
        // Answers missing, or not asked for.
        {without_line(kind1, 6), "s.ses:1: this plot has no \"time\"\n"},
        {without_line(kind3, 3), "s.ses:1: this plot has no \"interval\"\n"},
        {kind1 + next + with(kind1, 1, "stations: none"), "s.ses:9: this plot has no \"kind\"\n"},
        {without_line(kind6, 13), "s.ses:1: this plot has no \"station-colour\"\n"},
        {with(kind1, 8, "interval: 24"), "s.ses:8: \"interval\" is not asked for this plot\n"},
        {with(kind1, 8, "coordinates: minutes"), "s.ses:8: \"coordinates\" is not asked for this plot\n"},
        {kind1 + next + with(kind1, 8, "terminal: envision"), "s.ses:16: \"terminal\" is not asked for this plot\n"},
        {with(kind1, 8, "days: 3"), "s.ses:8: \"time\" and \"days\" both give the span\n"},
        // Values of the wrong form.
        {with(kind1, 1, "kind: histogram"), "s.ses:1: kind \"histogram\": takes " + kinds + "\n"},
        {with(kind1, 1, "kind: 9"), "s.ses:1: kind \"9\": takes " + kinds + "\n"},
        {with(kind1, 7, "screen: 9"),
         "s.ses:7: screen \"9\": takes full, top-half, bottom-half, top-third, middle-third, bottom-third or 1 to 6\n"},
        {with(kind1, 8, "erase: sure"), "s.ses:8: erase \"sure\": takes yes or no\n"},
        {with(kind1, 8, "terminal: vt100"), "s.ses:8: terminal \"vt100\": takes tektronix, envision or 1 to 2\n"},
        {with(kind1, 3, "magnitudes: 0"), "s.ses:3: magnitudes \"0\": takes two numbers\n"},
        {with(kind1, 5, "area: 5"),
         "s.ses:5: area \"5\": takes mammoth-region, mammoth-caldera, sierra-region, bear-valley, 1 to 4 or four "
         "bounds: south north west east\n"},
        {with(kind6, 8, "area: 2"), "s.ses:8: area \"2\": takes four bounds: south north west east\n"},
        {with(kind1, 6, "time: 240301"), "s.ses:6: time \"240301\": takes two dates or none\n"},
        {with(kind6, 5, "projection: utm"),
         "s.ses:5: projection \"utm\": takes mercator, lambert, albers, polyconic or 1 to 4\n"},
        {with(kind6, 12, "stations: some"), "s.ses:12: stations \"some\": takes none, names or triangles\n"},
        {with(kind6, 14, "coordinates: degrees"), "s.ses:14: coordinates \"degrees\": takes decimal or minutes\n"},
        // Values the dialogue's checks refuse, with the dialogue's reason.
        {with(kind1, 3, "magnitudes: 0 x"), "s.ses:3: magnitudes \"0 x\": Please answer with a number\n"},
        {with(kind1, 5, "area: 37.5 x 119.1 118.7 "),
         "s.ses:5: area \"37.5 x 119.1 118.7\": Please answer with a number\n"},
        {with(kind3, 3, "interval: 0"), "s.ses:3: interval \"0\": The time interval must be at least 1 hour\n"},
        {with(kind3, 6, "vertical: lots"), "s.ses:6: vertical \"lots\": The maximum vertical value must be a number\n"},
        {lines_t{"kind: number-per-depth", "catalogue: cat.txt", "magnitudes: 0 4.5", "depths: 0 10",
                 "depth-interval: 50", "area: 1", "time: 240301 240303", "screen: full"},
         "s.ses:5: depth-interval \"50\": The depths must give 1 to 199 intervals of 50 km\n"},
        {with(kind1, 6, "time: 24-03-01 240303"),
         "s.ses:6: time \"24-03-01 240303\": Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"},
        {with(kind1, 6, "time: 240303 240301"),
         "s.ses:6: time \"240303 240301\": Try that again -- ending time must be after start time\n"},
        {with(kind6, 5, "projection: 7"), "s.ses:5: projection \"7\": The projection number must be between 1 and 4\n"},
        {with(kind6, 10, "overlay:"), "s.ses:10: overlay \"\": The overlay file needs a name\n"},
        {with(kind6, 11, "colour: 9"), "s.ses:11: colour \"9\": The color must be between 1 and 8\n"},
        // The last answer of all.
        {with(kind6, 13, "station-colour: 0"), "s.ses:13: station-colour \"0\": The color must be between 1 and 8\n"},
        {kind1 + next + with(kind1, 7, "screen: x"),
         "s.ses:15: screen \"x\": takes full, top-half, bottom-half, top-third, middle-third, bottom-third or 1 to "
         "6\n"},
    };
    for (const Case& c : cases) {
        session s;
        catalogue(s);
        s.file("s.ses", answer_text(c.session));
        const run_result r = s.run({}, {"session", "s.ses"});
        EXPECT_EQ(r.err, c.message) << answer_text(c.session);
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_TRUE(s.calls().empty()) << c.message;
        EXPECT_TRUE(s.left_in_tmp().empty()) << c.message;
        EXPECT_EQ(s.left_in_work(), (lines_t{"cat.txt", "s.ses"})) << c.message;
    }
    const session s;
    const run_result r = s.run({}, {"session", "none.ses"});
    EXPECT_EQ(r.err, "Unable To Read Session File none.ses\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Sessions, TheSessionWrittenBesideTheLogReplaysTheDialogue)
{
    // Three plots, with answers asked again; bounds in degrees and
    // minutes, a fixed area, a number of days and dates, an overlay.
    // clang-format off
    const lines_t answers = {
        "2", "cat.txt", "3", "0", "12", "0 4.5", "1.5 7.25", "", "5", "m", "37.20", "37.50", "119.30", "118.45", "y",
        "1", "3", "4", "y", "y",
        "cat.txt", "5", "0 4.5", "0 10", "5", "4", "2", "880201", "880131", "880201", "880203", "6", "n", "y",
        "cat.txt", "6", "0 5", "0 20", "Long Valley, \"west\"", "2", "+", "y", "125000", "d", "36.5", "37.5", "119",
        "118", "y", "2", "880201", "880202", "map.ovl", "5", "2", "1", "6"};
    // clang-format on
    session s;
    s.env = {{"TREMO_TEST_CLOCK", feb_1_2005}};
    catalogue(s);
    const run_result typed = s.run(answers, {"log", "s.log", "session", "s.ses"});
    ASSERT_EQ(typed.status, 0) << typed.out << typed.err;
    EXPECT_TRUE(
        typed.out.starts_with("A Log Of Responses Will Be Kept In: s.log\n"
                              "The Session Will Be Kept In: s.ses\n"
                              "Select Number for Terminal Type\n"));
    // The answers taken, in the dialogue's order; the end date is the last
    // day included. The bounds typed as 37 deg 20 min and so on are written
    // in decimal degrees, as near as single precision holds them.
    const lines_t want = {"terminal: envision",
                          "kind: number-per-interval",
                          "catalogue: cat.txt",
                          "interval: 12",
                          "magnitudes: 0 4.5",
                          "depths: 1.5 7.25",
                          "",  // the bounds, below
                          "days: 3",
                          "screen: top-third",
                          "erase: yes",
                          "---",
                          "kind: number-per-depth",
                          "catalogue: cat.txt",
                          "magnitudes: 0 4.5",
                          "depths: 0 10",
                          "depth-interval: 5",
                          "area: bear-valley",
                          "time: 19880201000000 19880203000000",
                          "screen: bottom-third",
                          "erase: no",
                          "---",
                          "kind: printer-overlay",
                          "catalogue: cat.txt",
                          "magnitudes: 0 5",
                          "depths: 0 20",
                          "title: Long Valley, \"west\"",
                          "projection: lambert",
                          "symbol: +",
                          "rotate: yes",
                          "scale: 125000",
                          "area: 36.5 37.5 119 118",
                          "time: 19880201000000 19880202000000",
                          "overlay: map.ovl",
                          "colour: 5",
                          "stations: names",
                          "station-colour: 6"};
    const lines_t written = lines(read_text(s.work + "/s.ses"));
    ASSERT_EQ(written.size(), want.size()) << read_text(s.work + "/s.ses");
    for (size_t k = 0; k < want.size(); k++)
        if (k != 6) {
            EXPECT_EQ(written[k], want[k]);
        }
    double south = 0, north = 0, west = 0, east = 0;
    ASSERT_EQ(sscanf(written[6].c_str(), "area: %lf %lf %lf %lf", &south, &north, &west, &east), 4) << written[6];
    EXPECT_NEAR(south, 37 + 20 / 60.0, 1e-4);
    EXPECT_NEAR(north, 37 + 50 / 60.0, 1e-4);
    EXPECT_NEAR(west, 119 + 30 / 60.0, 1e-4);
    EXPECT_NEAR(east, 118 + 45 / 60.0, 1e-4);

    // The session runs what the dialogue ran.
    const ran a = what_ran(s, typed);
    std::filesystem::remove(s.stub_log);
    const run_result read = s.run({}, {"session", "s.ses"});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    const ran b = what_ran(s, read);
    const size_t end = a.out.find("\nplotno = ");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(b.out, a.out.substr(a.out.find('\n', end + 1) + 1));
    EXPECT_EQ(b.calls, a.calls);
    ASSERT_EQ(b.calls.size(), 6u);

    // A session file is new, as the log is.
    const run_result again = s.run(answers, {"log", "t.log", "session", "s.ses"});
    EXPECT_EQ(again.out, "A Log Of Responses Will Be Kept In: t.log\n");
    EXPECT_EQ(again.err, "File s.ses Exists - Unable To Use It For The Session\n");
    EXPECT_EQ(again.status, 1);
    const run_result nowhere = s.run(answers, {"log", "u.log", "session", "no/s.ses"});
    EXPECT_EQ(nowhere.out, "A Log Of Responses Will Be Kept In: u.log\n");
    EXPECT_EQ(nowhere.err, "Unable To Create Session File no/s.ses\n");
    EXPECT_EQ(nowhere.status, 1);
}

}  // namespace
