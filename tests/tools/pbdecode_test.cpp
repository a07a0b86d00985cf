// pbdecode: four characters of six bits each form a signed 24-bit number.
#include "fixture.h"

namespace {

std::string chars(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes)
        s += static_cast<char>(c);
    return s;
}

TEST(Pbdecode, PrintsTextAndValue)
{
    struct Case {
        std::string text;
        long value;
    } cases[] = {
        {chars({64, 64, 64, 65}), 1},
        {chars({63, 63, 63, 63}), -1},
        {chars({95, 63, 63, 63}), 8388607},        // largest
        {chars({96, 64, 64, 64}), -8388608},       // smallest
        {chars({65, 65, 65, 65}), 266305},         // one in every digit
        {chars({64, 64, 64, 65, 63, 95, 96}), 1},  // past the fourth: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const run_result r = run("pbdecode", {c.text});
        EXPECT_EQ(r.out, c.text + "\n" + std::to_string(c.value) + "\n");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Pbdecode, UsageWithoutFourCharacters)
{
    const std::vector<std::string> cases[] = {{}, {"@@@"}, {""}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
        const run_result r = run("pbdecode", args);
        EXPECT_EQ(r.err, "usage: pbdecode text   (text of four characters or more)\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
