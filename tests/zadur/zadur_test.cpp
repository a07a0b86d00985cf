// zadur run as a child process on catalogues written by each test: the four
// catalogue forms, the bounds and the event types, the argument forms tremo
// uses, the date texts of the bounds, the messages and statuses of bad
// input, and the memory large catalogues take.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "runner.h"
#include "sanitizer.h"
#include "tmpdir.h"

namespace {

// A catalogue zadur reports faults in: each message after "zadur: <path>",
// and what it still writes with the mag field.
struct refusal {
    const char* name;
    std::string text;
    std::vector<std::string> errs;
    std::string out;
};

class Zadur : public ::testing::Test {
protected:
    tmpdir dir;

    // Runs zadur on each catalogue: status 1, the messages, and the rows.
    void expect_refused(const std::vector<refusal>& cases) const
    {
        for (const refusal& c : cases) {
            const std::string cat = catalogue(c.text);
            std::string err;
            for (const std::string& e : c.errs)
                err += "zadur: " + cat + e + "\n";
            const run_result r = run("zadur", {cat, "mag"});
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.err, err) << c.name;
            EXPECT_EQ(r.out, c.out) << c.name;
        }
    }

    // Writes a catalogue into the test's directory and returns its path.
    std::string catalogue(const std::string& text, const std::string& name = "cat") const
    {
        // The default name is the same on each call, so a second catalogue in one test replaces
        // the first. A loop over cases must run zadur on one text before it writes the next.
        const std::string p = dir / name;
        // Binary mode keeps CR LF pairs and zero bytes as given. The stream is a temporary, so the
        // file is flushed and closed at the end of this statement, before the child process opens
        // it.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Runs zadur on a catalogue, expecting a clean run; returns its output.
    static std::string select(const std::string& cat, std::vector<std::string> args)
    {
        // The catalogue path has to be the first argument. The list is taken by value so that it
        // can be put in front without changing the caller's vector.
        args.insert(args.begin(), cat);
        const run_result r = run("zadur", args);
        // EXPECT rather than ASSERT: a failed run is recorded, yet the output is still returned
        // and compared, so the caller's case label appears as well. The error text is printed with
        // the status to show why the run failed.
        EXPECT_EQ(r.status, 0) << r.err;
        // A skipped row is reported on the error stream, so this also catches a row that was
        // refused although the remaining output looks right.
        EXPECT_EQ(r.err, "");
        return r.out;
    }
};

// Used for failure messages alone, so the space after the last word does no harm. An empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& w)
{
    std::string s;
    for (const auto& x : w)
        s += x + " ";
    return s;
}

// ---- the three forms

// The same five events in each form, given out of time order: B, A, D (no
// magnitude), C, E. The outside forms count longitude east, so E, at 10.5
// east, is -10.5 west. Written with every column, they must all read alike.
const char* const own_form =
    "bbbb\n"
    "MLAC  37 37.83 118 50.20\n"
    "MINS  37 39.00 119  3.00\n"
    "eeee\n"
    "20240302235959.990 37.7051 119.0213 -0.45 1.10\n"
    "20240301000412.340 37.6452 118.8910 6.21 1.32\n"
    "24j061051745 37.6045 118.9533 2.87 2.05 quality-A\n"  // day 61 of leap 2024: 1 March
    "240301070209.88\t37.538  -10.5  9.75  0.87\n";

// The rows vary what the reader must accept: commas inside quotes, doubled quotes, a time without
// a fraction and one without the Z. Row x6 has an empty mag and no counterpart in five_events, so
// it must be left out silently: select() would fail on a message about it.
const char* const comcat_form =
    "time,latitude,longitude,depth,mag,magType,id,place,type\n"
    "2024-03-02T23:59:59.990Z,37.7051,-119.0213,-0.45,1.10,md,x5,\"3 km W of Mammoth Lakes, CA\",earthquake\n"
    "2024-03-01T00:04:12.340Z,37.6452,-118.8910,6.21,1.32,md,x1,\"4 km SE of Mammoth Lakes, CA\",earthquake\n"
    "2024-03-01T06:00:00.000Z,37.6489,-118.9601,4.02,,,x6,\"magnitude not determined, near Mammoth\",earthquake\n"
    "2024-03-01T05:17:45Z,37.6045,-118.9533,2.87,2.05,md,x2,\"the \"\"Knolls\"\", 6 km S\",earthquake\n"
    "2024-03-01T07:02:09.88,37.538,10.5,9.75,0.87,md,x3,unquoted place,earthquake\n";

// The header mixes upper and lower case (TIME, latitude, DEPTH/KM), so the columns must be matched
// without regard to case. A later line starting with # and the empty line must be passed over
// without a message. Row x6 again has no magnitude.
const char* const fdsn_form =
    "#EventID|TIME|latitude|Longitude|DEPTH/KM|Author|Catalog|Contributor|ContributorID|MagType|Magnitude|MagAuthor|EventLocationName\n"
    "#a comment line, not an event\n"
    "x5|2024-03-02T23:59:59.990|37.7051|-119.0213|-0.45|xx|xx|xx|x5|md|1.10|xx|3 km W of Mammoth Lakes, CA\n"
    "x1|2024-03-01T00:04:12.340Z|37.6452|-118.891|6.21|xx|xx|xx|x1|md|1.32|xx|4 km SE of Mammoth Lakes, CA\n"
    "\n"
    "x6|2024-03-01T06:00:00.000|37.6489|-118.9601|4.02|xx|xx|xx|x6|||xx|magnitude not determined\n"
    "x2|2024-03-01T05:17:45|37.6045|-118.9533|2.87|xx|xx|xx|x2|md|2.05|xx|6 km S\n"
    "x3|2024-03-01T07:02:09.88|37.538|10.5|9.75|xx|xx|xx|x3|md|0.87|xx|somewhere\n";

// GeoJSON times are ms since 1970: B is 2024-03-02T23:59:59.990Z. Each
// feature lays out its members differently, with names that mean nothing
// where they stand: a "mag" and "time" in a nested object of the properties,
// the geometry's own "type", "properties" and "time" in the metadata.
const char* const geojson_form =
    "{\"type\": \"FeatureCollection\",\n"
    " \"metadata\": {\"generated\": 1709424000000, \"properties\": {\"mag\": 9}, \"time\": 0, \"count\": 5},\n"
    " \"features\": [\n"
    "  {\"type\": \"Feature\", \"properties\": {\"mag\": 1.10, \"place\": \"3 km W of Mammoth Lakes, CA\",\n"
    "   \"time\": 1709423999990, \"tz\": null, \"type\": \"earthquake\"},\n"
    "   \"geometry\": {\"type\": \"Point\", \"coordinates\": [-119.0213, 37.7051, -0.45]}, \"id\": \"x5\"},\n"
    "  {\"geometry\": {\"coordinates\": [-118.8910, 37.6452, 6.21], \"type\": \"Point\"},\n"
    "   \"properties\": {\"time\": 1709251452340, \"products\": {\"origin\": [{\"mag\": 7, \"time\": 0}]},\n"
    "   \"mag\": 1.32}, \"type\": \"Feature\", \"id\": \"x1\"},\n"
    "  {\"type\": \"Feature\", \"properties\": {\"mag\": null, \"time\": 1709272800000, \"type\": \"earthquake\"},\n"
    "   \"geometry\": {\"type\": \"Point\", \"coordinates\": [-118.9601, 37.6489, 4.02]}, \"id\": \"x6\"},\n"
    "  {\"type\": \"Feature\", \"properties\": {\"mag\": 2.05, \"time\": 1.709270265e12, \"title\": \"the \\\"Knolls\\\"\"},\n"
    "   \"geometry\": {\"type\": \"Point\", \"coordinates\": [-118.9533, 37.6045, 2.87]}, \"id\": \"x2\"},\n"
    "  {\"type\": \"Feature\", \"properties\": {\"mag\": 0.87, \"time\": 1709276529880},\n"
    "   \"geometry\": {\"type\": \"Point\", \"coordinates\": [10.5, 37.538, 9.75]}, \"id\": \"x3\"}\n"
    " ],\n"
    " \"bbox\": [-119.0213, 37.538, -0.45, 10.5, 37.7051, 9.75]}\n";

// The same text on one line, as the event service writes it.
std::string one_line(std::string s)
{
    std::erase(s, '\n');
    return s;
}

// Every value as it was written (shortest form), longitude west, in time order.
const char* const five_events =
    "20240301000412 37.6452 118.891 6.21 1.32\n"
    "20240301051745 37.6045 118.9533 2.87 2.05\n"
    "20240301070209 37.538 -10.5 9.75 0.87\n"
    "20240302235959 37.7051 119.0213 -0.45 1.1\n";

std::string crlf(std::string s)
{
    // Once "\r" is inserted at i, the newline stands at i + 1, so the search resumes at i + 2.
    // Stepping by one would find the same newline for ever. With "a\nb", i is 1, the text becomes
    // "a\r\nb" and the search goes on from 3, at the b.
    for (size_t i = 0; (i = s.find('\n', i)) != std::string::npos; i += 2)
        s.insert(i, "\r");
    return s;
}

TEST_F(Zadur, EachFormReadsTheSameEvents)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"own", own_form},
        {"comcat", comcat_form},
        {"fdsn", fdsn_form},
        {"geojson", geojson_form},
        {"geojson on one line, blanks before it", " \n\t " + one_line(geojson_form)},
        {"geojson, CR LF", crlf(geojson_form)},
        {"geojson, byte order mark", "\xef\xbb\xbf" + std::string(geojson_form)},
        {"comcat, CR LF", crlf(comcat_form)},
        {"comcat, byte order mark", "\xef\xbb\xbf" + std::string(comcat_form)},
        // ComCat columns are found by name, whatever their order.
        {"comcat, columns moved",
         "id,mag,place,depth,longitude,latitude,time\n"
         "x5,1.10,\"a, b\",-0.45,-119.0213,37.7051,2024-03-02T23:59:59.990Z\n"
         "x2,2.05,,2.87,-118.9533,37.6045,2024-03-01T05:17:45Z\n"
         "x3,0.87,,9.75,10.5,37.538,2024-03-01T07:02:09.88\n"
         "x1,1.32,,6.21,-118.8910,37.6452,2024-03-01T00:04:12.340Z\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(select(catalogue(c.text), {"lat", "lon", "dep", "mag"}), five_events) << c.name;
}

