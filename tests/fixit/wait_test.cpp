// The interpreter and another writer of the same bottle take turns: while
// the other holds the bottle the interpreter waits and says so, and it
// reads the bottle's extent only once it holds it.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "childwait.h"
#include "fixit.h"
#include "fixitfile.h"

using namespace fixt;
using namespace std::chrono_literals;

namespace {

const bottle three{t_int, T870101, 60, 32767, {1, 2, 3}};
const bottle five{t_int, T870101, 60, 32767, {1, 2, 3, 4, 5}};

// An edit to the end of the bottle, started while another writer holds it,
// covers the samples that writer appended before it let go.
TEST(Wait, EditWaitsForAnotherWriterAndSeesItsSamples)
{
    tmpdir dir;
    const std::string out = dir / "out.bot", err = dir / "err";
    write_file(out, file_bytes(three));
    const int fd = open(out.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child must not share the test's lock.
        close(fd);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int o = open("/dev/null", O_WRONLY);
        if (e < 0 || o < 0 || dup2(e, 2) < 0 || dup2(o, 1) < 0)
            _exit(126);
        xhfixit(out.c_str(), out.c_str(), "a 0 0 10");
        fflush(stdout);
        _exit(0);
    }
    const std::string note = ": " + out + ": waiting for another writer\n";
    waiting_child child{pid, err};
    child.wait_for([&](const std::string& e) { return e.find(note) != std::string::npos; });
    EXPECT_FALSE(child.ended) << "the edit ended without waiting: " << child.said();
    EXPECT_EQ(hex(file_bytes(three), 2), hex(read_file(out), 2));
    // The other writer appends 4 and 5 and lets go.
    const auto longer = file_bytes(five);
    ASSERT_EQ(static_cast<ssize_t>(longer.size()), pwrite(fd, longer.data(), longer.size(), 0));
    close(fd);
    ASSERT_TRUE(child.reap());
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
    const std::string e = child.said();
    EXPECT_TRUE(e.size() > note.size() && e.compare(e.size() - note.size(), note.size(), note) == 0 &&
                e.find('\n') == e.size() - 1)
        << e;
    EXPECT_EQ(hex(file_bytes(five, {11, 12, 13, 14, 15}), 2), hex(read_file(out), 2));
}

}  // namespace
