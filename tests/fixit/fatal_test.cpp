// Lines and files that end the process with status 1 and a message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "fixit.h"
#include "fixitfile.h"

using namespace fixt;

namespace {

const bottle ten{t_int, T870101, 60, 32767, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};

struct Fatal : ::testing::Test {
    tmpdir dir;
    std::string in = dir / "in.bot", out = dir / "out.bot";
    std::vector<unsigned char> original = file_bytes(ten);

    Fatal()
    {
        write_file(in, original);
        write_file(out, original);
    }
};

// An unknown or ambiguous command word stops before any sample changes.
TEST_F(Fatal, CommandWords)
{
    struct {
        const char* line;
        const char* message;
    } const cases[] = {
        {"x 0 0", "command x not found\n"},
        {"x", "command x not found\n"},
        {"dd 0 0", "command dd not found\n"},
        {"Delete 0 0", "command Delete not found\n"},
        {"multiplyx 0 0 2", "command multiplyx not found\n"},
        {"", "command  ambiguous: multiply or bothma ?\n"},
        {"   \n", "command  ambiguous: multiply or bothma ?\n"},
    };
    for (const auto& c : cases) {
        EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), out.c_str(), c.line), ::testing::Eq(std::string(c.message)))
            << '"' << c.line << '"';
        EXPECT_EQ(original, read_file(out)) << c.line;
    }
}

TEST_F(Fatal, OutputMissing)
{
    const std::string none = dir / "none.bot";
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), none.c_str(), "d 0 0"), ::testing::Eq("can't open " + none + "\n"));
    EXPECT_FALSE(std::filesystem::exists(none));
}

// A directory can be opened for reading but never for writing.
TEST_F(Fatal, OutputNotWritable)
{
    const std::string sub = dir / "sub.bot";
    ASSERT_EQ(0, mkdir(sub.c_str(), 0755));
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), sub.c_str(), "d 0 0"),
                      ::testing::Eq("can't open " + sub + " for writing\nfileout=" + sub +
                                    "\nstrlen=" + std::to_string(sub.size()) + "\n"));
}

TEST_F(Fatal, OutputReadOnly)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write a file of mode 0444";
    ASSERT_EQ(0, chmod(out.c_str(), 0444));
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), out.c_str(), "d 0 0"),
                      ::testing::Eq("can't open " + out + " for writing\nfileout=" + out +
                                    "\nstrlen=" + std::to_string(out.size()) + "\n"));
    EXPECT_EQ(original, read_file(out));
}

TEST_F(Fatal, WriteFails)
{
    if (access("/dev/full", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), "/dev/full", "d 0 0"),
                      ::testing::Eq(std::string("err writing to /dev/full\n")));
}

// An output shorter than the input runs out of samples: the message names
// the input.
TEST_F(Fatal, ReadFails)
{
    const bottle five{t_int, T870101, 60, 32767, {1, 2, 3, 4, 5}};
    write_file(out, file_bytes(five));
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), out.c_str(), "a 0 0 1"), ::testing::Eq("err reading " + in + "\n"));
}

// The samples treated before the one that could not be read stay changed.
TEST_F(Fatal, ReadFailsAfterTreatedSamples)
{
    const bottle five{t_int, T870101, 60, 32767, {1, 2, 3, 4, 5}};
    write_file(out, file_bytes(five));
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), out.c_str(), "a 0 0 1"), ::testing::Eq("err reading " + in + "\n"));
    EXPECT_EQ(hex(file_bytes(five, {2, 3, 4, 5, 6}), 2), hex(read_file(out), 2));
}

// A missing input bottle: the bottle library says so and the process ends.
TEST_F(Fatal, InputMissing)
{
    const std::string none = dir / "none.bot";
    EXPECT_FIXIT_EXIT(xhfixit(none.c_str(), out.c_str(), "d 0 0"), literally("bopen:  can't open file " + none + "\n"));
    EXPECT_EQ(original, read_file(out));
}

// An input that is not a bottle.
TEST_F(Fatal, InputNotBottle)
{
    auto junk = original;
    junk[0] = 0x12;
    junk[1] = 0x34;
    write_file(in, junk);
    EXPECT_FIXIT_EXIT(xhfixit(in.c_str(), out.c_str(), "d 0 0"),
                      literally("bopen:  " + in + " is not a legal zaruri\n"));
    EXPECT_EQ(original, read_file(out));
}

}  // namespace