TEST_F(Zadur, EastLongitudesAreBoundedAsWest)
{
    // West 118.9533 and 119.0213 lie within 118.9 .. 119.1; 118.891 and
    // -10.5 do not.
    const std::string want = "20240301051745 118.9533\n20240302235959 119.0213\n";
    for (const char* text : {own_form, comcat_form, fdsn_form, geojson_form})
        EXPECT_EQ(select(catalogue(text), {"lon", "alon", "118.9", "zlon", "119.1"}), want) << text;
    // The prime meridian is 0 west, and a depth of -0.0 is 0: never "-0".
    EXPECT_EQ(select(catalogue("time,latitude,longitude,depth,mag\n2024-03-01T00:00:00Z,51.48,0.000,-0.0,1\n"),
                     {"lon", "dep", "notime"}),
              "0 0\n");
}

TEST_F(Zadur, EightDigitDatesOfTheOwnFormAreCenturyYearMonthDay)
{
    struct Case {
        const char* date;
        const char* want;  // the time written, or empty for a bad date
    } cases[] = {
        {"20240301", "20240301000000"},
        {"19400229", "19400229000000"},
        {"00010101", "00010101000000"},
        {"20240301.5", "20240301000000"},
        {"87010112", "19870101120000"},  // no real CCYYMMDD before the future: YYMMDDhh
        {"20241301", ""},
        {"20230229", ""},
        {"20240300", ""},
        {"2024031", ""},
    };
    for (const Case& c : cases) {
        // As the first line, and after a first event.
        for (const std::string& text : {std::string(c.date) + " 37 118 5 1\n",
                                        "19870101000000 37 118 5 2\n" + std::string(c.date) + " 37 118 5 1\n"}) {
            const bool first = text.starts_with(c.date);
            const std::string cat = catalogue(text);
            const run_result r = run("zadur", {cat, "mag", "zmag", "1"});
            if (*c.want) {
                EXPECT_EQ(r.status, 0) << c.date << r.err;
                EXPECT_EQ(r.out, std::string(c.want) + " 1\n") << c.date;
            } else if (first) {
                EXPECT_EQ(r.status, 1) << c.date;
                EXPECT_NE(r.err.find(":1: unrecognised first line"), std::string::npos) << c.date << r.err;
            } else {
                EXPECT_EQ(r.status, 1) << c.date;
                EXPECT_EQ(r.err, "zadur: " + cat + ":2: bad date \"" + c.date + "\"\n");
            }
        }
    }
    // The fraction is a fraction of the second after midnight.
    const std::string cat = catalogue("20240301.5 37 118 5 1\n");
    EXPECT_EQ(select(cat, {"mag", "adate", "240301000000.5", "zdate", "240301000000.501"}), "20240301000000 1\n");
}

