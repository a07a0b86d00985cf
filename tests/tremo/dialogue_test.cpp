// The dialogue of tremo, driven by answer files: the questions in their
// order, what each answer leads to, the checks, the end of input, and the
// answer log that repeats a session.
#include <gtest/gtest.h>

#include "civil.h"
#include "session.h"

namespace {

using lines_t = std::vector<std::string>;

lines_t operator+(lines_t a, const lines_t& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One plot of each kind from the catalogue cat.txt over area 1 and 1 to 2
// February 1988, on the whole screen; the answer to "another plot" follows.
const lines_t kind1 = {"cat.txt", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n"};
// Kind 6 with decimal bounds and no stations.
const lines_t kind6 = {"cat.txt", "6",      "0 5",    "0 20",   "Long Valley", "1",     "x",
                       "n",       "250000", "d",      "37.5",   "37.8",        "119.1", "118.7",
                       "y",       "2",      "880201", "880202", "map.ovl",     "3",     "1"};

const char* const plot_menu =
    "\nSelect Number of Required Plot:\n"
    "  1. Magnitude versus Time\n"
    "  2. Depth versus Time\n"
    "  3. Number per Interval versus Time\n"
    "  4. Cumulative Number versus Time\n"
    "  5. Number per Depth Interval versus Depth\n"
    "  6. Printer Overlay \n"
    "  7. Cumulative Moment versus Time\n"
    "  8. Magnitude-Frequency\n"
    "Enter the Plot Number: ";

TEST(Dialogue, OnePlotSessionWordForWord)
{
    const session s;
    s.file("cat.txt", "");
    const run_result r = s.run({"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "2", "y", "n"});
    const std::string dir = s.private_dir(r.out);
    const std::string stub = stub_path();
    const std::string want =
        std::string(
            "Select Number for Terminal Type\n"
            "1. VT100 or Tektronix\n"
            "2. Envision\n"
            "\nEnter the Number for the Terminal: "
            "Enter Data File Name (or carriage return for online data): ") +
        plot_menu +
        "Enter Minimum and Maximum Magnitudes (eg. 0 4.5): "
        "Enter Minimum and Maximum Depths(km) (eg. 0 10): "
        "Select Number for Area of Plot Coverage:\n"
        "  1. Mammoth Region\n"
        "  2. Mammoth Caldera\n"
        "  3. Sierra Region\n"
        "  4. Bear Valley Region (Lat:36 - 37, Lon:120.75 - 122)\n"
        "  5. User Defined (Latitude and Longitude Boundaries)\n"
        "Enter the Area Number: "
        "\nminlat=  37.330 maxlat=  37.850 minlon= 118.500 maxlon= 119.200\n"
        "\nSelect Time Limits of Plot -\n"
        "  1. Number of Days (to current day)\n"
        "  2. Specific Begin and End Times\n"
        "Enter Number for Time Selection: "
        "  Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"
        "Enter Plot Start Time: "
        "Enter Plot End Time (inclusive):   "
        "\nSelect Number for Section of Screen for Plotting -\n"
        "  1. Full Screen\n"
        "  2. Top Half of Screen\n"
        "  3. Bottom Half of Screen\n"
        "  4. Top Third of Screen\n"
        "  5. Middle Third of Screen\n"
        "  6. Bottom Third of Screen\n"
        "Enter Number for Screen Section: "
        "Clear the Screen before this Plot (y/n) ? "
        "Specify Parameters for Another Plot (y/n) ? "
        "\nplotno = 1\n"
        "Processing File cat.txt\n" +
        stub +
        " cat.txt mag adate 19880201000000 zdate 19880203000000 amag 0.000 zmag 4.500 adep 0.000 zdep 10.000 "
        "alat 37.330 zlat 37.850 alon 118.500 zlon 119.200 >> " +
        dir + "/rt0.01234\n" + "Preparing Plot ...                   term=1\n" + stub + " f " + dir +
        "/rt0.01234 tic xy xdate top erase from 19880201000000 to 19880203000000 ya 0 yz 4.500 "
        "title Magnitude/Time\n";
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

const std::string stations = "my stations\nbbbb\nMCM   37 35.2 118 56.40\neeee\n";

// The output is what the terminal shows: standard output and, among it,
// the refusals and errors on standard error.
struct Case {
    const char* name;
    lines_t answers;
    lines_t pieces;  // in this order in the output
    lines_t absent;  // nowhere in the output
    int status = 0;
    std::map<std::string, std::string> env;
    std::string catalogue = stations;
};

// 1 February 2005, 10:00 GMT.
const std::string feb_1_2005 = std::to_string(static_cast<long>(gmt(2005, 2, 1, 10)));
// The days from 1 January of the year 0 to the end of that day, and one more.
const int64_t since_year_0 = days_from_civil(2005, 2, 2) - days_from_civil(0, 1, 1);
const std::string days_since_year_0 = std::to_string(since_year_0), one_day_more = std::to_string(since_year_0 + 1);
const std::string days_reason = "The number of days must be between 1 and " + days_since_year_0 + "\n";

const Case cases[] = {
    {"terminal 9 counts as 1", lines_t{"9"} + kind1 + lines_t{"n"}, {"term=1\n"}},
    {"terminal 2 is the Envision", lines_t{"2"} + kind1 + lines_t{"n"}, {"term=2\n\033RG1\033RA0\033RR1"}},
    {"a terminal answer that is no number is asked again",
     lines_t{"vt100", "1"} + kind1 + lines_t{"n"},
     {"Enter the Number for the Terminal: Please answer with a number\n"
      "\nEnter the Number for the Terminal: Enter Data File Name",
      "term=1\n"}},
    {"plots 0 and 9 show the menu again",
     {"1", "cat.txt", "0", "9", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n", "n"},
     {std::string("Enter the Plot Number: Let's try again ... between 1 and 8\n") + plot_menu +
          "Let's try again ... between 1 and 8\n" + plot_menu + "Enter Minimum and Maximum Magnitudes",
      "\nplotno = 1\n"}},
    {"kind 8 asks for the magnitudes and the depths",
     {"1", "cat.txt", "8", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n", "n"},
     {"  8. Magnitude-Frequency\nEnter the Plot Number: Enter Minimum and Maximum Magnitudes (eg. 0 4.5): "
      "Enter Minimum and Maximum Depths(km) (eg. 0 10): Select Number for Area of Plot Coverage:\n",
      "Clear the Screen before this Plot (y/n) ? Specify Parameters for Another Plot (y/n) ? \nplotno = 8\n",
      " mag notime adate 19880201000000 zdate 19880203000000 amag 0.000 zmag 4.500 adep 0.000 zdep 10.000 ",
      " xy linlog whole xa -0.1 xz 4.6 ya 0.5 yz 10 connect title 'No b-value  n 0' f "}},
    {"kind 6 is not listed for the second plot but is taken",
     lines_t{"1"} + kind1 + lines_t{"y"} + kind6 + lines_t{"n"},
     {"  5. Number per Depth Interval versus Depth\n"
      "  7. Cumulative Moment versus Time\n"
      "  8. Magnitude-Frequency\n"
      "Enter the Plot Number: Enter Minimum and Maximum Magnitudes (eg. 0 4.5): "
      "Enter Minimum and Maximum Depths(km) (eg. 0 10): "
      "Enter Title for Plot (or carraige return): \n  Plot Projection\n",
      // The first plot is no overlay: another plot may follow.
      "Enter Number for Station Name Requirement: Specify Parameters for Another Plot (y/n) ? ", "\nplotno = 1\n",
      "term=1\n"}},
    {"the overlay asks for projection, symbol, rotation and scale with its notes",
     lines_t{"1"} + kind6,
     {"Enter Title for Plot (or carraige return): \n"
      "  Plot Projection\n"
      " 1. Mercator\n"
      " 2. Lambert\n"
      " 3. Albers\n"
      " 4. Polyconic\n"
      "Enter Number of Projection: "
      "Enter Symbol for Earthquakes (x or o): "
      "Due to Paper Size Restrictions (~ 12\" x 10\")\n"
      "Care Must Be Taken With Scale and Boundary Values\n"
      "Rotate Plot for Long X Axis? (y or n): "
      "Example: With a Scale of 1:250000\n"
      "  Maximum Latitude Range  = 30 minutes or .50 degrees\n"
      "  Maximum Longitude Range = 48 minutes or .75 degrees\n"
      "Enter Scale Factor (eg. 250000): "}},
    {"bounds in minutes",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "5", "m", "37.20", "37.50", "119.30", "118.45", "y", "2", "880201",
      "880202", "1", "n", "n"},
     {"Enter the Area Number: Are coordinates in minutes or decimal degrees (m/d) ? "
      "Enter lower latitude (eg. 32.20 for 20 minutes or 32.33 decimal): "
      "Enter upper latitude:                                             "
      "Enter West longitude (eg. 120.20 or 120.33):                    "
      "Enter East longitude:                                             "
      "\n Min Lat=  37.333 Max Lat=  37.833 \n Min Lon= 118.750 Max Lon= 119.500\n\n"
      "\nAre those values okay (y/n) ? "
      "\nminlat=  37.333 maxlat=  37.833 minlon= 118.750 maxlon= 119.500\n",
      "alat 37.333 zlat 37.833 alon 118.750 zlon 119.500 >> "}},
    {"bounds refused and given again, after an unknown unit",
     {"1", "cat.txt", "1",     "0 4.5", "0 10",  "5",   "x", "d",      "1",      "2", "4", "3",
      "n", "36.5",    "37.25", "121",   "120.5", "yes", "2", "880201", "880202", "1", "n", "n"},
     {"(m/d) ? Let's try that one again ...\nAre coordinates in minutes or decimal degrees",
      " Min Lat=   1.000 Max Lat=   2.000 \n Min Lon=   3.000 Max Lon=   4.000\n",
      " Min Lat=  36.500 Max Lat=  37.250 \n Min Lon= 120.500 Max Lon= 121.000\n",
      "alat 36.500 zlat 37.250 alon 120.500 zlon 121.000 >> "}},
    {"area 4",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "4", "2", "880201", "880202", "1", "n", "n"},
     {"minlat=  36.000 maxlat=  37.000 minlon= 120.750 maxlon= 122.000\n"}},
    {"area 6 shows the menu again",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "6", "2", "2", "880201", "880202", "1", "n", "n"},
     {"Enter the Area Number: The area number must be between 1 and 5\n"
      "Select Number for Area of Plot Coverage:\n",
      "minlat=  37.610 maxlat=  37.767 minlon= 118.700 maxlon= 119.050\n"}},
    {"one day up to today",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "1", "1", "1", "n", "n"},
     {"Enter Number for Time Selection: Enter Number of Days (Including Current Day): ",
      " adate 20050201000000 zdate 20050202000000 amag "},
     {},
     0,
     {{"TREMO_TEST_CLOCK", feb_1_2005}}},
    {"three days up to today",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "1", "3", "1", "n", "n"},
     {" adate 20050130000000 zdate 20050202000000 amag ", "from 20050130000000 to 20050202000000 "},
     {},
     0,
     {{"TREMO_TEST_CLOCK", feb_1_2005}}},
    {"a number of days below 1 or before the year 0 is asked again",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "1", "0", "-3", one_day_more, days_since_year_0, "1", "n", "n"},
     {"Enter Number of Days (Including Current Day): " + days_reason +
          "Enter Number of Days (Including Current Day): " + days_reason +
          "Enter Number of Days (Including Current Day): " + days_reason +
          "Enter Number of Days (Including Current Day): \nSelect Number for Section",
      " adate 00000101000000 zdate 20050202000000 amag "},
     {},
     0,
     {{"TREMO_TEST_CLOCK", feb_1_2005}}},
    {"an end date equal to the start is that whole day",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "880201", "880201", "1", "n", "n"},
     {" adate 19880201000000 zdate 19880202000000 amag "},
     {"Try that again"}},
    {"an end date before the start is refused",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "880202", "880201", "880201", "88j034", "1", "n", "n"},
     {"Enter Plot End Time (inclusive):   Try that again -- ending time must be after start time\n"
      "Enter Plot Start Time: Enter Plot End Time (inclusive):   ",
      " adate 19880201000000 zdate 19880204000000 amag "}},
    {"a span ending after the year 9999 is refused",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "99991230000000", "99991231000000", "99991230000000",
      "99991230000000", "1", "n", "n"},
     {"Enter Plot End Time (inclusive):   Try that again -- ending time must be before the year 10000\n"
      "Enter Plot Start Time: Enter Plot End Time (inclusive):   ",
      " adate 99991230000000 zdate 99991231000000 amag "}},
    {"a start that is no date is asked again",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "1.2.88", "88-02-01", "880201", "880202", "1", "n", "n"},
     {"Enter Plot Start Time:   Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"
      "Enter Plot Start Time:   Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"
      "Enter Plot Start Time: Enter Plot End Time",
      " adate 19880201000000 zdate 19880203000000 amag "}},
    {"a date outside the limits of its form is asked again",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "881301", "880230", "87j366", "880201", "880202", "1", "n", "n"},
     {"Enter Plot Start Time:   Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"
      "Enter Plot Start Time:   Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"
      "Enter Plot Start Time:   Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n"
      "Enter Plot Start Time: Enter Plot End Time",
      " adate 19880201000000 zdate 19880203000000 amag "}},
    {"a fourth plot is never asked for",
     lines_t{"1"} + kind1 + lines_t{"y"} + kind1 + lines_t{"y"} + kind1 + lines_t{"y"} + kind1,
     {"Specify Parameters for Another Plot", "Specify Parameters for Another Plot",
      "Clear the Screen before this Plot (y/n) ? \nplotno = 1\n", "/rt0.01234\n", "/rt1.01234\n", "/rt2.01234\n"},
     {"/rt3."}},
    {"screen section 9 counts as 1, an erase answer starting with y erases",
     {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "9", "yes", "n"},
     {"tic xy xdate whole erase "}},
    {"a magnitude pair with no number is asked again",
     {"1", "cat.txt", "1", "0 x", "1 3", "0 10", "1", "2", "880201", "880202", "1", "n", "n"},
     {"(eg. 0 4.5): Please answer with a number\nEnter Minimum and Maximum Magnitudes (eg. 0 4.5): "
      "Enter Minimum and Maximum Depths",
      " amag 1.000 zmag 3.000 "}},
    {"a counting interval under an hour is asked again",
     {"1", "cat.txt", "3", "0", "-4", "6", "0 4.5", "0 10", "", "1", "2", "880201", "880202", "1", "n", "n"},
     {"Enter Minimum Time Interval in Hours: The time interval must be at least 1 hour\n"
      "Enter Minimum Time Interval in Hours: The time interval must be at least 1 hour\n"
      "Enter Minimum Time Interval in Hours: Enter Minimum and Maximum Magnitudes"}},
    {"a maximum vertical value that is no number is asked again",
     {"1", "cat.txt", "4", "0 4.5", "0 10", "lots", " 25 or so", "1", "2", "880201", "880202", "1", "n", "n"},
     {"Automatic Scaling: The maximum vertical value must be a number\n"
      "Enter Maximum Vertical Value or Carriage Return for Automatic Scaling: Select Number for "
      "Area",
      " ya 0 yz 25 title Cumulative/Time "}},
    {"depth intervals: at least 1 km, at most 199 of them",
     {"1", "cat.txt", "5", "0 4.5", "0 300", "0", "1", "0 10", "5", "1", "2", "880201", "880202", "1", "n", "n"},
     {"Enter Depth Interval in Kilometers: The depth interval must be at least 1 km\n"
      "Enter Depth Interval in Kilometers: The depths must give 1 to 199 intervals of 1 km\n"
      "Enter Minimum and Maximum Depths(km) (eg. 0 10): Enter Depth Interval in Kilometers: "
      "Select Number for Area",
      " adep 0.000 zdep 10.000 "}},
    {"projection and colours are checked",
     {"1",    "cat.txt", "6",     "0 5", "0 20", "T",      "5",      "0",       "3", "o", "y", "100000", "d", "37.5",
      "37.8", "119.1",   "118.7", "y",   "2",    "880201", "880202", "map.ovl", "9", "8", "2", "2",      "0", "7"},
     {"Enter Number of Projection: The projection number must be between 1 and 4\n"
      "Enter Number of Projection: The projection number must be between 1 and 4\n"
      "Enter Number of Projection: Enter Symbol for Earthquakes (x or o): ",
      "Enter Number of Color for Plot (1-8): The color must be between 1 and 8\n"
      "Enter Number of Color for Plot (1-8): Station Names\n",
      "Enter Color for Stations (1-8): The color must be between 1 and 8\n"
      "Enter Color for Stations (1-8):  1 Stations Read from File cat.txt\n",
      "color 8 noconn albers escale 100000.000000 xchgxy 1 ", "color 7 noconn albers "}},
    {"a station line with a blank longitude stops the run",
     {"1",    "cat.txt", "6",     "0 5", "0 20", "T",      "1",      "x",       "n", "250000", "d", "37.5",
      "37.8", "119.1",   "118.7", "y",   "2",    "880201", "880202", "map.ovl", "3", "2",      "1", "4"},
     {"Enter Color for Stations (1-8): Error Interpreting Line 2: NOLON 37 35.2        \n"},
     {"Stations Read", "Processing File"},
     1,
     {},
     stations.substr(0, stations.find("eeee")) + "NOLON 37 35.2        \neeee\n"},
    {"end of input at the file name",
     {"1"},
     {"Enter Data File Name (or carriage return for online data): Error entering file name\n"},
     {"Select Number of Required Plot"},
     1},
    {"end of input at a number", {"1", "cat.txt"}, {"Enter the Plot Number: \nEnd of input\n"}, {}, 1},
    {"end of input inside a pair", {"1", "cat.txt", "1", "0"}, {"(eg. 0 4.5): \nEnd of input\n"}, {"Depths"}, 1},
    {"end of input at a word",
     lines_t{"1"} + lines_t(kind1.begin(), kind1.end() - 1),
     {"Clear the Screen before this Plot (y/n) ? \nEnd of input\n"},
     {"Processing File"},
     1},
};

