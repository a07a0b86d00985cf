// The command and operator tables, the command lookup and the record that
// a line is parsed into.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixit.h"
#include "fixitfile.h"

using namespace fixt;

namespace {

TEST(Tables, Commands)
{
    struct row {
        const char* name;
        int32_t nfixed;
        const char* doc;
        int32_t code;
    } const want[] = {
        {"delete", 3, "delete data during a given interval", 0},
        {"add", 4, "add to data during a given interval", 1},
        {"multiply", 4, "multiply data during given interval", 2},
        {"bothma", 5, "multiply and adds to given interval", 3},
    };
    ASSERT_EQ(4, ncmmd);
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(want[i].name, cmmd[i].name) << i;
        EXPECT_EQ(want[i].nfixed, cmmd[i].nfixed) << i;
        EXPECT_STREQ(want[i].doc, cmmd[i].doc) << i;
        EXPECT_EQ(want[i].code, cmmd[i].code) << i;
        EXPECT_NE(nullptr, cmmd[i].handler) << i;
    }
}

TEST(Tables, Operators)
{
    const char* const want[] = {"==", ">", "<", ">=", "<=", "!=", "><"};
    ASSERT_EQ(7, nccode);
    for (int i = 0; i < 7; i++)
        EXPECT_STREQ(want[i], ccode[i]) << i;
}

TEST(Findcmd, PrefixesAndNames)
{
    struct {
        const char* word;
        int row;
    } const cases[] = {
        {"d", 0},        {"de", 0}, {"del", 0}, {"dele", 0}, {"delet", 0}, {"delete", 0}, {"a", 1},      {"ad", 1},
        {"add", 1},      {"m", 2},  {"mu", 2},  {"mul", 2},  {"mult", 2},  {"multi", 2},  {"multip", 2}, {"multipl", 2},
        {"multiply", 2}, {"b", 3},  {"bo", 3},  {"bot", 3},  {"both", 3},  {"bothm", 3},  {"bothma", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(&cmmd[c.row], findcmd(c.word)) << c.word;
}

TEST(Findcmd, Failures)
{
    struct {
        const char* word;
        const char* message;
    } const cases[] = {
        {"x", "command x not found\n"},
        {"D", "command D not found\n"},
        {"deletes", "command deletes not found\n"},
        {"addd", "command addd not found\n"},
        {"bothmaa", "command bothmaa not found\n"},
        {"md", "command md not found\n"},
        // The empty word is a prefix of every name and equals none: the
        // last two matches are named.
        {"", "command  ambiguous: multiply or bothma ?\n"},
    };
    for (const auto& c : cases)
        EXPECT_FIXIT_EXIT(findcmd(c.word), ::testing::Eq(std::string(c.message))) << '"' << c.word << '"';
}

// The record of a line, read back after the line was applied.
struct parse_case {
    const char* line;
    int32_t type;
    double begin, end;
    float value, value2;
    int32_t cond, op;
    float a, b;
};

TEST(Record, Fields)
{
    // 26 hourly samples from 870101; the end of the bottle is 870102 02:00.
    const bottle h{t_int, T870101, 3600, 32767, std::vector<double>(26, 1)};
    const double end = T870101 + 26 * 3600.0;
    const parse_case cases[] = {
        {"d 870101 870102", 0, T870101, T870101 + 86400, 0, 0, 0, 0, 0, 0},
        {"d 0 0", 0, T870101, end, 0, 0, 0, 0, 0, 0},
        {"d 19870101010000 870101020000", 0, T870101 + 3600, T870101 + 7200, 0, 0, 0, 0, 0, 0},
        {"d 0 0 \"== 1", 0, T870101, end, 0, 0, 0, 0, 0, 0},
        {"d 0 0 => 1", 0, T870101, end, 0, 0, 0, 0, 0, 0},
        {"a 0 0 2.5", 1, T870101, end, 2.5, 0, 0, 0, 0, 0},
        {"a 0 0 -4 != 7", 1, T870101, end, -4, 0, 1, 5, 7, 0},
        {"m 870101 0 2 >< 10 20", 2, T870101, end, 2, 0, 1, 6, 10, 20},
        {"b 870101 8701010130 2.5 -1 >< 10 20", 3, T870101, T870101 + 5400, 2.5, -1, 1, 6, 10, 20},
        {"b 0 0 3 x", 3, T870101, end, 3, 0, 0, 0, 0, 0},
        {"bothma 0 0 3 4 \"note", 3, T870101, end, 3, 4, 0, 0, 0, 0},
        {"d 0 0 <= 1.5", 0, T870101, end, 0, 0, 1, 4, 1.5, 0},
    };
    for (const auto& c : cases) {
        tmpdir dir;
        const std::string path = dir / "b.bot";
        write_file(path, file_bytes(h));
        xhfixit(path.c_str(), path.c_str(), c.line);
        const cmdrec& r = clist[0];
        EXPECT_EQ(c.type, r.type) << c.line;
        EXPECT_EQ(c.begin, r.begin) << c.line;
        EXPECT_EQ(c.end, r.end) << c.line;
        EXPECT_EQ(c.value, r.value) << c.line;
        if (c.type == 3) {
            EXPECT_EQ(c.value2, r.value2) << c.line;
        }
        EXPECT_EQ(c.cond, r.cond) << c.line;
        if (c.cond) {
            EXPECT_EQ(c.op, r.op) << c.line;
            EXPECT_EQ(c.a, r.a) << c.line;
            EXPECT_EQ(c.b, r.b) << c.line;
        }
    }
}

// Each operator word gives its index, with the two words after it as the
// condition values.
TEST(Record, OperatorIndices)
{
    const bottle h{t_int, T870101, 60, 32767, {1, 2, 3}};
    const char* const ops[] = {"==", ">", "<", ">=", "<=", "!=", "><"};
    for (int i = 0; i < 7; i++) {
        tmpdir dir;
        const std::string path = dir / "b.bot";
        write_file(path, file_bytes(h));
        const std::string line = std::string("a 0 0 1 ") + ops[i] + " 1.25 -2.5";
        xhfixit(path.c_str(), path.c_str(), line.c_str());
        EXPECT_EQ(1, clist[0].cond) << line;
        EXPECT_EQ(i, clist[0].op) << line;
        EXPECT_EQ(1.25f, clist[0].a) << line;
        EXPECT_EQ(-2.5f, clist[0].b) << line;
    }
}

// End "0" is the end of the bottle in double precision: 5 x 0.1f is not
// rounded to 0.5.
TEST(Record, EndOfBottleInDouble)
{
    const bottle b{t_float, 0, 0.1f, 999999, {1, 2, 3, 4, 5}};
    tmpdir dir;
    const std::string path = dir / "b.bot";
    write_file(path, file_bytes(b));
    xhfixit(path.c_str(), path.c_str(), "d 0 0");
    EXPECT_EQ(0.0, clist[0].begin);
    EXPECT_EQ(5 * static_cast<double>(0.1f), clist[0].end);
    EXPECT_NE(0.5, clist[0].end);
}

}  // namespace