TEST_F(Zadur, TimesKeepTheirFraction)
{
    // B is at 23:59:59.990: a bound at .99 keeps it on the adate side.
    for (const char* text : {own_form, comcat_form, fdsn_form, geojson_form}) {
        const std::string cat = catalogue(text);
        EXPECT_EQ(select(cat, {"mag", "adate", "240302235959.99"}), "20240302235959 1.1\n") << text;
        EXPECT_EQ(select(cat, {"mag", "notime", "zdate", "240302235959.99"}), "1.32\n2.05\n0.87\n") << text;
    }
}

TEST_F(Zadur, EqualTimesKeepTheirFileOrder)
{
    // Forty events alternating between two times, the later first: the
    // earlier ones come out first, each group in file order.
    std::string text, early, late;
    // The number of events matters. Common std::sort implementations use insertion sort on short
    // ranges, which keeps equal keys in order by chance; forty is long enough for an unstable sort
    // to show itself.
    for (int k = 1; k <= 40; k++) {
        // Odd k gets the later date, so late collects 1, 3 ... 39 and early 2, 4 ... 40. The
        // magnitude is k itself, which makes each output line name its place in the file.
        const bool odd = k % 2;
        text += std::string(odd ? "870102" : "870101") + " 37 118 5 " + std::to_string(k) + "\n";
        (odd ? late : early) += std::to_string(k) + "\n";
    }
    EXPECT_EQ(select(catalogue(text), {"mag", "notime"}), early + late);
}

TEST_F(Zadur, IsoTimesWithAZoneDesignator)
{
    // Each the same instant, 1 March 2024 05:17:45.25 UTC, in ComCat CSV and
    // in FDSN text: a time with an offset is that much east of UTC.
    const char* const same[] = {
        "2024-03-01T05:17:45.25",       "2024-03-01T05:17:45.25Z",      "2024-03-01T05:17:45.25+00:00",
        "2024-03-01T05:17:45.25-00:00", "2024-02-29T22:17:45.25-07:00", "2024-03-01T10:47:45.25+05:30",
        "2024-03-01T06:17:45.25+0100",  "2024-03-01T06:17:45.25+01",    "2024-03-01T00:17:45.25-05",
        "2024-03-02T04:17:45.25+23:00", "2024-03-01 05:17:45.25+00:00", "2024-03-01T05:17:45.250-0000",
    };
    for (const char* t : same) {
        const std::string comcat = "time,latitude,longitude,depth,mag\n" + std::string(t) + ",37,-118,5,1\n";
        const std::string fdsn = "#EventID|Time|Latitude|Longitude|Depth/km|Magnitude\nx|" + std::string(t) +
                                 "|37|-118|5|1\n";
        for (const std::string& text : {comcat, fdsn}) {
            const std::string cat = catalogue(text);
            EXPECT_EQ(select(cat, {"mag"}), "20240301051745 1\n") << t;
            // The fraction is kept: the event lies between these bounds.
            EXPECT_EQ(select(cat, {"mag", "adate", "240301051745.25", "zdate", "240301051745.251"}),
                      "20240301051745 1\n")
                << t;
        }
    }
    // Designators that are not one.
    for (const char* t : {"2024-03-01T05:17:45+1:00", "2024-03-01T05:17:45+01:0", "2024-03-01T05:17:45+24:00",
                          "2024-03-01T05:17:45+01:60", "2024-03-01T05:17:45 +01:00", "2024-03-01T05:17:45+01:00Z",
                          "2024-03-01T05:17:45Z+01:00", "2024-03-01T05:17:45+013", "2024-03-01T05:17:45.+01:00",
                          "2024-03-01T05:17:45UTC"}) {
        const std::string cat = catalogue("time,latitude,longitude,depth,mag\n" + std::string(t) + ",37,-118,5,1\n");
        const run_result r = run("zadur", {cat, "mag"});
        EXPECT_EQ(r.status, 1) << t;
        EXPECT_EQ(r.err, "zadur: " + cat + ":2: bad time \"" + t + "\"\n");
        EXPECT_EQ(r.out, "");
    }
}

// ---- the bounds

// Four events, one step apart in every quantity, given out of order, with a
// station block among them.
const char* const steps =
    "870102 38.5 119.5 15 4.0\n"
    "870101000000 37.0 118.0 0 1.0\n"
    "bbbb\n"
    "MLAC  37 37.83 118 50.20\n"
    "eeee\n"
    "870101235959.999 38.0 119.0 10.0 3.0\n"
    "8701011200 37.5 118.5 5 2.0\n";
// Expected lines in time order, numbered by magnitude. E1 is 37 N, 118 W, depth 0; each next event
// adds 0.5 degrees to both coordinates, 5 to the depth and 1 to the magnitude. E3 is at
// 23:59:59.999, one millisecond before E4, and prints without its fraction.
const std::string E1 = "19870101000000 1\n", E2 = "19870101120000 2\n", E3 = "19870101235959 3\n",
                  E4 = "19870102000000 4\n";

