#include <gtest/gtest.h>

#include <sys/stat.h>

#include "bottlefile.h"
#include "date.h"
#include "tmpdir.h"
#include "variant.h"
#include "zaruri.h"

namespace {

struct Bottle : ::testing::Test {
    tmpdir dir;
    std::string path = dir / "b.bot";

    void SetUp() override { dtoa_fmt = 3; zone = 0; }
};

TEST_F(Bottle, CreateWritesTheHeader)
{
    const double beg = atod("870101");
    bhandle* h = bcreat(path.c_str(), beg, 86400, BFLOAT);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, bot_nsam(h));
    EXPECT_EQ(BFLOAT, bot_type(h));
    EXPECT_EQ(999999, bot_usym(h));
    EXPECT_EQ(beg, bot_beg(h));
    EXPECT_EQ(86400.0, bot_ivl(h));
    EXPECT_EQ(0, bclose(h));
    EXPECT_EQ(header(536457600, 86400, 0, 2, 999999).b, read_file(path));
    struct stat st{};
    stat(path.c_str(), &st);
    EXPECT_EQ(0664u & ~0022u, st.st_mode & 0777u & ~0022u);
}

TEST_F(Bottle, OpenRecountsSamplesFromTheFileLength)
{
    struct Case {
        size_t extra;  // bytes after the header
        int32_t want;
    } cases[] = {{8, 2}, {7, 1}, {0, 0}, {3, 0}};
    for (const auto& c : cases) {
        auto b = header(0, 1, 77, BLONG, 999999).b;
        b.resize(b.size() + c.extra, 0);
        write_file(path, b);
        bhandle* h = bopen(path.c_str());
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(c.want, bot_nsam(h)) << c.extra;
        EXPECT_EQ(0, bclose(h));
        EXPECT_EQ(static_cast<uint32_t>(c.want), get32(read_file(path), 20));
    }
}

TEST_F(Bottle, OpenRefusesWhatIsNotABottle)
{
    auto bad_type = header(0, 1, 0, zaruri_full ? 4 : 3, 0).b;
    auto short_file = header(0, 1, 0, BLONG, 0).b;
    short_file.resize(30);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string want;
    } cases[] = {
        {"magic", header(0, 1, 0, BLONG, 0, 0x1234).b,
         "bopen:  " + path + " is not a legal zaruri\n4660 = bmagic\n"},
        {"empty", {}, "bopen:  " + path + " is not a legal zaruri\n0 = bmagic\n"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "bopen:  " + path + " is not a legal zaruri\n26725 = bmagic\n"},
        {"short", short_file, "bopen:  " + path + " is shorter than a zaruri header\n"},
        {"hlen", header(0, 1, 0, BLONG, 0, 349, 44).b, "bopen:  " + path + " has a header length of 44, not 40\n"},
        {"type", bad_type,
         "bopen:  " + path + " has sample type " + std::to_string(zaruri_full ? 4 : 3) +
             ", which this program does not read\n"},
    };
    for (const auto& c : cases) {
        write_file(path, c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, bopen(path.c_str())) << c.what;
        EXPECT_EQ(c.want, testing::internal::GetCapturedStdout()) << c.what;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, bopen((dir / "missing").c_str()));
    EXPECT_EQ("bopen:  can't open file " + (dir / "missing") + "\n", testing::internal::GetCapturedStdout());

    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, bopen(dir.path.c_str()));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("bopen:  " + dir.path + " is not a legal zaruri\n0 = bmagic\n")) << out;

    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, bcreat((dir / "nodir/x").c_str(), 0, 1, BINT));
    EXPECT_EQ(nullptr, bcreat(path.c_str(), 0, 1, 9));
    EXPECT_EQ("bcreat: can't create file " + (dir / "nodir/x") + "\nbcreat: sample type 9 is not one of 0.." +
                  std::to_string(bntypes - 1) + "\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(Bottle, SampleNumbersAndEndTime)
{
    bhandle h{};
    h.beg = 1000;
    h.ivl = 60;
    h.nsam = 10;
    EXPECT_EQ(0, bsamnum(&h, 1000 - 30));
    EXPECT_EQ(0, bsamnum(&h, 1000 + 59));
    EXPECT_EQ(1, bsamnum(&h, 1000 + 60));
    EXPECT_EQ(-1, bsamnum(&h, 1000 - 60));
    EXPECT_EQ(INT32_MAX, bsamnum(&h, 1e300));
    EXPECT_EQ(1000 + 9 * 60, bot_end(&h));
    h.ivl = 0;
    EXPECT_EQ(5, bsamnum(&h, 1005.5));

    h.ivl = 0.1f;
    h.nsam = 1000000;
    EXPECT_EQ(1000 + 99999.8984375, bot_end(&h));
    h.nsam = 0;
    h.ivl = 60;
    EXPECT_EQ(1000 - 60, bot_end(&h));
}

TEST_F(Bottle, SummaryLine)
{
    write_file(path, header(atod("870101"), 60, 0, BLONG, 999999).b);
    auto b = read_file(path);
    b.resize(40 + 4 * 3);
    write_file(path, b);
    bhandle* h = bopen(path.c_str());
    ASSERT_NE(nullptr, h);
    testing::internal::CaptureStdout();
    bshow(h);
    EXPECT_EQ(zaruri_full ? " 87j001000000 -> 87j001000200  sec: 60  long: 3\n"
                          : " 87j001000000 -> 87j001000200  min: 1  long: 3\n",
              testing::internal::GetCapturedStdout());
    bclose(h);
}

TEST_F(Bottle, HeaderBytesRoundTrip)
{
    bheader h{};
    sethead(&h, -12345.5, 0.25, 42, BINT);
    EXPECT_EQ(32767, h.usym);
    unsigned char b[40];
    bhead_encode(&h, b);
    EXPECT_EQ(header(-12345.5, 0.25f, 42, 0, 32767).b, std::vector<unsigned char>(b, b + 40));
    bheader back{};
    bhead_decode(b, &back);
    EXPECT_EQ(0, memcmp(&h, &back, sizeof h));
}

}  // namespace
