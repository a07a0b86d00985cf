// The station list of a catalogue file and the station file it gives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fatal.h"
#include "memout.h"
#include "tmpdir.h"
#include "tremostat.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream f(path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Events around the block, which starts and ends with the marker lines.
const std::string catalogue =
    "880201120000 37.6 118.9 5.0 2.5\n"
    "bbbb stations\n"
    "MCM   37 35.2 118 56.40\n"
    "KRD   37 41.0 119  1.50 extra\n"
    "eeee\n"
    "OUT   36 00.0 120 00.00\n";

TEST(Tremostat, NamesOrPositions)
{
    struct Case {
        int flag;
        std::string file;
    };
    // 37 + 35.2/60, 118 + 56.4/60; 37 + 41/60, 119 + 1.5/60.
    const Case cases[] = {
        {0, "37.586666 -118.940002 MCM   \n37.683334 -119.025002 KRD   \n"},
        {1, "37.586666 -118.940002\n37.683334 -119.025002\n"},
    };
    for (const Case& c : cases) {
        const tmpdir d;
        std::ofstream(d / "my cat") << catalogue;
        memout out;
        EXPECT_EQ(tremostat(d / "my cat", d / "rts.01234", c.flag, out.f), 2);
        EXPECT_EQ(out.text(), " 2 Stations Read from File " + d / "my cat" + "\n");
        EXPECT_EQ(slurp(d / "rts.01234"), c.file);
    }
}

TEST(Tremostat, NoBlockNoStations)
{
    const tmpdir d;
    std::ofstream(d / "cat") << "880201120000 37.6 118.9 5.0 2.5\neeee\nbbbb\n";
    memout out;
    EXPECT_EQ(tremostat(d / "cat", d / "rts.01234", 0, out.f), 0);
    EXPECT_EQ(out.text(), "");
    EXPECT_FALSE(std::ifstream(d / "rts.01234").good());
}

TEST(Tremostat, Errors)
{
    std::string hundred;
    for (int i = 0; i < 100; i++)
        hundred += "ST" + std::to_string(100 + i) + " 37 35.2 118 56.40\n";
    struct Case {
        std::string text;  // the catalogue; empty: there is none
        std::string station_file;
        std::string message;
    };
    const Case cases[] = {
        {"", "rts.00001", "Unable to Open File CAT for Reading\n"},
        {"bbbb\nMCM   37 35.2 118 56.40\nNOLON 37 35.2\neeee\n", "rts.00001",
         "Error Interpreting Line 2: NOLON 37 35.2\n"},
        {"bbbb\nHALF  37 35.2 118\n", "rts.00001", "Error Interpreting Line 1: HALF  37 35.2 118\n"},
        {"bbbb\n" + hundred + "ST200 37 35.2 118 56.40\n", "rts.00001",
         "Error Interpreting Line 101: ST200 37 35.2 118 56.40\n"},
        {"bbbb\nMCM   37 35.2 118 56.40\n", "no/rts.00001", "Unable to Open File DIR/no/rts.00001\n"},
    };
    for (const Case& c : cases) {
        const tmpdir d;
        if (!c.text.empty())
            std::ofstream(d / "cat") << c.text;
        std::string want = c.message;
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"CAT", d / "cat"}, {"DIR", d.path}})
            if (const size_t at = want.find(key); at != std::string::npos)
                want.replace(at, key.size(), value);
        memout out;
        try {
            tremostat(d / "cat", d / c.station_file, 0, out.f);
            ADD_FAILURE() << "no fatal: " << c.message;
        } catch (const fatal& e) {
            EXPECT_EQ(e.message, want);
            EXPECT_EQ(e.status, 1);
        }
    }
}

}  // namespace
