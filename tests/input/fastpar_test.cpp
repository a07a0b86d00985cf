// The fast path on several threads: how many it takes, that they do the
// work, and the bottle library's ways kept: a bottle cut short or failing
// while it is read ends the program with the library's messages for the
// block that asked, after the same drawing as one thread; samples added
// after the open are not read.
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <regex>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "bottlefile.h"
#include "child.h"
#include "device.h"
#include "fastpar.h"
#include "fixture.h"
#include "input.h"
#include "plot.h"

namespace {

constexpr int32_t nsam = 20000;

// A float bottle of a slow wave, one-minute samples from 870101.
std::vector<unsigned char> wave_bottle(int32_t n)
{
    bytes_out b = header(JAN1_1987, 60, n, 2, 999999);
    for (int32_t i = 0; i < n; i++)
        b.f32(static_cast<float>(100 * std::sin(i / 700.0) + (i % 3) * 0.1));
    return b.b;
}

struct fastpar : input_test {
    std::string device;

    void SetUp() override
    {
        input_test::SetUp();
        device = dir / "device";
        plot_glob->outfile = device.c_str();
        popened = 0;
    }
    void TearDown() override
    {
        if (popened)
            pclosepl();
        popened = 0;
        plot_glob->outfile = nullptr;
        unsetenv("KIVO_THREADS");
    }
    std::string stream() const
    {
        const auto b = read_file(device);
        return {b.begin(), b.end()};
    }

    struct outcome {
        int status;
        std::string out, err, stream;
    };
    // The plot of the bottle on n threads in a child, with `change` done to
    // its file (through its name or the handle's descriptor) once it is
    // open; with fixed y edges the drawing starts without a scan.
    outcome plot(int32_t n, bool fixed_y, const std::function<void()>& change)
    {
        std::remove(device.c_str());
        const child_result r = in_child([&] {
            setenv("KIVO_THREADS", std::to_string(n).c_str(), 1);
            open(wave_bottle(nsam), 2);
            if (fixed_y) {
                run.dya_is_set = run.dyz_is_set = 1;
                plot_glob->DYA = -120;
                plot_glob->DYZ = 120;
            }
            change();
            kivo_plot();
        });
        return {r.status, r.out, r.err, stream()};
    }
};

}  // namespace

TEST_F(fastpar, ThreadCount)
{
    cpu_set_t set;
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    const int32_t machine = std::min(CPU_COUNT(&set), 16);
    struct Case {
        const char* env;  // null: unset
        int64_t nblocks;
        int32_t want;
    } cases[] = {
        {nullptr, 1000000, std::max(machine, 1)},
        // A thread for each 16 blocks at the least.
        {nullptr, 40, std::clamp(machine, 1, 2)},
        {nullptr, 15, 1},
        {"1", 1000000, 1},
        {"3", 1000000, 3},
        {"16", 1000000, 16},
        // No more threads than blocks, nor than 64.
        {"16", 5, 5},
        {"1000", 1000000, 64},
        // Anything but a whole number from 1 up leaves the choice to the
        // machine.
        {"0", 1000000, std::max(machine, 1)},
        {"-3", 1000000, std::max(machine, 1)},
        {"two", 1000000, std::max(machine, 1)},
        {"4x", 1000000, std::max(machine, 1)},
        {"", 1000000, std::max(machine, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env ? c.env : "(unset)") + " " + std::to_string(c.nblocks));
        if (c.env)
            setenv("KIVO_THREADS", c.env, 1);
        else
            unsetenv("KIVO_THREADS");
        EXPECT_EQ(fast_threads(c.nblocks), c.want);
    }
    // The page buffer's trace of its transfers is one thread's.
    setenv("KIVO_THREADS", "8", 1);
    Verbose = 1;
    EXPECT_EQ(fast_threads(1000000), 1);
    Verbose = 0;
    // A process let run on two processors takes two (one on a machine of
    // one).
    unsetenv("KIVO_THREADS");
    const child_result two = in_child([] {
        cpu_set_t pair;
        CPU_ZERO(&pair);
        CPU_SET(0, &pair);
        CPU_SET(1, &pair);
        if (sched_setaffinity(0, sizeof pair, &pair) != 0)
            abort();
        printf("%d", fast_threads(1000000));
    });
    EXPECT_EQ(two.out, std::to_string(std::min(machine, 2)));
}

TEST_F(fastpar, ThreadsDoTheWork)
{
    // The scan and the drawing on 4 threads read every block themselves:
    // nothing is left to the one-thread walk.
    open(wave_bottle(nsam), 2);
    const fastwalk w = fast_walk();
    EXPECT_EQ(w.nblocks, 20);
    extent e;
    int32_t hist[median_bins] = {};
    ASSERT_TRUE(par_scan(w, 4, true, hist, e));
    EXPECT_EQ(e.n, nsam);
    plot_glob->DYA = e.min;
    plot_glob->DYZ = e.max;
    popenpl();
    popened = 1;
    newdplot();
    kk_lastok = kk_currok = 0;
    EXPECT_EQ(par_draw(w, 4), w.nblocks);
}