TEST(Dialogue, Cases)
{
    for (const Case& c : cases) {
        session s;
        s.env = c.env;
        s.merged = true;
        s.file("cat.txt", c.catalogue);
        const run_result r = s.run(c.answers);
        EXPECT_TRUE(in_order(r.out, c.pieces)) << c.name;
        for (const std::string& a : c.absent)
            EXPECT_EQ(r.out.find(a), std::string::npos) << c.name << ": " << a;
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        EXPECT_TRUE(s.left_in_tmp().empty()) << c.name;
    }
}

// The refusals of answers go to standard error, one line each, while the
// dialogue goes on on standard output.
TEST(Dialogue, RefusalsGoToStandardError)
{
    const session s;
    s.file("cat.txt", "");
    const run_result r = s.run({"1", "cat.txt", "9", "1", "0 x", "0 4.5", "0 10", "6", "1", "2", "1.2.88", "880202",
                                "880201", "880201", "880202", "1", "n", "n"});
    const std::string forms = "  Dates are of form 840110 or 84j001 (for Jan. 10, 1984)\n";
    const lines_t refusals = {"Let's try again ... between 1 and 8\n", "Please answer with a number\n",
                              "The area number must be between 1 and 5\n", forms,
                              "Try that again -- ending time must be after start time\n"};
    std::string all;
    for (const std::string& l : refusals)
        all += l;
    EXPECT_EQ(r.err, all);
    for (const std::string& l : refusals)
        EXPECT_EQ(r.out.find(l), l == forms ? r.out.rfind(l) : std::string::npos) << l;  // the forms: once, before
    EXPECT_TRUE(in_order(r.out, {forms, "Enter Plot Start Time: Enter Plot Start Time: Enter Plot End Time"}));
    EXPECT_EQ(r.status, 0);
}

