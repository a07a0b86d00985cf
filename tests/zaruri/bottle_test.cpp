#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bottlefile.h"
#include "date.h"
#include "tmpdir.h"
#include "variant.h"
#include "zaruri.h"

namespace {

struct Bottle : ::testing::Test {
    tmpdir dir;
    std::string path = dir / "b.bot";

    void SetUp() override
    {
        dtoa_fmt = 3;
        zone = 0;
    }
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
    struct stat st {};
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
        {"magic", header(0, 1, 0, BLONG, 0, 0x1234).b, "bopen:  " + path + " is not a legal zaruri\n4660 = bmagic\n"},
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
        testing::internal::CaptureStderr();
        EXPECT_EQ(nullptr, bopen(path.c_str())) << c.what;
        EXPECT_EQ(c.want, testing::internal::GetCapturedStderr()) << c.what;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, bopen((dir / "missing").c_str()));
    EXPECT_EQ("bopen:  can't open file " + (dir / "missing") + "\n", testing::internal::GetCapturedStderr());

    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, bopen(dir.path.c_str()));
    EXPECT_EQ("bopen:  " + dir.path + " is not a regular file\n", testing::internal::GetCapturedStderr());

    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, bcreat((dir / "nodir/x").c_str(), 0, 1, BINT));
    EXPECT_EQ(nullptr, bcreat(path.c_str(), 0, 1, 9));
    EXPECT_EQ("bcreat: can't create file " + (dir / "nodir/x") + "\nbcreat: sample type 9 is not one of 0.." +
                  std::to_string(bntypes - 1) + "\n",
              testing::internal::GetCapturedStderr());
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

// Begin, interval and end must be usable times: not NaN or infinite, a
// positive interval, and every sample within 1e16 s of 1970.
TEST_F(Bottle, OpenRefusesUnusableTimes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string begin = " has a begin time of ";
    const std::string within = " s, not a time within 1e+16 s of 1970\n";
    const std::string interval = " has a sample interval of ";
    const std::string positive = " s, not a positive number of seconds\n";
    struct Case {
        const char* what;
        double beg;
        float ivl;
        int32_t nsam;      // long samples in the file
        std::string want;  // after "bopen:  " and the name; empty: opens
    } cases[] = {
        {"NaN begin", nan, 60, 2, begin + "nan" + within},
        {"infinite begin", inf, 60, 2, begin + "inf" + within},
        {"minus infinite begin", -inf, 60, 2, begin + "-inf" + within},
        {"begin too late", 1e17, 60, 2, begin + "1e+17" + within},
        {"begin too early", -2e16, 60, 0, begin + "-2e+16" + within},
        {"NaN interval", 0, std::numeric_limits<float>::quiet_NaN(), 2, interval + "nan" + positive},
        {"infinite interval", 0, std::numeric_limits<float>::infinity(), 1, interval + "inf" + positive},
        {"zero interval", 0, 0, 2, interval + "0" + positive},
        {"negative interval", 0, -60, 2, interval + "-60" + positive},
        // 9 * 1.7e38 overflows single precision.
        {"span overflows", 1e9, 1.7e38f, 10, " has 10 samples of 1.7e+38 s, which end beyond 1e+16 s from 1970\n"},
        // 2 * 6e15 = 1.2e16 past 1970.
        {"end too late", 0, 6e15f, 3, " has 3 samples of 6e+15 s, which end beyond 1e+16 s from 1970\n"},
        {"one sample of a huge interval", 0, 1e30f, 1, ""},
        {"tiny interval", 536457600, 1e-30f, 2, ""},
        {"early but inside", -9e15, 4e15f, 5, ""},
        {"end just inside", 0, 4e15f, 3, ""},
    };
    for (const auto& c : cases) {
        auto b = header(c.beg, c.ivl, c.nsam, BLONG, 999999).b;
        b.resize(b.size() + 4 * static_cast<size_t>(c.nsam), 0);
        write_file(path, b);
        for (auto* open : {bopen, bopen_read}) {
            testing::internal::CaptureStderr();
            bhandle* h = open(path.c_str());
            const std::string out = testing::internal::GetCapturedStderr();
            if (c.want.empty()) {
                EXPECT_NE(nullptr, h) << c.what << ": " << out;
                EXPECT_EQ("", out) << c.what;
                if (h)
                    bclose(h);
            } else {
                EXPECT_EQ(nullptr, h) << c.what;
                EXPECT_EQ("bopen:  " + path + c.want, out) << c.what;
            }
        }
        EXPECT_EQ(b, read_file(path)) << c.what;
    }
}

