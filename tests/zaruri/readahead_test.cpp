// The page buffer against plain page reads: a one-page cache that reads
// every page with one read of 512 bytes, written here from the page
// buffer's rules. Both run the same random mix of reads, writes, seeks and
// outside growth on two copies of a file; every byte read, every trace line
// and the final files must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "bottlefile.h"
#include "pagebuf.h"
#include "tmpdir.h"

namespace {

// A trace line reduced to what both buffers share: direction, page, count.
struct transfer {
    char dir;
    int32_t page;
    int64_t n;
    bool operator==(const transfer&) const = default;
};

// The plain page cache: one read per page, seeking every time.
struct plain {
    int fd = -1;
    unsigned char bytes[PAGESIZE] = {};
    int32_t page = -1, dirty = 0;
    std::vector<transfer> trace;

    void wripage()
    {
        if (dirty == 0)
            return;
        const ssize_t n = pwrite(fd, bytes, static_cast<size_t>(dirty), int64_t{page} * PAGESIZE);
        trace.push_back({'w', page, n});
    }
    void reapage(int32_t p)
    {
        const ssize_t n = pread(fd, bytes, PAGESIZE, int64_t{p} * PAGESIZE);
        if (n >= 0)
            memset(bytes + n, 0, static_cast<size_t>(PAGESIZE - n));
        page = p;
        dirty = 0;
        trace.push_back({'r', p, n});
    }
    void hold(int32_t p)
    {
        if (page != p) {
            wripage();
            reapage(p);
        }
    }
    void get(int64_t pos, int64_t n, unsigned char* out)
    {
        for (; n > 0; pos++, n--) {
            hold(static_cast<int32_t>(pos / PAGESIZE));
            *out++ = bytes[pos % PAGESIZE];
        }
    }
    void put(int64_t pos, int64_t n, const unsigned char* in)
    {
        for (; n > 0; pos++, n--) {
            hold(static_cast<int32_t>(pos / PAGESIZE));
            bytes[pos % PAGESIZE] = *in++;
            dirty = std::max(dirty, static_cast<int32_t>(pos % PAGESIZE + 1));
        }
    }
};

std::vector<transfer> parse_trace(const std::string& out)
{
    std::vector<transfer> t;
    static const std::regex line(R"(disk\[\d+ (\d+)\](->|<-)core\[\d+ (-?\d+)\]\n)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        t.push_back({(*it)[2] == "->" ? 'r' : 'w', std::stoi((*it)[1]), std::stoll((*it)[3])});
    return t;
}

TEST(Readahead, AgreesWithPlainPageReads)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        tmpdir dir;
        const std::string mine_path = dir / "mine", ref_path = dir / "ref";
        std::mt19937 rng(seed);
        const auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
        // Some 300 KiB, so a sequential run crosses several blocks, and an
        // odd length, so the last page is cut short.
        std::vector<unsigned char> content(static_cast<size_t>(300 * 1024 + pick(0, 511)));
        for (auto& c : content)
            c = static_cast<unsigned char>(rng());
        write_file(mine_path, content);
        write_file(ref_path, content);
        const int mfd = open(mine_path.c_str(), O_RDWR), rfd = open(ref_path.c_str(), O_RDWR);
        ASSERT_GE(mfd, 0);
        ASSERT_GE(rfd, 0);
        pagebuf* b = openb(mfd);
        plain ref;
        ref.fd = rfd;
        int64_t cursor = 0;  // where the next sequential read starts
        Verbose = 1;
        testing::internal::CaptureStdout();
        for (int op = 0; op < 3000; op++) {
            const int64_t size = lseek(rfd, 0, SEEK_END);
            const int kind = static_cast<int>(pick(0, 99));
            if (kind < 45) {
                // A sequential read, now and then restarting anywhere,
                // past the end of the file included.
                if (pick(0, 19) == 0)
                    cursor = pick(0, size + 3 * PAGESIZE);
                const int64_t n = pick(1, 5000);
                std::vector<unsigned char> got(static_cast<size_t>(n)), want(static_cast<size_t>(n));
                getb(b, cursor, n, got.data());
                ref.get(cursor, n, want.data());
                ASSERT_EQ(want, got) << "seed " << seed << " op " << op << " at " << cursor;
                cursor += n;
            } else if (kind < 55) {
                const int64_t pos = pick(0, size + 2 * PAGESIZE), n = pick(1, 3 * PAGESIZE);
                std::vector<unsigned char> got(static_cast<size_t>(n)), want(static_cast<size_t>(n));
                getb(b, pos, n, got.data());
                ref.get(pos, n, want.data());
                ASSERT_EQ(want, got) << "seed " << seed << " op " << op << " at " << pos;
            } else if (kind < 75) {
                // Writes near the read cursor (often inside the block just
                // read) or anywhere, beyond the end included.
                const int64_t pos = pick(0, 1) ? std::max<int64_t>(0, cursor + pick(-8192, 8192))
                                               : pick(0, size + 4096);
                std::vector<unsigned char> data(static_cast<size_t>(pick(1, 2000)));
                for (auto& c : data)
                    c = static_cast<unsigned char>(rng());
                putb(b, pos, static_cast<int64_t>(data.size()), data.data());
                ref.put(pos, static_cast<int64_t>(data.size()), data.data());
            } else if (kind < 82) {
                // The file grows behind the buffers' backs.
                std::vector<unsigned char> data(static_cast<size_t>(pick(1, 1500)));
                for (auto& c : data)
                    c = static_cast<unsigned char>(rng());
                for (const std::string& p : {mine_path, ref_path}) {
                    const int o = open(p.c_str(), O_WRONLY | O_APPEND);
                    ASSERT_EQ(static_cast<ssize_t>(data.size()), write(o, data.data(), data.size()));
                    close(o);
                }
            } else if (kind < 90) {
                // The caller moves the descriptor's offset.
                lseek(getfdb(b), static_cast<off_t>(pick(0, size)), SEEK_SET);
            } else if (kind < 95) {
                clrb(b);
                ref.dirty = 0;
                ref.page = -1;
            } else {
                // A whole page changed in place.
                const auto p = static_cast<int32_t>(pick(0, size / PAGESIZE + 1));
                unsigned char* page = ptrb(b, p);
                ref.hold(p);
                const auto at = static_cast<size_t>(pick(0, PAGESIZE - 1));
                page[at] = ref.bytes[at] = static_cast<unsigned char>(rng());
                wrib(b);
                ref.dirty = PAGESIZE;
            }
        }
        EXPECT_EQ(0, closeb(b));
        ref.wripage();
        const std::string out = testing::internal::GetCapturedStdout();
        Verbose = 0;
        EXPECT_EQ(ref.trace, parse_trace(out)) << "seed " << seed;
        close(mfd);
        close(rfd);
        EXPECT_EQ(read_file(ref_path), read_file(mine_path)) << "seed " << seed;
    }
}

// A failed block read is reported for the page that asked, as a failed
// page read is: one message, one trace line with the count -1, and the
// page keeps its bytes.
TEST(Readahead, FailedReadIsReportedForThePageThatAsked)
{
    tmpdir dir;
    const std::string path = dir / "f";
    write_file(path, std::vector<unsigned char>(4 * PAGESIZE, 'a'));
    const int wo = open(path.c_str(), O_WRONLY);
    pagebuf* b = openb(wo);
    unsigned char* page = ptrb(b, 0);
    page[0] = 'z';
    // Page 1 follows page 0, so this read would read ahead.
    testing::internal::CaptureStderr();
    ptrb(b, 1);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        std::regex_match(out, std::regex(R"(reapage read: Bad file descriptor\ndisk\[\d+ 1\]->core\[\d+ -1\]\n)")))
        << out;
    EXPECT_EQ(1, b->page);
    EXPECT_EQ('z', b->bytes[0]);
    EXPECT_EQ(-1, closeb(b));
    close(wo);
}

}  // namespace