TEST(Dialogue, TheAnswerLogRepeatsTheSession)
{
    struct Run {
        lines_t answers;
        std::string logged;  // the log begins so
    };
    // clang-format off
    const Run runs[] = {
        // Plots of three kinds, with answers asked again, extra words on
        // lines, a word that is no number and the stations of an overlay.
        {{"2 extra words", "cat.txt", "9", "3", "x", "0", "12", "0 4.5", "1.5 7.25", "12.5", "9", "5",
          "d", "37.2", "37.9", "119.3", "118.4", "no", "37.25", "37.75", "119.25", "118.5", "y", "2",
          "880201", "880131", "880201", "880203", "4", "y", "y",
          "cat.txt", "6", "0 5", "0 20", "Long Valley, \"west\"", "2", "+", "y", "125000", "d",
          "36.5", "37.5", "119", "118", "y", "3", "map.ovl", "5", "2", "2", "6", "y",
          "", "5", "0 4.5", "0 10", "5", "3", "2", "880201", "880202", "3", "n"},
         "2\ncat.txt\n9\n3\nx\n0\n12\n0.000000\n4.500000\n1.500000\n7.250000\n12.5\n9\n5\nd\n37.200001\n"},
        // A magnitude-frequency plot after a kind asked again.
        {{"1", "cat.txt", "0", "8", "1 x", "1.5 6", "0 15", "2", "2", "880201", "880202", "6", "n", "n"},
         "1\ncat.txt\n0\n8\n1.000000\nx\n1.500000\n6.000000\n0.000000\n15.000000\n2\n2\n880201\n880202\n6\nn\nn\n"},
    };
    // clang-format on
    for (const Run& run : runs) {
        const session s;
        s.file("cat.txt", stations);
        const run_result first = s.run(run.answers, {"log", "first.log"});
        ASSERT_EQ(first.status, 0) << first.out << first.err;
        const std::string log = read_text(s.work + "/first.log");
        EXPECT_TRUE(log.starts_with(run.logged)) << log;

        const run_result again = s.run_text(log, {"log", "again.log"});
        ASSERT_EQ(again.status, 0) << again.out;
        EXPECT_EQ(read_text(s.work + "/again.log"), log);
        // The same session, but for the log's name and the private directory.
        auto body = [&](const run_result& r) {
            std::string o = r.out.substr(r.out.find('\n') + 1);
            const std::string dir = s.private_dir(o);
            for (size_t at; !dir.empty() && (at = o.find(dir)) != std::string::npos;)
                o.replace(at, dir.size(), "DIR");
            return o;
        };
        EXPECT_EQ(body(again), body(first));
        EXPECT_EQ(first.out.substr(0, first.out.find('\n') + 1), "A Log Of Responses Will Be Kept In: first.log\n");
    }
}

}  // namespace