TEST_F(Bottle, CreateRefusesUnusableTimes)
{
    struct Case {
        double beg, ivl;
        std::string want;
    } cases[] = {
        {0, 0, "bcreat: sample interval 0 s is not a positive number of seconds\n"},
        {0, -1, "bcreat: sample interval -1 s is not a positive number of seconds\n"},
        {0, 1e39, "bcreat: sample interval 1e+39 s is not a positive number of seconds\n"},
        {std::nan(""), 60, "bcreat: begin time nan s is not a time within 1e+16 s of 1970\n"},
        {3e16, 60, "bcreat: begin time 3e+16 s is not a time within 1e+16 s of 1970\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(nullptr, bcreat(path.c_str(), c.beg, c.ivl, BINT));
        EXPECT_EQ(c.want, testing::internal::GetCapturedStderr());
        struct stat st {};
        EXPECT_NE(0, stat(path.c_str(), &st)) << "created for " << c.want;
    }
}

// Runs one open in a child with an alarm set, so that an open that hangs
// fails the test instead of stopping it. Returns the child's standard
// error, or a note of how it ended otherwise.
std::string open_in_child(bhandle* (*open)(const char*), const std::string& name, const std::string& outfile)
{
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(5);
        const int fd = ::open(outfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        bhandle* h = open(name.c_str());
        _exit(h ? 3 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "opened";
    const auto b = read_file(outfile);
    return {b.begin(), b.end()};
}

TEST_F(Bottle, OpenRefusesWhatIsNotARegularFile)
{
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string link = dir / "link";
    ASSERT_EQ(0, symlink(fifo.c_str(), link.c_str()));
    for (const std::string& name : {fifo, link, std::string("/dev/null"), std::string("/dev/zero"), dir.path}) {
        for (auto* open : {bopen, bopen_read})
            EXPECT_EQ("bopen:  " + name + " is not a regular file\n", open_in_child(open, name, dir / "out"));
    }
    // A link to a bottle is opened.
    write_file(path, header(0, 1, 0, BLONG, 999999).b);
    ASSERT_EQ(0, symlink(path.c_str(), (dir / "tobottle").c_str()));
    EXPECT_EQ("opened", open_in_child(bopen, dir / "tobottle", dir / "out"));
}

// Sets the modification time of a file far back, so that any write shows.
void age(const std::string& name)
{
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, name.c_str(), old, 0));
}

int64_t mtime(const std::string& name)
{
    struct stat st {};
    stat(name.c_str(), &st);
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Reading leaves the file as it was, also when its stored count is stale:
// read-only it is never written, and read-write only a changed header is.
TEST_F(Bottle, ReadingLeavesTheFileAlone)
{
    struct Case {
        const char* what;
        bhandle* (*open)(const char*);
        int32_t stored;  // the count in the header; the file holds 3 samples
    } cases[] = {
        {"read-only", bopen_read, 3},
        {"read-only, stale count", bopen_read, 77},
        {"read-write", bopen, 3},
    };
    for (const auto& c : cases) {
        auto b = header(0, 60, c.stored, BLONG, 999999).i32(10).i32(20).i32(30).b;
        write_file(path, b);
        age(path);
        const int64_t before = mtime(path);
        bhandle* h = c.open(path.c_str());
        ASSERT_NE(nullptr, h) << c.what;
        EXPECT_EQ(3, bot_nsam(h)) << c.what;
        EXPECT_EQ(20.0f, bread1(h, 60, 0)) << c.what;
        int32_t got[4];
        bread(h, 0, 4, got);
        EXPECT_EQ(30, got[2]) << c.what;
        EXPECT_EQ(0, bclose(h)) << c.what;
        EXPECT_EQ(b, read_file(path)) << c.what;
        EXPECT_EQ(before, mtime(path)) << c.what;
    }
}

TEST_F(Bottle, ReadOnlyHandleNeverWrites)
{
    const auto b = header(0, 60, 1, BLONG, 999999).i32(10).b;
    write_file(path, b);
    bhandle* h = bopen_read(path.c_str());
    ASSERT_NE(nullptr, h);
    const int32_t run[2] = {5, 6};
    testing::internal::CaptureStderr();
    bwrite(h, 0, 2, run);
    const int status = bclose(h);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(-1, status);
    EXPECT_NE(std::string::npos, out.find("wripage write: Bad file descriptor\n")) << out;
    EXPECT_EQ(b, read_file(path));
}

// A reader that closes after a writer has appended must not put back the
// count it saw at open.
TEST_F(Bottle, ReaderNeverWritesAStaleCount)
{
    for (auto* open : {bopen_read, bopen}) {
        write_file(path, header(0, 60, 2, BLONG, 999999).i32(1).i32(2).b);
        bhandle* reader = open(path.c_str());
        ASSERT_NE(nullptr, reader);
        EXPECT_EQ(2, bot_nsam(reader));
        bhandle* writer = bopen(path.c_str());
        ASSERT_NE(nullptr, writer);
        const int32_t run[3] = {3, 4, 5};
        bwrite(writer, 120, 3, run);
        EXPECT_EQ(0, bclose(writer));
        EXPECT_EQ(0, bclose(reader));
        EXPECT_EQ(header(0, 60, 5, BLONG, 999999).i32(1).i32(2).i32(3).i32(4).i32(5).b, read_file(path));
    }
}

}  // namespace
