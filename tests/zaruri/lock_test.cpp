// The writers' lock of the bottle handles: held from the open of a writer
// to its close, never by a reader, shared by two handles of one process,
// and taken before an existing file is emptied.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "bottlefile.h"
#include "childwait.h"
#include "tmpdir.h"
#include "zaruri.h"

namespace {

using namespace std::chrono_literals;

struct Lock : ::testing::Test {
    tmpdir dir;
    std::string path = dir / "b.bot";

    // Whether another writer could take the lock of the file now.
    bool lockable() const
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool unlocked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            close(fd);
        return unlocked;
    }
};

TEST_F(Lock, WritersHoldItUntilCloseReadersNever)
{
    const auto three = header(0, 60, 3, BLONG, 999999).i32(1).i32(2).i32(3).b;
    struct Case {
        const char* what;
        bool exists;  // the file is there before the open
        bhandle* (*open)(const char*);
        bool writer;
    } cases[] = {
        {"bopen", true, bopen, true},
        {"bopen_read", true, bopen_read, false},
        {"bcreat, new", false, [](const char* n) { return bcreat(n, 0, 60, BLONG); }, true},
        {"bcreat, existing", true, [](const char* n) { return bcreat(n, 0, 60, BLONG); }, true},
        {"bcreat_new", false,
         [](const char* n) {
             bool taken = false;
             return bcreat_new(n, 0, 60, BLONG, &taken);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(path.c_str());
        if (c.exists)
            write_file(path, three);
        bhandle* h = c.open(path.c_str());
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(!c.writer, lockable());
        // A second writer in the same process shares the lock, and keeps it
        // when the first closes.
        bhandle* second = bopen(path.c_str());
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(0, bclose(h));
        EXPECT_FALSE(lockable());
        EXPECT_EQ(0, bclose(second));
        EXPECT_TRUE(lockable());
    }
}

// bcreat over a bottle that another writer holds waits, with a note on
// standard error, and empties the file only once it holds it.
TEST_F(Lock, CreateWaitsBeforeEmptyingTheFile)
{
    const auto three = header(0, 60, 3, BLONG, 999999).i32(1).i32(2).i32(3).b;
    write_file(path, three);
    const std::string err = dir / "err";
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fd);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (e < 0 || dup2(e, 2) < 0)
            _exit(126);
        bhandle* h = bcreat(path.c_str(), 120, 60, BINT);
        _exit(h && bclose(h) == 0 ? 0 : 1);
    }
    // Under the name the program was started with.
    const std::string note = std::string(program_invocation_short_name) + ": " + path +
                             ": waiting for another writer\n";
    waiting_child child{pid, err};
    child.wait_for([&](const std::string& e) { return e == note; });
    EXPECT_FALSE(child.ended) << "bcreat did not wait: " << child.said();
    EXPECT_EQ(three, read_file(path));
    close(fd);
    ASSERT_TRUE(child.reap());
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
    EXPECT_EQ(note, child.said());
    EXPECT_EQ(header(120, 60, 0, BINT, 32767).b, read_file(path));
}

}  // namespace
