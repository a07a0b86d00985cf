#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "bigend.h"
#include "bottlefile.h"
#include "tmpdir.h"
#include "variant.h"
#include "zaruri.h"

namespace {

struct Transfer : ::testing::Test {
    tmpdir dir;
    std::string path = dir / "b.bot";

    // A bottle file made byte by byte: begin 0, interval 1.
    bhandle* make(int32_t type, int32_t usym, const std::vector<double>& samples)
    {
        auto o = header(0, 1, 0, type, usym);
        for (double v : samples) {
            switch (type) {
            case BINT: o.i16(static_cast<int16_t>(v)); break;
            case BLONG: o.i32(static_cast<int32_t>(v)); break;
            case BFLOAT: o.f32(static_cast<float>(v)); break;
            default: o.f64(v); break;
            }
        }
        write_file(path, o.b);
        return bopen(path.c_str());
    }
};

TEST_F(Transfer, ReadFillsMissingOnBothSides)
{
    bhandle* h = make(BLONG, 999999, {10, 20, 30});
    ASSERT_NE(nullptr, h);
    int32_t got[6];
    bread(h, -2, 6, got);
    EXPECT_EQ((std::vector<int32_t>{999999, 999999, 10, 20, 30, 999999}), std::vector<int32_t>(got, got + 6));
    bread(h, 5, 2, got);
    EXPECT_EQ((std::vector<int32_t>{999999, 999999}), std::vector<int32_t>(got, got + 2));
    bread(h, -9, 3, got);
    EXPECT_EQ((std::vector<int32_t>{999999, 999999, 999999}), std::vector<int32_t>(got, got + 3));

    EXPECT_EQ(20.0f, bread1(h, 1.9, 0));
    EXPECT_EQ(999999.0f, bread1(h, 1.9, 5));
    EXPECT_EQ(999999.0f, bread1(h, 0, -1));
    bclose(h);
}

// The block read gives what bread1 gives sample by sample, for runs that
// start before the bottle, end after it, cross pages or miss it entirely.
TEST_F(Transfer, BlockReadAgreesWithSingleReads)
{
    std::vector<double> samples(3000);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = (i % 7 == 0 ? -1.0 : 1.0) * (static_cast<double>(i) * 37.25 + (i % 3 == 0 ? 16777217 : 0));
    for (int32_t type = 0; type < bntypes; type++) {
        bhandle* h = make(type, busyms[type], samples);
        ASSERT_NE(nullptr, h);
        struct Case {
            double t;
            int32_t k, n;
        } cases[] = {{0, 0, 3000},   {-5.5, 0, 20}, {2990.2, 0, 20}, {0, -10, 1500},  {100, 1100, 2000},
                     {-9000, 0, 50}, {5000, 0, 50}, {0, 2999, 1},    {-1.5, -3, 3010}};
        for (const auto& c : cases) {
            std::vector<float> got(static_cast<size_t>(c.n)), want(static_cast<size_t>(c.n));
            bread1n(h, c.t, c.k, c.n, got.data());
            for (int32_t j = 0; j < c.n; j++)
                want[static_cast<size_t>(j)] = bread1(h, c.t, c.k + j);
            EXPECT_EQ(want, got) << "type " << type << " t " << c.t << " k " << c.k;
        }
        bclose(h);
    }
}

// The grouped byte swap reverses the bytes of every sample, for runs of
// every length around the group sizes, and touches nothing after the run.
TEST(ByteOrder, SwapReversesEverySample)
{
    for (const int32_t w : {2, 4, 8}) {
        for (int64_t n = 0; n < 70; n++) {
            std::vector<unsigned char> buf(static_cast<size_t>(n * w + 8));
            for (size_t i = 0; i < buf.size(); i++)
                buf[i] = static_cast<unsigned char>(i * 31 + 7);
            auto want = buf;
            for (int64_t k = 0; k < n; k++)
                std::reverse(want.begin() + k * w, want.begin() + (k + 1) * w);
            swap_samples(buf.data(), n, w);
            ASSERT_EQ(want, buf) << "width " << w << " count " << n;
        }
    }
}

TEST_F(Transfer, MissingValuePerType)
{
    struct Case {
        int32_t type, usym;
        double want;
    } cases[] = {
        {BINT, 32767, 32767},     {BINT, 99999, -31073},        {BLONG, 999999, 999999},
        {BFLOAT, 999999, 999999}, {BFLOAT, 16777217, 16777216},
    };
    for (const auto& c : cases) {
        bhandle* h = make(c.type, c.usym, {});
        ASSERT_NE(nullptr, h);
        unsigned char s[8];
        bread(h, 0, 1, s);
        double v = 0;
        if (c.type == BINT) {
            int16_t x;
            memcpy(&x, s, 2);
            v = x;
        } else if (c.type == BLONG) {
            int32_t x;
            memcpy(&x, s, 4);
            v = x;
        } else {
            float x;
            memcpy(&x, s, 4);
            v = x;
        }
        EXPECT_EQ(c.want, v) << c.type << " " << c.usym;
        bclose(h);
    }
}

TEST_F(Transfer, ReadReturnsSinglePrecision)
{
    bhandle* h = make(BLONG, 999999, {16777217, -5});
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(16777216.0f, bread1(h, 0, 0));
    EXPECT_EQ(-5.0f, bread1(h, 0, 1));
    bclose(h);
    h = make(BINT, 32767, {-1});
    EXPECT_EQ(-1.0f, bread1(h, 0, 0));
    bclose(h);
}

TEST_F(Transfer, WriteFillsTheGapAndGrows)
{
    bhandle* h = make(BLONG, 999999, {1, 2, 3});
    ASSERT_NE(nullptr, h);
    const int32_t run[2] = {8, 9};
    bwrite(h, 5, 2, run);
    EXPECT_EQ(7, bot_nsam(h));
    EXPECT_EQ(0, bclose(h));
    auto o = header(0, 1, 7, BLONG, 999999);
    for (int32_t v : {1, 2, 3, 999999, 999999, 8, 9})
        o.i32(v);
    EXPECT_EQ(o.b, read_file(path));
}

TEST_F(Transfer, WriteBeforeTheStartDropsThoseSamples)
{
    bhandle* h = make(BINT, 32767, {1, 2, 3, 4});
    ASSERT_NE(nullptr, h);
    const int16_t run[4] = {-1, -2, -3, -4};
    bwrite(h, -2, 4, run);
    EXPECT_EQ(4, bot_nsam(h));
    EXPECT_EQ(0, bclose(h));
    auto o = header(0, 1, 4, BINT, 32767);
    for (int16_t v : {-3, -4, 3, 4})
        o.i16(v);
    EXPECT_EQ(o.b, read_file(path));
    EXPECT_EQ(-1, run[0]);  // the caller's array is unchanged
}

TEST_F(Transfer, LongRunsCrossPages)
{
    bhandle* h = make(BFLOAT, 999999, {});
    ASSERT_NE(nullptr, h);
    std::vector<float> run(1000);
    for (size_t i = 0; i < run.size(); i++)
        run[i] = static_cast<float>(i) * 0.5f - 100;
    bwrite(h, 3, 1000, run.data());
    EXPECT_EQ(1003, bot_nsam(h));
    EXPECT_EQ(0, bclose(h));

    auto o = header(0, 1, 1003, BFLOAT, 999999);
    for (int i = 0; i < 3; i++)
        o.f32(999999);
    for (float v : run)
        o.f32(v);
    EXPECT_EQ(o.b, read_file(path));

    h = bopen(path.c_str());
    std::vector<float> back(1010);
    bread(h, 0, 1010, back.data());
    EXPECT_EQ(0, memcmp(run.data(), back.data() + 3, 4000));
    EXPECT_EQ(999999.0f, back[1003]);
    bclose(h);
}

TEST_F(Transfer, DoubleGapReadsLikeTheEnd)
{
    if constexpr (!zaruri_full)
        GTEST_SKIP() << "the reduced library has no double samples";
    bhandle* h = make(BDOUBLE, 9999999, {1.25});
    ASSERT_NE(nullptr, h);
    const double run[1] = {7.5};
    bwrite(h, 3, 1, run);
    double got[6];
    bread(h, 0, 6, got);
    EXPECT_EQ((std::vector<double>{1.25, 9999999, 9999999, 7.5, 9999999, 9999999}), std::vector<double>(got, got + 6));
    EXPECT_EQ(7.5f, bread1(h, 3, 0));
    bclose(h);
}

// A file size limit makes the write-back fail even for root, like a full disk.
TEST_F(Transfer, FailedWriteIsReportedAtClose)
{
    bhandle* h = make(BLONG, 999999, {1});
    ASSERT_NE(nullptr, h);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<int32_t> run(1000, 5);
    testing::internal::CaptureStderr();
    bwrite(h, 0, 1000, run.data());
    const int status = bclose(h);
    const std::string out = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(-1, status);
    EXPECT_NE(std::string::npos, out.find("wripage write: File too large\n")) << out;
}

// A bottle cut short between open and read: its recorded samples that are
// gone end the program with a message instead of reading as zeros, by
// every one of the reads.
TEST_F(Transfer, FileCutShortSinceOpenIsAnError)
{
    std::vector<double> samples(1000, 7);
    const char* msg = "^bread: the file ends before sample 899 of 1000: it was cut short\n$";
    // The message goes to standard output, which the check does not see.
    const auto cut = [&] {
        bhandle* h = make(BFLOAT, 999999, samples);
        if (!h || truncate(path.c_str(), BHLEN + 4 * 800) != 0 || dup2(2, 1) != 1)
            abort();
        return h;
    };
    EXPECT_EXIT(
        {
            float got[100];
            bread(cut(), 800, 100, got);
        },
        ::testing::ExitedWithCode(1), msg);
    EXPECT_EXIT(
        {
            float got[100];
            bread1n(cut(), 800, 0, 100, got);
        },
        ::testing::ExitedWithCode(1), msg);
    EXPECT_EXIT(bread1(cut(), 899, 0), ::testing::ExitedWithCode(1), msg);
}

// Positioned reads give the recorded samples in file order, past the page
// buffer: all of them, or the whole samples the file still holds when it
// was cut short since the open, or -1 when the read fails; threads may
// read one handle at once.
TEST_F(Transfer, PositionedReadsOfRecordedSamples)
{
    std::vector<double> samples(5000);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = static_cast<double>(i) - 2500;
    bhandle* h = make(BLONG, 999999, samples);
    ASSERT_NE(nullptr, h);
    const auto read_back = [&](int64_t s, int64_t n, int64_t want) {
        std::vector<unsigned char> b(static_cast<size_t>(n) * 4 + 8, 0xAA);
        EXPECT_EQ(bpread(h, s, n, b.data()), want);
        for (int64_t k = 0; k < std::max<int64_t>(want, 0); k++)
            if (static_cast<int32_t>(be_get32(&b[static_cast<size_t>(k) * 4])) != s + k - 2500)
                return false;
        // Nothing is written past the samples asked for.
        return b[static_cast<size_t>(n) * 4] == 0xAA;
    };
    EXPECT_TRUE(read_back(0, 5000, 5000));
    EXPECT_TRUE(read_back(4999, 1, 1));
    EXPECT_TRUE(read_back(123, 1000, 1000));
    // Threads reading runs of their own at once.
    std::vector<std::thread> readers;
    std::atomic<int> good{0};
    for (int t = 0; t < 8; t++)
        readers.emplace_back([&, t] {
            for (int r = 0; r < 50; r++)
                good += read_back((t * 613 + r * 97) % 4000, 1000, 1000);
        });
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(good.load(), 400);
    // Cut inside sample 3000: samples 2000 to 2999 are what is left of the
    // run of 2000.
    ASSERT_EQ(0, truncate(path.c_str(), BHLEN + 4 * 3000 + 2));
    EXPECT_TRUE(read_back(2000, 2000, 1000));
    EXPECT_TRUE(read_back(3000, 10, 0));
    // A descriptor that cannot be read.
    const int d = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dup2(d, h->pb->fd), 0);
    close(d);
    EXPECT_TRUE(read_back(0, 10, -1));
    bclose(h);
}

}  // namespace