// Most bounds sit exactly on an event's value or just beside it. zdate 870102 drops E4, which is
// at that midnight, and one millisecond more keeps it. Bounds on different quantities must all
// hold: amag 2 leaves E2 to E4, and zdep 5 then leaves E2. Limits in the wrong order select
// nothing, without an error.
TEST_F(Zadur, BoundsIncludeTheirEndsButZdate)
{
    struct Case {
        std::vector<std::string> bounds;
        std::string want;
    } cases[] = {
        {{}, E1 + E2 + E3 + E4},
        {{"adate", "870101", "zdate", "870102"}, E1 + E2 + E3},
        {{"adate", "8701011200"}, E2 + E3 + E4},
        {{"adate", "870101120000.001"}, E3 + E4},
        {{"zdate", "8701011200"}, E1},
        {{"zdate", "870102000000.001"}, E1 + E2 + E3 + E4},
        {{"amag", "2", "zmag", "3"}, E2 + E3},
        {{"amag", "2.001"}, E3 + E4},
        {{"zmag", "1.999"}, E1},
        {{"adep", "5.000", "zdep", "10.000"}, E2 + E3},
        {{"adep", "-1", "zdep", "0"}, E1},
        {{"alat", "37.5", "zlat", "38"}, E2 + E3},
        {{"zlat", "37.4999"}, E1},
        {{"alon", "118.5", "zlon", "119"}, E2 + E3},
        {{"alon", "119", "zlon", "118.5"}, ""},  // alon is the east, lower bound
        {{"alon", "119.0001"}, E4},
        {{"amag", "2", "zdep", "5"}, E2},
        {{"zlat", "37.5", "zdep", "0"}, E1},
        {{"adate", "870102", "zdate", "870101"}, ""},
    };
    const std::string cat = catalogue(steps);
    for (const Case& c : cases) {
        // The field goes in before the bounds, because zadur refuses a field name that follows a
        // bound.
        std::vector<std::string> args{"mag"};
        args.insert(args.end(), c.bounds.begin(), c.bounds.end());
        EXPECT_EQ(select(cat, args), c.want) << joined(c.bounds);
    }
}

// Every selection command tremo builds, in its own order of the pairs, with
// bounds as it prints them ("%8.3f" without the padding) that keep E2, E3.
TEST_F(Zadur, TheArgumentFormsOfTremo)
{
    const std::vector<std::string> date = {"adate", "8701011200", "zdate", "87j002000000"},
                                   mag = {"amag", "1.500", "zmag", "9.000"}, dep = {"adep", "0.000", "zdep", "20.000"},
                                   area = {"alat", "30.000", "zlat", "40.000", "alon", "100.000", "zlon", "130.000"};
    auto cat = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> v;
        for (const auto& p : parts)
            v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    struct Case {
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        {cat({{"mag"}, date, mag, dep, area}), "19870101120000 2\n19870101235959 3\n"},              // kinds 1, 7
        {cat({{"dep"}, date, dep, mag, area}), "19870101120000 5\n19870101235959 10\n"},             // kind 2
        {cat({date, dep, mag, area}), "19870101120000\n19870101235959\n"},                           // kinds 3, 4
        {cat({{"dep", "notime"}, date, dep, mag, area}), "5\n10\n"},                                 // kind 5
        {cat({{"lat", "lon", "mag", "notime"}, date, mag, dep, area}), "37.5 118.5 2\n38 119 3\n"},  // kind 6
        // Any order of the pairs and of the fields, notime among them.
        {cat({{"lon", "notime", "dep"}, area, mag, {"zdate", "87j002000000"}, dep, {"adate", "8701011200"}}),
         "118.5 5\n119 10\n"},
    };
    const std::string file = catalogue(steps);
    for (const Case& c : cases)
        EXPECT_EQ(select(file, c.args), c.want) << joined(c.args);
}

// The date texts of adate and zdate, read as GMT: an event just before each
// date and one at it tell the instant apart to the millisecond.
TEST_F(Zadur, BoundDateTexts)
{
    struct Case {
        const char* text;
        const char* before;  // 1 ms earlier
        const char* at;
    } cases[] = {
        {"87", "19861230235959.999", "19861231000000"},    // day 0 of January
        {"8702", "19870130235959.999", "19870131000000"},  // day 0 of February
        {"870101", "19861231235959.999", "19870101000000"},
        {"87010112", "19870101115959.999", "19870101120000"},
        {"8801010020", "19880101001959.999", "19880101002000"},
        {"880101002030", "19880101002029.999", "19880101002030"},
        {"84j060", "19840228235959.999", "19840229000000"},
        {"88j0010020", "19880101001959.999", "19880101002000"},
        {"05j033", "20050201235959.999", "20050202000000"},
        {"49j001", "20481231235959.999", "20490101000000"},
        {"50j001", "19491231235959.999", "19500101000000"},
        {"19450101000000", "19441231235959.999", "19450101000000"},
        {"1984j001120000", "19840101115959.999", "19840101120000"},
        {"870101.5", "19870101000000.499", "19870101000000.5"},
    };
    for (const Case& c : cases) {
        const std::string cat = catalogue(std::string(c.before) + " 37 118 5 1\n" + c.at + " 37 118 5 2\n");
        const std::string at14 = std::string(c.at).substr(0, 14), before14 = std::string(c.before).substr(0, 14);
        EXPECT_EQ(select(cat, {"mag", "adate", c.text}), at14 + " 2\n") << c.text;
        EXPECT_EQ(select(cat, {"mag", "zdate", c.text}), before14 + " 1\n") << c.text;
    }
}

// ---- the forms alike, and event types

// Six events of four types (one of none) written in each outside form; the
// GeoJSON time is the ISO time in ms since 1970.
struct typed_event {
    const char *iso, *ms, *lat, *lon, *dep, *mag, *type;
};
constexpr typed_event typed_events[] = {
    {"2024-03-01T00:04:12.340", "1709251452340", "37.6452", "-118.891", "6.21", "1.32", "earthquake"},
    {"2024-03-01T05:17:45.010", "1709270265010", "37.6045", "-118.9533", "2.87", "2.05", "quarry blast"},
    {"2024-03-02T11:48:30.500", "1709380110500", "37.4012", "-118.5897", "12.4", "3.41", "earthquake"},
    {"2024-03-02T23:59:59.990", "1709423999990", "37.7051", "-119.0213", "-0.45", "1.1", "explosion"},
    {"2024-03-03T14:22:03.125", "1709475723125", "37.921", "-118.7764", "8.33", "2.6", ""},
    {"2024-03-04T18:36:41.060", "1709577401060", "37.5866", "-118.8502", "15.92", "4.12", "earthquake"},
};
// Each as zadur writes it with the mag field.
const std::string T1 = "20240301000412 1.32\n", T2 = "20240301051745 2.05\n", T3 = "20240302114830 3.41\n",
                  T4 = "20240302235959 1.1\n", T5 = "20240303142203 2.6\n", T6 = "20240304183641 4.12\n";