TEST_F(fastpar, ExtremesOfZeroAsTheWalkMeetsThem)
{
    // Of equal extremes the first in the walk is kept, as one thread keeps
    // it: of 0 and -0, whichever comes first, in whatever chunk.
    for (bool negative_first : {true, false}) {
        SCOPED_TRACE(negative_first);
        bytes_out b = header(JAN1_1987, 60, nsam, 2, 999999);
        for (int32_t i = 0; i < nsam; i++)
            b.f32((i < 7500) == negative_first ? -0.0f : 0.0f);
        open(b.b, 2);
        const fastwalk w = fast_walk();
        for (int32_t n : {2, 3, 8, 16}) {
            extent e;
            ASSERT_TRUE(par_scan(w, n, false, nullptr, e));
            EXPECT_EQ(std::signbit(e.min), negative_first) << n;
            EXPECT_EQ(std::signbit(e.max), negative_first) << n;
        }
        close_input();
    }
}

TEST_F(fastpar, CutShortWhileRead)
{
    // 12345 of the 20000 samples are left: block 12 (samples 12000 to
    // 12999) cannot be read, by the scan, or with fixed y edges by the
    // drawing, after drawing blocks 0 to 11.
    const auto cut = [&] {
        if (truncate(name.c_str(), 40 + 4 * 12345) != 0)
            abort();
    };
    const std::string msg = "bread: the file ends before sample 12999 of 20000: it was cut short\n";
    for (bool fixed_y : {false, true}) {
        SCOPED_TRACE(fixed_y ? "drawing" : "scan");
        const outcome one = plot(1, fixed_y, cut);
        EXPECT_EQ(one.status, 1);
        EXPECT_NE(one.err.find(msg), std::string::npos) << one.err;
        // The drawing got as far as block 11.
        EXPECT_EQ(one.stream.size() > 1000, fixed_y);
        for (int32_t n : {2, 3, 8}) {
            SCOPED_TRACE(n);
            const outcome many = plot(n, fixed_y, cut);
            EXPECT_EQ(many.status, 1);
            EXPECT_EQ(many.out, one.out);
            EXPECT_EQ(many.err, one.err);
            EXPECT_TRUE(many.stream == one.stream);
        }
    }
}

TEST_F(fastpar, ReadFailing)
{
    // Every read of the bottle's descriptor fails (it now names a
    // directory): the page buffer's messages for each page of the first
    // block, then the end, as with one thread. The buffer's number in the
    // messages is its address.
    const auto fail = [&] {
        const int d = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
        if (d < 0 || dup2(d, bp->pb->fd) < 0)
            abort();
    };
    const auto plain = [](const std::string& s) {
        return std::regex_replace(s, std::regex("core\\[[0-9]+ "), "core[N ");
    };
    const std::string first = "reapage read: Is a directory\ndisk[";
    const std::string last = "bread: the file ends before sample 999 of 20000: it was cut short\n";
    for (bool fixed_y : {false, true}) {
        SCOPED_TRACE(fixed_y ? "drawing" : "scan");
        const outcome one = plot(1, fixed_y, fail);
        EXPECT_EQ(one.status, 1);
        const std::string out = plain(one.err);
        EXPECT_NE(out.find(first), std::string::npos) << out;
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last);
        const outcome many = plot(4, fixed_y, fail);
        EXPECT_EQ(many.status, 1);
        EXPECT_EQ(plain(many.err), out);
        EXPECT_EQ(many.out, one.out);
    }
}

TEST_F(fastpar, ThreadsThatCannotStart)
{
    // With no room left for the stacks of more threads, the threads that
    // could start do the work, or the calling one alone: the same picture.
    const auto cramped = [] {
        std::ifstream status("/proc/self/status");
        long vm = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                vm = std::stol(line.substr(7));
        // 6 MB more: room for the buffers, none for a stack of 8 MB.
        const rlimit r{static_cast<rlim_t>(vm + 6 * 1024) * 1024, RLIM_INFINITY};
        if (vm == 0 || setrlimit(RLIMIT_AS, &r) != 0)
            abort();
    };
    for (bool average : {false, true}) {
        SCOPED_TRACE(average);
        const auto centred = [&] {
            if (average) {
                run.vert = 50;
                run.average = 1;
            }
        };
        const outcome one = plot(1, false, centred);
        ASSERT_EQ(one.status, 0);
        const outcome many = plot(16, false, [&] {
            centred();
            cramped();
        });
        EXPECT_EQ(many.status, 0) << many.out;
        EXPECT_TRUE(many.stream == one.stream);
    }
}

TEST_F(fastpar, GrownSinceOpen)
{
    // Samples written after the open are not the bottle's: the plot is the
    // one of the bottle as it was opened.
    const auto grow = [&] {
        bytes_out more;
        for (int32_t i = 0; i < 5000; i++)
            more.f32(500);
        const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0 || write(fd, more.b.data(), more.b.size()) != static_cast<ssize_t>(more.b.size()))
            abort();
        close(fd);
    };
    const outcome as_opened = plot(1, false, [] {});
    ASSERT_EQ(as_opened.status, 0);
    for (int32_t n : {1, 4}) {
        SCOPED_TRACE(n);
        const outcome r = plot(n, false, grow);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.stream == as_opened.stream);
    }
}
