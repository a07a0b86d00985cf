// The options of tremo and the answer log they name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "session.h"

namespace {

TEST(Options, ErrorsEndWithTheirMessage)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"lag", "x"}, "tremo option \"lag\" not known\n"},
        {{"LOG", "x"}, "tremo option \"LOG\" not known\n"},
        {{"logfile", "x"}, "tremo option \"logfile\" not known\n"},
        // The empty word is a prefix of every name.
        {{"", "x"}, "tremo option \"\" is ambiguous, cf:  log pout tekout session \n"},
        {{"log"}, "not enough args\n"},
        {{"pout", "p", "t"}, "not enough args\n"},
        {{"tekout", "t", "x", "y"}, "tremo option \"x\" not known\n"},
    };
    for (const Case& c : cases) {
        const session s;
        const run_result r = s.run({}, c.args);
        EXPECT_EQ(r.err, c.err) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_TRUE(s.left_in_tmp().empty());
        EXPECT_TRUE(s.left_in_work().empty());
    }
}

TEST(Options, PrefixesAndExactNames)
{
    // "l" is log, "te" tekout, "p" pout: the log line shows the name taken.
    const session s;
    const run_result r = s.run({}, {"p", "ignored", "te", "t.out", "l", "answers.log"});
    EXPECT_TRUE(
        in_order(r.out, {"A Log Of Responses Will Be Kept In: answers.log\n", "Select Number for Terminal Type\n"}));
    EXPECT_EQ(s.left_in_work(), std::vector<std::string>{"answers.log"});
}

TEST(Options, LogThatExistsOrCannotBeMade)
{
    const session s;
    s.file("old.log", "earlier answers\n");
    run_result r = s.run({"1"}, {"log", "old.log"});
    EXPECT_EQ(r.err, "File old.log Exists - Unable To Use It For Log\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_text(s.work + "/old.log"), "earlier answers\n");

    r = s.run({"1"}, {"log", "no/such/dir/a.log"});
    EXPECT_EQ(r.err, "Unable To Create Log File no/such/dir/a.log\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    r = s.run({"1"}, {"log", ""});
    EXPECT_EQ(r.err, "Unable To Create Log File \n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);

    // A dangling link counts as existing: the log never writes through it.
    symlink((s.root / "elsewhere").c_str(), (s.work + "/link.log").c_str());
    r = s.run({"1"}, {"log", "link.log"});
    EXPECT_EQ(r.err, "File link.log Exists - Unable To Use It For Log\n");
    EXPECT_EQ(r.out, "");
    struct stat st {};
    EXPECT_NE(lstat((s.root / "elsewhere").c_str(), &st), 0);
    EXPECT_TRUE(s.left_in_tmp().empty());
}

}  // namespace
