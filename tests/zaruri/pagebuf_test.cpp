#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <unistd.h>

#include "bottlefile.h"
#include "pagebuf.h"
#include "tmpdir.h"

namespace {

struct Pagebuf : ::testing::Test {
    tmpdir dir;
    std::string path = dir / "f";

    int open_rw() { return open(path.c_str(), O_RDWR | O_CREAT, 0644); }
};

TEST_F(Pagebuf, ReadAcrossAPageBoundaryLoadsBothPages)
{
    std::vector<unsigned char> content(1024);
    for (size_t i = 0; i < content.size(); i++)
        content[i] = static_cast<unsigned char>(i * 7);
    write_file(path, content);
    const int fd = open_rw();
    pagebuf* b = openb(fd);
    unsigned char got[10];
    Verbose = 1;
    testing::internal::CaptureStdout();
    getb(b, 508, 10, got);
    const std::string trace = testing::internal::GetCapturedStdout();
    Verbose = 0;
    EXPECT_EQ(0, memcmp(got, content.data() + 508, 10));
    const std::regex two_reads(R"(disk\[\d+ 0\]->core\[\d+ 512\]\ndisk\[\d+ 1\]->core\[\d+ 512\]\n)");
    EXPECT_TRUE(std::regex_match(trace, two_reads)) << trace;
    EXPECT_EQ(1, b->page);
    EXPECT_EQ(0, closeb(b));
    close(fd);
}

TEST_F(Pagebuf, WriteBeyondTheEndExtendsWithZeros)
{
    const int fd = open_rw();
    pagebuf* b = openb(fd);
    const unsigned char x = 0xAB;
    putb(b, 1000, 1, &x);
    EXPECT_EQ(0, closeb(b));
    close(fd);
    const auto got = read_file(path);
    ASSERT_EQ(1001u, got.size());
    EXPECT_EQ(std::vector<unsigned char>(1000, 0), std::vector<unsigned char>(got.begin(), got.end() - 1));
    EXPECT_EQ(0xAB, got.back());
}

TEST_F(Pagebuf, OnlyTheDirtyPrefixIsWrittenBack)
{
    write_file(path, std::vector<unsigned char>(512, 'a'));
    const int fd = open_rw();
    pagebuf* b = openb(fd);
    unsigned char c;
    getb(b, 100, 1, &c);
    // Another writer changes the file behind the cached page.
    const int other = open(path.c_str(), O_WRONLY);
    ASSERT_EQ(3, pwrite(other, "zzz", 3, 10));
    close(other);
    putb(b, 0, 4, "bbbb");
    EXPECT_EQ(4, b->dirty);
    closeb(b);
    close(fd);
    const auto got = read_file(path);
    EXPECT_EQ("bbbbaaaaaazzzaaa", std::string(got.begin(), got.begin() + 16));
}

TEST_F(Pagebuf, PageBeyondTheEndReadsAsZeros)
{
    write_file(path, std::vector<unsigned char>(100, 'a'));
    const int fd = open_rw();
    pagebuf* b = openb(fd);
    testing::internal::CaptureStdout();
    const unsigned char* page = ptrb(b, 5);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::vector<unsigned char>(512, 0), std::vector<unsigned char>(page, page + 512));
    unsigned char tail[20];
    getb(b, 90, 20, tail);
    EXPECT_EQ(std::string(10, 'a') + std::string(10, '\0'), std::string(tail, tail + 20));
    closeb(b);
    close(fd);
    EXPECT_EQ(100u, read_file(path).size());
}

TEST_F(Pagebuf, ClearForgetsAChange)
{
    write_file(path, std::vector<unsigned char>(10, 'a'));
    const int fd = open_rw();
    pagebuf* b = openb(fd);
    putb(b, 0, 3, "xyz");
    clrb(b);
    EXPECT_EQ(-1, b->page);
    closeb(b);
    close(fd);
    EXPECT_EQ(std::vector<unsigned char>(10, 'a'), read_file(path));
}

TEST_F(Pagebuf, WholePageMarkAndFailedWriteBack)
{
    write_file(path, std::vector<unsigned char>(600, 'a'));
    const int rw = open_rw();
    pagebuf* b = openb(rw);
    unsigned char* page = ptrb(b, 0);
    page[511] = 'q';
    wrib(b);
    EXPECT_EQ(512, b->dirty);
    EXPECT_EQ(0, closeb(b));
    close(rw);
    EXPECT_EQ('q', read_file(path)[511]);

    // A read-only descriptor: the write-back fails, says so, and closeb
    // reports it.
    const int ro = open(path.c_str(), O_RDONLY);
    b = openb(ro);
    putb(b, 0, 1, "x");
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, closeb(b));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        std::regex_match(out, std::regex(R"(wripage write: Bad file descriptor\ndisk\[\d+ 0\]<-core\[\d+ -1\]\n)")))
        << out;
    close(ro);
}

}  // namespace
