// Fix-it lines applied to small 16-bit, 32-bit and float bottles. Each case
// copies a bottle into an input and an output file, applies one line and
// compares the output with the expected file byte for byte. The header and
// the input file never change, the interpreter leaves no descriptor open,
// and it prints a note exactly when an interval holds no recorded sample or
// a result did not fit the sample type.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "fixit.h"
#include "fixitfile.h"

using namespace fixt;

namespace {

// 26 hourly 16-bit samples from 870101 00:00, sample i holding 10 i - 50.
const bottle hourly16{t_int, T870101, 3600, 32767, {-50, -40, -30, -20, -10, 0,   10,  20,  30,  40,  50,  60,  70,
                                                    80,  90,  100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200}};

// Minute samples for the arithmetic on each type, each with one missing.
const bottle small16{t_int, T870101, 60, 32767, {-50, -10, 0, 10, M, 32000, -32000, 7}};
const bottle small32{t_long, T870101, 60, 999999, {16777217, 16777219, -16777217, 20000001, 5, M, -7, 2147483000}};
const bottle hourlyf{t_float, T870101, 3600, 999999, {5, 10, 12.5, 15, 19.5, 20, 25, M, -3.25, 0}};

// A 16-bit bottle whose usym does not fit 16 bits: its missing sample is
// the low half, 0x869f.
const bottle wideusym16{t_int, T870101, 60, 99999, {1, -2, 3, 4}};

// 1 + 2^-12: its square minus one needs a fused multiply-add to keep 2^-24.
const bottle fmaf{t_float, T870101, 60, 999999, {1.000244140625}};
const bottle hugef{t_float, T870101, 60, 999999, {1e30, -1e30, 2, M}};

// Five samples 0.1 s apart from time 0: in single precision 5 x 0.1 rounds
// to 0.5, which would put the end of the bottle just before the last one.
const bottle tenthf{t_float, 0, 0.1f, 999999, {1, 2, 3, 4, 5}};

// Daily samples from 1 January 2051.
const bottle daily2051{t_int, T20510101, 86400, 32767, {1, 2, 3, 4, 5}};

// The samples of b with samples first..last set to v.
std::vector<double> set(const bottle& b, int first, int last, double v)
{
    auto s = b.samples;
    for (int i = first; i <= last; i++)
        s[static_cast<size_t>(i)] = v;
    return s;
}

// The samples of b with d added to samples first..last.
std::vector<double> plus(const bottle& b, int first, int last, double d)
{
    auto s = b.samples;
    for (int i = first; i <= last; i++)
        s[static_cast<size_t>(i)] += d;
    return s;
}

// The samples of b with the given samples replaced.
std::vector<double> with(const bottle& b, std::initializer_list<std::pair<int, double>> edits)
{
    auto s = b.samples;
    for (const auto& [i, v] : edits)
        s[static_cast<size_t>(i)] = v;
    return s;
}

struct note {
    enum { quiet, nothing_changed, set_missing } kind;
    int count = 0;  // for set_missing: results that did not fit
};
const note quiet{note::quiet};
const note nothing_changed{note::nothing_changed};
note set_missing(int n) { return {note::set_missing, n}; }

struct edit_case {
    const char* name;
    const bottle* b;
    const char* line;
    std::vector<double> want;
    note says = quiet;
    const char* skip = nullptr;  // why the interpreter is known to differ
};

// Test names show the line rather than the bytes of the case.
void PrintTo(const edit_case& c, std::ostream* os) { *os << '"' << c.line << '"'; }

std::vector<edit_case> edit_cases()
{
    const bottle& h = hourly16;
    const bottle& s16 = small16;
    const bottle& s32 = small32;
    const bottle& f = hourlyf;
    return {
        // One day of hourly samples: 0 .. 23 go, 870102 00:00 stays.
        {"DeleteOneDay", &h, "d 870101 870102", set(h, 0, 23, M)},
        {"DeleteOneDayForm2", &h, "d 870101000000 870102000000", set(h, 0, 23, M)},
        {"DeleteOneDayWithCentury", &h, "d 19870101000000 19870102000000", set(h, 0, 23, M)},
        {"DeleteOneDayDayOfYear", &h, "d 87j001 87j002", set(h, 0, 23, M)},
        {"DeleteHoursForm2", &h, "d 870101020000 870101050000", set(h, 2, 4, M)},
        {"DeleteHoursWithCentury", &h, "d 19870101020000 19870101050000", set(h, 2, 4, M)},
        {"DeleteHoursIso", &h, "d 1987-01-01T02:00 1987-01-01T05:00:00Z", set(h, 2, 4, M)},
        {"DeleteOneDayNewline", &h, "d 870101 870102\n", set(h, 0, 23, M)},

        // A double quote at the operator position starts a comment.
        {"CommentAfterDelete", &h, "d 870101 870102 \"spike >= 3", set(h, 0, 23, M)},
        {"CommentAfterAdd", &h, "a 870101 870102 1 \"calibrated", plus(h, 0, 23, 1)},
        // Any other word there is no condition either.
        {"NoOperatorWord", &h, "d 0 0 => 5", set(h, 0, 25, M)},
        // A delete with an operator but no value has fewer words than a
        // condition needs: every sample goes, whatever it holds.
        {"DeleteOperatorWithoutValue", &h, "d 0 0 <", set(h, 0, 25, M)},
        {"DeleteBelowZero", &h, "d 0 0 < 0", set(h, 0, 4, M)},
        {"DeleteUpToZero", &h, "d 0 0 <= 0", set(h, 0, 5, M)},

        // Every prefix of a name, and the name itself.
        {"PrefixD", &h, "d 8701010200 8701010500", set(h, 2, 4, M)},
        {"PrefixDe", &h, "de 8701010200 8701010500", set(h, 2, 4, M)},
        {"PrefixDel", &h, "del 8701010200 8701010500", set(h, 2, 4, M)},
        {"PrefixDele", &h, "dele 8701010200 8701010500", set(h, 2, 4, M)},
        {"PrefixDelet", &h, "delet 8701010200 8701010500", set(h, 2, 4, M)},
        {"NameDelete", &h, "delete 8701010200 8701010500", set(h, 2, 4, M)},
        {"PrefixA", &h, "a 8701010200 8701010500 1", plus(h, 2, 4, 1)},
        {"PrefixAd", &h, "ad 8701010200 8701010500 1", plus(h, 2, 4, 1)},
        {"NameAdd", &h, "add 8701010200 8701010500 1", plus(h, 2, 4, 1)},
        {"PrefixM", &h, "m 8701010200 8701010500 3", with(h, {{2, -90}, {3, -60}, {4, -30}})},
        {"PrefixMu", &h, "mu 8701010200 8701010500 3", with(h, {{2, -90}, {3, -60}, {4, -30}})},
        {"PrefixMult", &h, "mult 8701010200 8701010500 3", with(h, {{2, -90}, {3, -60}, {4, -30}})},
        {"NameMultiply", &h, "multiply 8701010200 8701010500 3", with(h, {{2, -90}, {3, -60}, {4, -30}})},
        {"PrefixB", &h, "b 8701010200 8701010500 2 1", with(h, {{2, -59}, {3, -39}, {4, -19}})},
        {"PrefixBo", &h, "bo 8701010200 8701010500 2 1", with(h, {{2, -59}, {3, -39}, {4, -19}})},
        {"PrefixBoth", &h, "both 8701010200 8701010500 2 1", with(h, {{2, -59}, {3, -39}, {4, -19}})},
        {"NameBothma", &h, "bothma 8701010200 8701010500 2 1", with(h, {{2, -59}, {3, -39}, {4, -19}})},

        // Begin "0" is the first sample, end "0" the end of the bottle.
        {"WholeBottle", &h, "d 0 0", set(h, 0, 25, M)},
        {"BeginZero", &h, "d 0 8701010300", set(h, 0, 2, M)},
        {"EndZero", &h, "d 8701012300 0", set(h, 23, 25, M)},
        // The first sample is the one at or before the begin time, and the
        // count is the whole intervals between the two times: 01:30 to
        // 04:30 treats 01:00, 02:00 and 03:00.
        {"BetweenSamples", &h, "d 8701010130 8701010430", set(h, 1, 3, M)},
        // No sample: end before begin, or no time between them.
        {"EndBeforeBegin", &h, "d 8701010500 8701010200", h.samples, nothing_changed},
        {"AddEndBeforeBegin", &h, "a 8701010500 8701010200 1", h.samples, nothing_changed},
        {"EmptyInterval", &h, "d 8701010200 8701010200", h.samples, nothing_changed},

        // Intervals reaching outside the recorded samples are cut to them:
        // nothing lands in the header or after the last sample.
        {"OneBeforeFirst", &h, "d 8612312300 8701010200", set(h, 0, 1, M)},
        // Half an hour before the first sample still counts from it, since
        // the sample number is truncated toward zero.
        {"HalfBeforeFirst", &h, "d 8612312330 8701010200", set(h, 0, 1, M)},
        {"DayBeforeFirst", &h, "d 861231 8701010300", set(h, 0, 2, M)},
        {"AddDayBeforeFirst", &h, "a 861231 8701010300 1", plus(h, 0, 2, 1)},
        {"AddOneBeforeFirst", &h, "a 8612312300 8701010200 1 > -45", with(h, {{1, -39}})},
        {"PastLast", &h, "d 870102 870103", set(h, 24, 25, M)},
        {"AddPastLast", &h, "a 870102 870103 1", plus(h, 24, 25, 1)},
        {"BothEnds", &h, "d 861231 870103", set(h, 0, 25, M)},
        {"BeginBeforeEndZero", &h, "m 861231 0 -1", {50,   40,   30,   20,   10,   0,    -10,  -20,  -30,
                                                     -40,  -50,  -60,  -70,  -80,  -90,  -100, -110, -120,
                                                     -130, -140, -150, -160, -170, -180, -190, -200}},
        {"WhollyBefore", &h, "d 861230 861231", h.samples, nothing_changed},
        {"WhollyAfter", &h, "d 870103 870104", h.samples, nothing_changed},
        {"AddWhollyAfter", &h, "a 870103 870104 1", h.samples, nothing_changed},

        // The same add on each type; missing samples stay missing.
        {"Add5Int", &s16, "a 0 0 5", {-45, -5, 5, 15, M, 32005, -31995, 12}},
        {"Add5Long", &s32, "a 0 0 5", {16777222, 16777224, -16777212, 20000006, 10, M, -2, 2147483005}},
        {"Add5Float", &f, "a 0 0 5", {10, 15, 17.5, 20, 24.5, 25, 30, M, 1.75, 5}},

        // 16 bits: results truncate toward zero, and those beyond the type
        // become the missing sample with a note.
        {"AddFractionInt", &s16, "a 0 0 0.7", {-49, -9, 0, 10, M, 32000, -31999, 7}},
        {"NegateInt", &s16, "m 0 0 -1", {50, 10, 0, -10, M, -32000, 32000, -7}},
        {"DoubleInt", &s16, "m 0 0 2", {-100, -20, 0, 20, M, M, M, 14}, set_missing(2)},
        {"AddAboveRangeInt", &s16, "a 0 0 800 > 0", {-50, -10, 0, 810, M, M, -32000, 807}, set_missing(1)},
        {"AddBelowRangeInt", &s16, "a 0 0 -800 < 0", {-850, -810, 0, 10, M, 32000, M, 7}, set_missing(1)},
        {"BothmaInt", &s16, "b 0 0 1.5 0.25", {-74, -14, 0, 15, M, M, M, 10}, set_missing(2)},
        {"DeleteConditionInt", &s16, "d 0 0 >= 0", {-50, -10, M, M, M, M, -32000, M}},
        {"DeleteWideUsym", &wideusym16, "d 0 0", {-31073, -31073, -31073, -31073}},
        {"DeleteConditionWideUsym", &wideusym16, "d 0 0 > 2", {1, -2, -31073, -31073}},

        // 32 bits beyond 2^24 keep their low bits: the arithmetic is exact,
        // and a sample whose condition fails is not rewritten.
        {"AddFalseConditionLong", &s32, "a 0 0 1 < 0", {16777217, 16777219, -16777216, 20000001, 5, M, -6, 2147483000}},
        {"AddOneLong", &s32, "a 0 0 1", {16777218, 16777220, -16777216, 20000002, 6, M, -6, 2147483001}},
        {"AddHalfLong", &s32, "a 0 0 0.5", {16777217, 16777219, -16777216, 20000001, 5, M, -6, 2147483000}},
        {"TripleLong", &s32, "m 0 0 3 > 0", {50331651, 50331657, -16777217, 60000003, 15, M, -7, M}, set_missing(1)},
        {"BothmaLong",
         &s32,
         "b 0 0 2 1 >< 0 30000000",
         {33554435, 33554439, -16777217, 40000003, 11, M, -7, 2147483000}},
        {"AddBelowRangeLong",
         &s32,
         "a 0 0 -2147483648 < 0",
         {16777217, 16777219, M, 20000001, 5, M, M, 2147483000},
         set_missing(2)},
        {"DeleteConditionLong", &s32, "d 0 0 > 17000000", {16777217, 16777219, -16777217, M, 5, M, -7, M}},
        {"DeleteLong", &s32, "d 0 0", {M, M, M, M, M, M, M, M}},
        {"OneBeforeFirstLong", &s32, "d 8612312359 8701010002", {M, M, -16777217, 20000001, 5, M, -7, 2147483000}},

        // The seven operators, on float samples 5 10 12.5 15 19.5 20 25 M
        // -3.25 0; a missing sample never meets a condition.
        {"OpEqual", &f, "a 0 0 100 == 15", with(f, {{3, 115}})},
        {"OpGreater", &f, "a 0 0 100 > 15", with(f, {{4, 119.5}, {5, 120}, {6, 125}})},
        {"OpLess", &f, "a 0 0 100 < 15", with(f, {{0, 105}, {1, 110}, {2, 112.5}, {8, 96.75}, {9, 100}})},
        {"OpGreaterEqual", &f, "a 0 0 100 >= 15", with(f, {{3, 115}, {4, 119.5}, {5, 120}, {6, 125}})},
        {"OpLessEqual", &f, "a 0 0 100 <= 15",
         with(f, {{0, 105}, {1, 110}, {2, 112.5}, {3, 115}, {8, 96.75}, {9, 100}})},
        {"OpNotEqual", &f, "a 0 0 100 != 15",
         with(f, {{0, 105}, {1, 110}, {2, 112.5}, {4, 119.5}, {5, 120}, {6, 125}, {8, 96.75}, {9, 100}})},
        {"OpBetween", &f, "a 0 0 100 >< 10 20", with(f, {{2, 112.5}, {3, 115}, {4, 119.5}})},
        // Doubling from 870101 to the end only strictly between 10 and 20.
        {"DoubleBetween", &f, "m 870101 0 2 >< 10 20", with(f, {{2, 25}, {3, 30}, {4, 39}})},
        {"DoubleBetweenLater", &f, "m 8701010300 0 2 >< 10 20", with(f, {{3, 30}, {4, 39}})},
        {"BothmaCondition", &f, "b 0 0 2 1 >= 20", with(f, {{5, 41}, {6, 51}})},
        {"BothmaBetween", &f, "b 0 0 2 1 >< 10 20", with(f, {{2, 26}, {3, 31}, {4, 40}})},
        {"DeleteConditionFloat", &f, "d 0 0 > 15", with(f, {{4, M}, {5, M}, {6, M}})},
        // Number words: the leading number, or 0 without one.
        {"ValueWithTail", &f, "a 0 0 5abc", {10, 15, 17.5, 20, 24.5, 25, 30, M, 1.75, 5}},
        {"ConditionValueNotNumber", &f, "a 0 0 5 == abc", with(f, {{9, 5}})},
        {"BetweenWithoutUpper", &f, "a 0 0 5 >< 10", f.samples},
        // 0 times -0.5 is -0 in single precision.
        {"HalveNegative", &f, "m 0 0 -0.5 <= 10", with(f, {{0, -2.5}, {1, -5}, {8, 1.625}, {9, -0.0}})},
        // One fused multiply-add: (1 + 2^-12)^2 - 1 = 2^-11 + 2^-24.
        {"BothmaFused", &fmaf, "b 0 0 1.000244140625 -1", {0.000488340854644775390625}},
        {"BeyondFloat", &hugef, "m 0 0 1e10", {M, M, 2e10, M}, set_missing(2)},

        // End "0" in double precision reaches the fifth sample.
        {"EndZeroDouble", &tenthf, "d 0 0", {M, M, M, M, M}},
        {"EndZeroDoubleAdd", &tenthf, "a 0 0 1", {2, 3, 4, 5, 6}},

        // Years outside 1950..2049 need the century.
        {"CenturyForm", &daily2051, "d 20510102000000 20510104000000", {1, M, M, 4, 5}},
        {"TwoDigitYearIs1951", &daily2051, "d 510102 510104", daily2051.samples, nothing_changed},
    };
}

struct Edit : ::testing::TestWithParam<edit_case> {};

TEST_P(Edit, Bytes)
{
    const edit_case& c = GetParam();
    if (c.skip)
        GTEST_SKIP() << c.skip;
    const bottle& b = *c.b;
    ASSERT_EQ(b.samples.size(), c.want.size());
    tmpdir dir;
    const std::string in = dir / "in.bot", out = dir / "out.bot";
    const auto original = file_bytes(b);
    write_file(in, original);
    write_file(out, original);

    output_capture out_cap(1, dir / "stdout"), err_cap(2, dir / "stderr");
    const int fds = open_descriptors();
    xhfixit(in.c_str(), out.c_str(), c.line);
    const int fds_after = open_descriptors();
    // The notes are the editor's messages, on standard error.
    const std::string said = err_cap.finish();
    EXPECT_EQ("", out_cap.finish());

    const int32_t w = width(b.type);
    const auto got = read_file(out);
    EXPECT_EQ(hex(file_bytes(b, c.want), w), hex(got, w)) << c.line;
    ASSERT_GE(got.size(), 40u);
    EXPECT_EQ(hex(head_bytes(b), w), hex({got.begin(), got.begin() + 40}, w)) << "header changed";
    EXPECT_EQ(hex(original, w), hex(read_file(in), w)) << "input changed";
    EXPECT_EQ(fds, fds_after) << "a descriptor was left open";

    switch (c.says.kind) {
    case note::quiet: EXPECT_EQ("", said); break;
    case note::nothing_changed: EXPECT_NE("", said) << "no note that nothing changed"; break;
    case note::set_missing:
        EXPECT_TRUE(std::regex_search(said, std::regex("(^|[^0-9])" + std::to_string(c.says.count) + "([^0-9]|$)")))
            << "the note should count " << c.says.count << " results: " << said;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Edit, ::testing::ValuesIn(edit_cases()),
                         [](const ::testing::TestParamInfo<edit_case>& i) { return std::string(i.param.name); });

// A line's condition does not carry over to the next line.
TEST(EditSequence, ConditionClearedBetweenLines)
{
    tmpdir dir;
    const std::string in = dir / "in.bot", out = dir / "out.bot";
    write_file(in, file_bytes(small16));
    write_file(out, file_bytes(small16));
    xhfixit(in.c_str(), out.c_str(), "a 0 0 1 > 5");
    xhfixit(in.c_str(), out.c_str(), "a 0 0 2");
    EXPECT_EQ(hex(file_bytes(small16, {-48, -8, 2, 13, M, 32003, -31998, 10}), 2), hex(read_file(out), 2));
}

// Two lines in turn see each other's changes.
TEST(EditSequence, SecondLineSeesFirst)
{
    tmpdir dir;
    const std::string in = dir / "in.bot", out = dir / "out.bot";
    write_file(in, file_bytes(hourlyf));
    write_file(out, file_bytes(hourlyf));
    xhfixit(in.c_str(), out.c_str(), "m 0 0 2 >= 20");
    xhfixit(in.c_str(), out.c_str(), "d 0 0 >= 40");
    EXPECT_EQ(hex(file_bytes(hourlyf, {5, 10, 12.5, 15, 19.5, M, M, M, -3.25, 0}), 4), hex(read_file(out), 4));
}

// The input is only read: its bytes and its time stay, even when the count
// in its header is stale.
TEST(EditSequence, InputIsOnlyRead)
{
    tmpdir dir;
    const std::string in = dir / "in.bot", out = dir / "out.bot";
    auto original = file_bytes(small16);
    original[23] = 77;  // the stored count; the file holds 8 samples
    write_file(in, original);
    write_file(out, file_bytes(small16));
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, in.c_str(), old, 0));
    xhfixit(in.c_str(), out.c_str(), "a 0 0 1 > 5");
    EXPECT_EQ(hex(file_bytes(small16, {-50, -10, 0, 11, M, 32001, -32000, 8}), 2), hex(read_file(out), 2));
    EXPECT_EQ(hex(original, 2), hex(read_file(in), 2));
    struct stat st {};
    ASSERT_EQ(0, stat(in.c_str(), &st));
    EXPECT_EQ(1000000000, st.st_mtim.tv_sec);
    EXPECT_EQ(0, st.st_mtim.tv_nsec);
}

}  // namespace