std::string typed_comcat()
{
    std::string t = "time,latitude,longitude,depth,mag,magType,id,place,type,status\n";
    for (const typed_event& e : typed_events)
        t += std::string(e.iso) + "Z," + e.lat + "," + e.lon + "," + e.dep + "," + e.mag + ",md,x,\"a, b\"," + e.type +
             ",reviewed\n";
    return t;
}

std::string typed_fdsn()
{
    std::string t =
        "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|"
        "Magnitude|MagAuthor|EventLocationName|EventType\n";
    for (const typed_event& e : typed_events)
        t += std::string("x|") + e.iso + "|" + e.lat + "|" + e.lon + "|" + e.dep + "|a|b|c|d|md|" + e.mag +
             "|e|somewhere|" + e.type + "\n";
    return t;
}

std::string typed_geojson()
{
    std::string t = "{\"type\":\"FeatureCollection\",\"features\":[";
    for (const typed_event& e : typed_events) {
        const std::string type = *e.type ? std::string(",\"type\":\"") + e.type + "\"" : "";
        t += std::string(&e == typed_events ? "" : ",") + "{\"type\":\"Feature\",\"properties\":{\"mag\":" + e.mag +
             ",\"time\":" + e.ms + type + "},\"geometry\":{\"type\":\"Point\",\"coordinates\":[" + e.lon + "," + e.lat +
             "," + e.dep + "]}}";
    }
    return t + "]}";
}

// The same selections give the same events from ComCat CSV, FDSN text and
// GeoJSON. A type is matched in any case; an event of no type is never of
// the types asked for, and is kept when no type is asked for.
TEST_F(Zadur, TheOutsideFormsSelectAlike)
{
    struct Case {
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        {{}, T1 + T2 + T3 + T4 + T5 + T6},
        {{"type", "earthquake"}, T1 + T3 + T6},
        {{"type", "EarthQuake"}, T1 + T3 + T6},
        {{"type", "quarry blast"}, T2},
        {{"type", "quarry"}, ""},
        {{"type", "earthquake", "type", "explosion"}, T1 + T3 + T4 + T6},
        {{"type", "landslide"}, ""},
        {{"amag", "2", "type", "earthquake"}, T3 + T6},
        {{"type", "explosion", "zmag", "2", "type", "quarry blast"}, T4},
        {{"adate", "240302", "zdate", "240303"}, T3 + T4},
        {{"adate", "240302235959.99"}, T4 + T5 + T6},
        {{"zdate", "240302235959.99"}, T1 + T2 + T3},
        {{"adep", "0", "zdep", "8.33"}, T1 + T2 + T5},
        {{"alat", "37.6", "zlat", "37.7"}, T1 + T2},
        {{"alon", "118.85", "zlon", "118.96"}, T1 + T2 + T6},
    };
    const struct {
        const char* name;
        std::string path;
    } forms[] = {
        {"comcat", catalogue(typed_comcat(), "typed.csv")},
        {"fdsn", catalogue(typed_fdsn(), "typed.txt")},
        {"geojson", catalogue(typed_geojson(), "typed.json")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"mag"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (const auto& f : forms)
            EXPECT_EQ(select(f.path, args), c.want) << f.name << ": " << joined(c.args);
    }
}

// A catalogue that gives no event types cannot be selected from by type:
// what it would give is not known to be of the type. Without a type
// selection the same catalogues are read as ever.
TEST_F(Zadur, TypeSelectionNeedsTypes)
{
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"own", own_form, "the toolkit's catalogue form has no event types"},
        {"comcat without a type column", "time,latitude,longitude,depth,mag\n2024-03-01T00:00:00Z,37,-118,5,1\n",
         "the ComCat header names no \"type\" column"},
        {"fdsn without an EventType column", fdsn_form, "the FDSN header names no \"EventType\" column"},
        {"geojson without types",
         "{\"features\":[{\"properties\":{\"mag\":1,\"time\":0},\"geometry\":{\"coordinates\":[1,2,3]}}]}",
         "no feature has a \"type\" property"},
    };
    for (const Case& c : cases) {
        const std::string cat = catalogue(c.text);
        const run_result r = run("zadur", {cat, "mag", "type", "earthquake"});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "zadur: " + cat + ": cannot select by type: " + c.why + "\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(select(cat, {"mag"}), "") << c.name;
    }
    // A GeoJSON collection of no features has nothing to select, by type or not.
    EXPECT_EQ(select(catalogue("{\"type\": \"FeatureCollection\", \"features\": []}"), {"mag", "type", "earthquake"}),
              "");
}

// A lone Feature, as the event service gives for one event, is a catalogue
// of that event; times before 1970 are negative.
TEST_F(Zadur, GeoJSONLoneFeature)
{
    const std::string cat = catalogue(
        "{\"type\": \"Feature\", \"id\": \"sf1906\",\n"
        " \"geometry\": {\"type\": \"Point\", \"coordinates\": [-122.5, 37.75, 8]},\n"
        " \"properties\": {\"mag\": 7.9, \"time\": -2010394059000, \"type\": \"earthquake\"}}\n");
    EXPECT_EQ(select(cat, {"lat", "lon", "dep", "mag", "type", "earthquake"}), "19060418131221 37.75 122.5 8 7.9\n");
    EXPECT_EQ(select(catalogue("{\"type\":\"Feature\",\"properties\":{\"mag\":1,\"time\":-500},"
                               "\"geometry\":{\"coordinates\":[0,0,0]}}"),
                     {"mag"}),
              "19691231235959 1\n");
}

// ---- bad input

TEST_F(Zadur, WithoutArgumentsTheUsage)
{
    // Status 2 stands for a faulty command line, here and in BadCommandLines; a catalogue that
    // cannot be opened or has bad content gives 1.
    const run_result r = run("zadur", {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match at the very start and nowhere else, so this tests that the
    // text begins with the usage line. The two checks below accept their phrases anywhere.
    EXPECT_EQ(r.err.rfind("usage: zadur catalogue [field ...] [notime] [bound value ...]\n", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("A stand-in for the catalogue selection program that tremo starts."), std::string::npos);
    EXPECT_NE(r.err.find("a bound left out sets no limit"), std::string::npos);
}

TEST_F(Zadur, BadCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"foo"}, "unknown word \"foo\""},
        {{"mag", "Adate", "870101"}, "unknown word \"Adate\""},
        {{"mag", "adate"}, "adate needs a value"},
        {{"zlon"}, "zlon needs a value"},
        {{"amag", "x"}, "amag \"x\" is not a number"},
        {{"zdep", "1.5x"}, "zdep \"1.5x\" is not a number"},
        {{"alat", ""}, "alat \"\" is not a number"},
        {{"zlon", "nan"}, "zlon \"nan\" is not a number"},
        {{"alon", "1e999"}, "alon \"1e999\" is not a number"},
        {{"adate", "87-01-01"}, "adate \"87-01-01\" is not a date text"},
        {{"adate", "871301"}, "adate \"871301\" is not a date text"},
        {{"zdate", "870229"}, "zdate \"870229\" is not a date text"},
        {{"zdate", "870100"}, "zdate \"870100\" is not a date text"},
        {{"adate", "85j366"}, "adate \"85j366\" is not a date text"},
        {{"adate", "84j000"}, "adate \"84j000\" is not a date text"},
        {{"adate", "870101240000"}, "adate \"870101240000\" is not a date text"},
        {{"adate", "8701011260"}, "adate \"8701011260\" is not a date text"},
        {{"adate", "870101."}, "adate \"870101.\" is not a date text"},
        {{"adate", "870101.5x"}, "adate \"870101.5x\" is not a date text"},
        {{"adate", "87010"}, "adate \"87010\" is not a date text"},
        {{"adate", "1987010100000"}, "adate \"1987010100000\" is not a date text"},
        {{"adate", "8701010000000"}, "adate \"8701010000000\" is not a date text"},
        {{"adate", ""}, "adate \"\" is not a date text"},
        {{"amag", "1", "amag", "2"}, "amag given twice"},
        {{"adate", "870101", "mag"}, "\"mag\" must come before the bounds"},
        {{"zmag", "3", "notime"}, "\"notime\" must come before the bounds"},
        {{"notime"}, "notime leaves nothing to write: name a field"},
        {{"mag", "type"}, "type needs a value"},
        {{"type", ""}, "type \"\" is not an event type"},
        {{"type", " \t"}, "type \" \t\" is not an event type"},
        {{"type", "earthquake", "lat"}, "\"lat\" must come before the bounds"},
    };
    const std::string cat = catalogue(steps);
    for (const Case& c : cases) {
        std::vector<std::string> args{cat};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result r = run("zadur", args);
        EXPECT_EQ(r.status, 2) << joined(c.args);
        EXPECT_EQ(r.err, "zadur: " + std::string(c.message) + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Zadur, CatalogueThatCannotBeRead)
{
    // This path is never written. The second case below names a directory instead, which can be
    // opened for reading on Linux but fails when it is read, so the two cases reach different
    // messages. The endings are the system's own error texts in English.
    const std::string missing = dir / "missing";
    struct Case {
        std::string path;
        std::string err;
    } cases[] = {
        {missing, "zadur: cannot open catalogue " + missing + ": No such file or directory\n"},
        {dir.path, "zadur: cannot read catalogue " + dir.path + ": Is a directory\n"},
    };
    for (const Case& c : cases) {
        const run_result r = run("zadur", {c.path, "mag"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// A bad row is reported with its line number and skipped; the good rows are
// still written and the status is 1. A catalogue whose form cannot be told,
// or whose header lacks a column, gives no rows at all.
TEST_F(Zadur, BadCatalogues)
{
    const std::string comcat_head = "time,latitude,longitude,depth,mag,place\n";
    const std::string comcat_ok = "2024-03-01T00:00:00Z,37,-118,5,1,x\n";
    const std::string fdsn_head = "#EventID|Time|Latitude|Longitude|Depth/km|Magnitude\n";
    const std::vector<refusal> cases = {
        {"empty", "", {": empty catalogue"}, ""},
        {"blank lines only", "\n  \n\t\n", {": empty catalogue"}, ""},
        {"unknown form",
         "hello world\n870101 37 118 5 1\n",
         {":1: unrecognised first line \"hello world\": neither an event of the toolkit's form, "
          "a ComCat CSV header, an FDSN event text header nor the \"{\" of GeoJSON"},
         ""},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x00\x00",
                     8),
         {":1: unrecognised first line \"\\x7fELF\\x02\\x01\\x00\\x00\": neither an event of the "
          "toolkit's form, a ComCat CSV header, an FDSN event text header nor the \"{\" of GeoJSON"},
         ""},
        {"own form rows",
         "870101 37 118 5 1\n"
         "870102 37 118 5\n"
         "870103 37 x 5 1\n"
         "87x104 37 118 5 1\n"
         "870105 north 118 5 1\n"
         "870106 37 118 5 1.5.1\n"
         "870107 37 118 5 2\n",
         {":2: too few fields: 4 of 5 (date latitude longitude depth magnitude)", ":3: longitude \"x\" is not a number",
          ":4: bad date \"87x104\"", ":5: latitude \"north\" is not a number",
          ":6: magnitude \"1.5.1\" is not a number"},
         "19870101000000 1\n19870107000000 2\n"},
        {"own form, station block not closed",
         "870101 37 118 5 1\nbbbb\nMLAC  37 37.83 118 50.20\n870102 37 118 5 2\n",
         {":2: station block not closed by an eeee line"},
         "19870101000000 1\n"},
        {"comcat header without mag",
         "time,latitude,longitude,depth,magnitude\n2024-03-01T00:00:00Z,37,-118,5,1\n",
         {":1: the ComCat header names no \"mag\" column"},
         ""},
        {"comcat rows",
         comcat_head + comcat_ok +
             "2024-03-01T00:00:01Z,37,-118,5,1\n"
             "2024-03-01T00:00:02Z,37,-118,5,1,4 km SE of Mammoth, CA\n"
             "2024-02-30T00:00:00Z,37,-118,5,1,x\n"
             "2024-03-01T00:00Z,37,-118,5,1,x\n"
             "2024-03-01T24:00:00Z,37,-118,5,1,x\n"
             "2024-03-01T00:00:03+1:00,37,-118,5,1,x\n"
             ",37,-118,5,1,x\n"
             "2024-03-01T00:00:04Z,abc,-118,5,1,x\n"
             "2024-03-01T00:00:05Z,37,-118,,1,x\n"
             "2024-03-01T00:00:06Z,37,-118,5,1,\"not closed\n"
             "2024-03-01T00:00:07Z,37,-118,5,1,\"quoted\"then text\n"
             "2024-03-01T00:00:08Z,37,-118,5,high,x\n"
             "2024-03-01T00:00:09Z,37,-118,5,2,x\n",
         {":3: too few fields: 5 where the header names 6", ":4: too many fields: 7 where the header names 6",
          ":5: bad time \"2024-02-30T00:00:00Z\"", ":6: bad time \"2024-03-01T00:00Z\"",
          ":7: bad time \"2024-03-01T24:00:00Z\"", ":8: bad time \"2024-03-01T00:00:03+1:00\"", ":9: bad time \"\"",
          ":10: latitude \"abc\" is not a number", ":11: depth \"\" is not a number", ":12: quoted field not closed",
          ":13: text after the closing quote of field 6", ":14: magnitude \"high\" is not a number"},
         "20240301000000 1\n20240301000009 2\n"},
        {"fdsn header without magnitude",
         "#EventID|Time|Latitude|Longitude|Depth/km|MagType\nx|2024-03-01T00:00:00|37|-118|5|md\n",
         {":1: the FDSN header names no \"Magnitude\" column"},
         ""},
        {"fdsn header without depth",
         "#EventID|Time|Latitude|Longitude|Magnitude\nx|2024-03-01T00:00:00|37|-118|1\n",
         {":1: the FDSN header names no \"Depth/km\" column"},
         ""},
        {"fdsn rows",
         fdsn_head + "x1|2024-03-01T00:00:00|37|-118|5|1\n"
                     "x2|2024-03-01T00:00:01|37|-118|5\n"
                     "x3|2024-03-01T00:00:02|37|-118|deep|1\n"
                     "x4|2024-03-01|37|-118|5|1\n"
                     "x5|2024-03-01T00:00:03|37|-118|5|1|extra\n"
                     "x6|2024-03-01T00:00:04|37|-118|5|2\n",
         {":3: too few fields: 5 where the header names 6", ":4: depth \"deep\" is not a number",
          ":5: bad time \"2024-03-01\"", ":6: too many fields: 7 where the header names 6"},
         "20240301000000 1\n20240301000004 2\n"},
    };
    expect_refused(cases);
}

// Malformed JSON is reported alone (not the features before it), at the
// line and byte column where the parser stopped (one past the end for a
// text cut short), with the JSON library's account of it; nothing is
// written and the status is 1.
TEST_F(Zadur, MalformedGeoJSON)
{
    const std::string deep = "{\"features\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        const char* name;
        std::string text;
        const char* at;
    } cases[] = {
        {"a brace for a value", "{\"features\": [}", ":1:15:"},
        {"cut short", "{\"features\": [", ":1:15:"},
        {"bad literal on line 3", "{\n \"features\": [\n  tru,\n", ":3:6:"},
        {"two values without a comma, CR LF lines", "{\r\n\"features\":\r\n[1 2]}", ":3:4:"},
        {"text after the object", "{\"features\": []} x", ":1:18:"},
        {"bytes that are not UTF-8", "{\"features\": [\"\xff\"]}", ":1:16:"},
        {"a long string with such a byte at its end", "{\"features\": [\"" + std::string(5000, 'a') + "\xff\"]}",
         ":1:5016:"},
        {"a number too large for a double", "{\"features\": [1e999]}", ":1:19:"},
        {"a comment", "{\"features\": [] // none\n}", ":1:17:"},
        {"nested deeply, then cut short", deep.substr(0, deep.size() - 2), ":1:200013:"},
    };
    for (const Case& c : cases) {
        const std::string cat = catalogue(c.text);
        const run_result r = run("zadur", {cat, "mag"});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        const std::string head = "zadur: " + cat + c.at + " malformed JSON: ";
        EXPECT_EQ(r.err.substr(0, head.size()), head) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
        EXPECT_LT(r.err.size(), head.size() + 300) << c.name << ": a short one";
        for (const unsigned char b : r.err)
            EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7f)) << c.name << ": byte " << int(b) << " in " << r.err;
    }
}

// A feature that is not an event is reported at the line and column of its
// "{" (a value that is no object near its end) and skipped; the good ones
// are still written. A feature whose magnitude is null is left out
// silently, as an empty magnitude in the text forms.
TEST_F(Zadur, BadGeoJSONFeatures)
{
    // Each feature on a line of its own, from column 1.
    auto collection = [](std::vector<std::string> features) {
        std::string t = "{\"type\": \"FeatureCollection\", \"features\": [\n";
        for (size_t k = 0; k < features.size(); k++)
            t += features[k] + (k + 1 < features.size() ? ",\n" : "\n");
        return t + "]}\n";
    };
    auto feature = [](std::string properties, std::string geometry = "{\"coordinates\": [-118, 37, 5]}") {
        return "{\"type\": \"Feature\", \"properties\": " + properties + ", \"geometry\": " + geometry + "}";
    };
    const std::string good = feature("{\"mag\": 1, \"time\": 1709251200000}");
    const std::string good2 = feature("{\"mag\": 2, \"time\": 1709251260000}");
    const std::string both = "20240301000000 1\n20240301000100 2\n";
    const std::vector<refusal> cases = {
        {"features that are not events",
         collection({good, "{\"type\": \"Feature\", \"geometry\": {\"coordinates\": [-118, 37, 5]}}", feature("null"),
                     feature("{\"time\": 1709251200000}"), feature("{\"mag\": \"2.5\", \"time\": 1709251200000}"),
                     feature("{\"mag\": [2.5], \"time\": 1709251200000}"), feature("{\"mag\": 2}"),
                     feature("{\"mag\": 2, \"time\": \"2024-03-01T00:00:00Z\"}"),
                     feature("{\"mag\": 2, \"time\": null}"), feature("{\"mag\": 2, \"time\": 0}", "null"),
                     feature("{\"mag\": 2, \"time\": 0}", "{\"type\": \"Point\"}"),
                     feature("{\"mag\": 2, \"time\": 0}", "{\"coordinates\": [-118, 37]}"),
                     feature("{\"mag\": 2, \"time\": 0}", "{\"coordinates\": [-118, 37, 5, 1]}"),
                     feature("{\"mag\": 2, \"time\": 0}", "{\"coordinates\": [-118, 37, \"5\"]}"),
                     feature("{\"mag\": 2, \"time\": 0}", "{\"coordinates\": [[-118, 37, 5]]}"), "\"x\"", "[]",
                     feature("{\"mag\": null}", "null"), good2}),
         {":3:1: features[1]: no \"properties\" object", ":4:1: features[2]: no \"properties\" object",
          ":5:1: features[3]: no \"mag\" property", ":6:1: features[4]: magnitude \"2.5\" is not a number",
          ":7:1: features[5]: magnitude [...] is not a number", ":8:1: features[6]: no \"time\" property",
          ":9:1: features[7]: time \"2024-03-01T00:00:00Z\" is not a number of milliseconds",
          ":10:1: features[8]: time null is not a number of milliseconds", ":11:1: features[9]: no \"geometry\" object",
          ":12:1: features[10]: the geometry has no \"coordinates\" array",
          ":13:1: features[11]: the coordinates are not three numbers: longitude, latitude, depth",
          ":14:1: features[12]: the coordinates are not three numbers: longitude, latitude, depth",
          ":15:1: features[13]: the coordinates are not three numbers: longitude, latitude, depth",
          ":16:1: features[14]: the coordinates are not three numbers: longitude, latitude, depth",
          ":17:3: features[15] is not an object", ":18:1: features[16] is not an object"},
         both},
        {"features not an array",
         "{\"features\": {\"0\": " + good + "}}",
         {": the GeoJSON \"features\" is not an array"},
         ""},
        {"no features", "{\"type\": \"FeatureCollection\"}", {": the GeoJSON object has no \"features\" array"}, ""},
        {"a lone object that is no Feature",
         "{\"type\": \"Point\", \"properties\": {\"mag\": 1, \"time\": 0}}",
         {": the GeoJSON object has no \"features\" array"},
         ""},
        {"a lone Feature without time",
         "\n  {\"type\": \"Feature\", \"properties\": {\"mag\": 1}}",
         {":2:3: the feature: no \"time\" property"},
         ""},
    };
    expect_refused(cases);
}

// Peak resident memory of zadur selecting magnitudes from a catalogue, in
// KiB; the selection, written to the file out, is counted in lines. The
// peak counts the test's own memory before the exec too, so a test frees
// what it holds first.
long peak_kib(const std::string& cat, size_t& lines_out, const std::string& out)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(126);
        const std::string prog = bin_path("zadur");
        execl(prog.c_str(), prog.c_str(), cat.c_str(), "mag", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    EXPECT_EQ(wait4(pid, &status, 0, &use), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(out);
    lines_out = 0;
    for (std::string l; std::getline(in, l);)
        lines_out++;
    return use.ru_maxrss;
}

// The catalogue is read into one buffer of its size, not grown into: a
// file just over 16 MiB (an event, then blank lines) takes little more than
// its size, where a buffer grown by doubling holds 32 MiB on the way.
TEST_F(Zadur, ACatalogueIsReadIntoOneBuffer)
{
    if (address_sanitizer)
        GTEST_SKIP() << "the sanitizer's own memory hides the reader's";
    const size_t size = (17u << 20);
    std::string t = "870101 37 118 5 1\n";
    t.resize(size, '\n');
    const std::string cat = catalogue(t, "large.cat");
    std::string().swap(t);
    size_t got = 0;
    const long small = peak_kib(catalogue("870101 37 118 5 1\n", "small.cat"), got, dir / "small.out");
    const long large = peak_kib(cat, got, dir / "large.out");
    EXPECT_EQ(got, 1u);
    EXPECT_LT(large - small, static_cast<long>(size / 1024 * 3 / 2)) << "small " << small << " KiB";
}

// GeoJSON is read value by value, not into a document tree: 20,000 features
// of the event service's size (some 13 MB) take less than twice their text
// beyond what an empty catalogue takes. A tree of them takes some eight
// times the text.
TEST_F(Zadur, LargeGeoJSONTakesLittleBeyondItsText)
{
    if (address_sanitizer)
        GTEST_SKIP() << "the sanitizer's own memory hides the reader's";
    constexpr int n = 20000;
    std::string t = "{\"type\":\"FeatureCollection\",\"metadata\":{\"count\":20000},\"features\":[";
    for (int k = 0; k < n; k++) {
        const std::string id = std::to_string(10000000 + k), ms = std::to_string(1709251200000 + 25000LL * k);
        t += std::string(k ? "," : "") + "{\"type\":\"Feature\",\"properties\":{\"mag\":1." + std::to_string(k % 10) +
             ",\"place\":\"4 km SE of Mammoth Lakes, CA\",\"time\":" + ms + ",\"updated\":" + ms +
             ",\"tz\":null,\"url\":\"https://example.invalid/event/xx" + id +
             "\",\"detail\":\"https://example.invalid/detail/xx" + id +
             ".geojson\",\"felt\":null,\"cdi\":null,\"mmi\":null,\"alert\":null,\"status\":\"reviewed\","
             "\"tsunami\":0,\"sig\":19,\"net\":\"xx\",\"code\":\"" +
             id + "\",\"ids\":\",xx" + id +
             ",\",\"sources\":\",xx,\",\"types\":\",nearby-cities,origin,phase-data,\",\"nst\":12,\"dmin\":0.01,"
             "\"rms\":0.03,\"gap\":71,\"magType\":\"md\",\"type\":\"earthquake\",\"title\":\"M 1.1 - 4 km SE of "
             "Mammoth Lakes, CA\"},\"geometry\":{\"type\":\"Point\",\"coordinates\":[-118.891,37.6452,6.21]},"
             "\"id\":\"xx" +
             id + "\"}";
    }
    t += "]}";
    const std::string cat = catalogue(t, "large.json");
    const long text_kib = static_cast<long>(t.size() / 1024);
    std::string().swap(t);
    size_t got = 0;
    const long empty = peak_kib(catalogue("{\"features\": []}", "empty.json"), got, dir / "empty.out");
    EXPECT_EQ(got, 0u);
    const long large = peak_kib(cat, got, dir / "large.out");
    EXPECT_EQ(got, static_cast<size_t>(n));
    EXPECT_LT(large - empty, 2 * text_kib) << "text " << text_kib << " KiB, empty " << empty << " KiB";
}

}  // namespace
