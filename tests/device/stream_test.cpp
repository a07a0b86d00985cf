// The terminal stream byte by byte: address compression, padding modes,
// the fast rule, text, flushing, the output file and the crosshair.
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "device.h"
#include "termio.h"
#include "tmpdir.h"

namespace {

// Each test draws into a file of its own, from a fresh openpl.
class Stream : public ::testing::Test {
protected:
    // Declared ahead of path, whose initializer uses it: members are built in declaration order.
    tmpdir dir;
    std::string path = dir / "plot";
    // How far into the file earlier takes have read. It is an offset, so it must go back to 0 when
    // the file is truncated between two takes, as restart does.
    size_t seen = 0;

    void SetUp() override
    {
        if (!plot_glob)
            make_glob();
        plot_glob->outfile = path.c_str();
        device("tek4014");
        devopt.padding = 0;
        devopt.fast = 4;
        openpl();
    }
    void TearDown() override { plot_glob->outfile = nullptr; }

    // openpl truncates the file: the next take starts at its beginning.
    void restart()
    {
        openpl();
        seen = 0;
    }

    static void device(const char* name)
    {
        plot_glob->devnam = name;
        setdev();
    }

    // The bytes written since the last call; flush false reads what the
    // stream itself has already written out.
    std::string take(bool flush = true)
    {
        // Bytes still in the stdio buffer are not in the file yet. Passing false leaves them
        // there, so a test that does so proves that the call under test flushed by itself.
        if (flush)
            fflush(dev_stream());
        const std::string all = read_file(path);
        // substr throws when its start lies past the end; the min turns a file that has become
        // shorter than seen into an empty result.
        const std::string s = all.substr(std::min(seen, all.size()));
        seen = all.size();
        return s;
    }
};

// GS, then HiY, Extra, LoY, HiX, LoX. For y = 200: 200 >> 7 = 1 gives 0x21, and (200 >> 2) & 31 =
// 18 gives 0x72. For x = 100: HiX is 0, so 0x20, and LoX is 25, so 0x59. Both low bit pairs are 0,
// so Extra is 0x60.
const std::string move_100_200 = bytes({0x1d, 0x21, 0x60, 0x72, 0x20, 0x59});
// No GS in front, so this is a drawn vector. x = 4095 has low bits 3, which makes Extra 0x63.
const std::string vec_4095_3000 = bytes({0x37, 0x63, 0x6e, 0x3f, 0x5f});

TEST_F(Stream, AddressBytes)
{
    struct Case {
        const char* what;
        int32_t padding, fast;
        const char* device;
        std::function<void()> before, act;
        std::string expected;  // bytes of act
    } cases[] = {
        // clang-format off
        {"full address after openpl", 0, 4, "tek4014", [] {}, [] { move(100, 200); }, move_100_200},
        {"all five bytes change", 0, 4, "tek4014", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000},
        {"only LoY changes", 0, 4, "tek4014", [] { move(100, 200); }, [] { cont(100, 204); },
         bytes({0x73, 0x59})},
        {"HiX change resends an unchanged LoY", 0, 4, "tek4014", [] { move(100, 200); },
         [] { cont(228, 200); }, bytes({0x72, 0x21, 0x59})},
        {"Extra goes with HiX", 0, 4, "tek4014", [] { move(100, 200); }, [] { cont(229, 201); },
         bytes({0x65, 0x72, 0x21, 0x59})},
        {"fast 4: low bits alone are not sent", 0, 4, "tek4014",
         [] { move(100, 200); cont(4095, 3000); }, [] { cont(4095, 3001); }, bytes({0x5f})},
        // x bits 3, y bits 1: Extra 60 + 3 + 4; LoY 60 + 14 as it must follow.
        {"exact move: low bits alone are sent under fast 4", 0, 4, "tek4014",
         [] { move(100, 200); cont(4095, 3000); }, [] { move_exact(4095, 3001); }, bytes({0x1d, 0x67, 0x6e, 0x5f})},
        {"exact move to held low bits adds nothing", 0, 4, "tek4014", [] { move(100, 200); },
         [] { move_exact(100, 200); }, bytes({0x1d, 0x59})},
        {"fast 1: low bits are sent with LoY", 0, 1, "tek4014", [] { move(100, 200); },
         [] { cont(101, 200); }, bytes({0x61, 0x72, 0x59})},
        {"fast 3 counts as exact", 0, 3, "tek4014", [] { move(100, 200); }, [] { cont(100, 201); },
         bytes({0x64, 0x72, 0x59})},
        {"padding 1", 1, 4, "tek4014", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000 + nuls(4)},
        {"padding 1 counts unknown as -1", 1, 4, "tek4014", [] {}, [] { move(4095, 3000); },
         "\x1d" + vec_4095_3000 + nuls(5)},
        {"padding 1, six high steps", 1, 4, "tek4014", [] { move(100, 200); }, [] { cont(768, 200); },
         bytes({0x72, 0x26, 0x40}) + nuls(1)},
        {"padding 1, short step", 1, 4, "tek4014", [] { move(100, 200); }, [] { cont(228, 200); },
         bytes({0x72, 0x21, 0x59})},
        {"padding 2 tek4014", 2, 4, "tek4014", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000 + nuls(3)},
        {"padding 2 tek4014, short step", 2, 4, "tek4014", [] { move(100, 200); },
         [] { cont(100, 204); }, bytes({0x73, 0x59}) + nuls(3)},
        {"padding 2 tek4010", 2, 4, "tek4010", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000 + nuls(4)},
        {"padding 2 tek4010, short step", 2, 4, "tek4010", [] { move(100, 200); },
         [] { cont(100, 204); }, bytes({0x73, 0x59}) + nuls(1)},
        {"padding 2 tek4025", 2, 4, "tek4025", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000 + nuls(4)},
        {"padding 2 retrogr", 2, 4, "retrogr", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000 + nuls(3)},
        {"padding 2 graphon", 2, 4, "graphon", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000},
        {"padding 2 envision", 2, 4, "envision", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000},
        {"padding 2 oldenvis", 2, 4, "oldenvis", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000},
        {"padding 2 laser", 2, 4, "laser", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000},
        {"padding 3 pads nothing", 3, 4, "tek4014", [] { move(100, 200); }, [] { cont(4095, 3000); },
         vec_4095_3000},
        {"point", 0, 4, "tek4014", [] {}, [] { point(100, 200); }, move_100_200 + bytes({0x59})},
        {"point, padded", 2, 4, "tek4014", [] {}, [] { point(100, 200); },
         move_100_200 + nuls(3) + bytes({0x59}) + nuls(3)},
        {"line", 0, 4, "tek4014", [] {}, [] { line(100, 200, 4095, 3000); }, move_100_200 + vec_4095_3000},
        {"label, then a full address", 0, 4, "tek4014", [] { move(100, 200); },
         [] { label("AB"); move(100, 200); }, bytes({0x1f, 0x41, 0x42}) + move_100_200},
        {"a move repeats only LoX", 0, 4, "tek4014", [] { move(100, 200); }, [] { move(100, 200); },
         bytes({0x1d, 0x59})},
        {"4096 + k wraps to k", 0, 4, "tek4014", [] {}, [] { move(4096 + 100, 200 - 4096); }, move_100_200},
        {"-1 is 4095", 0, 4, "tek4014", [] {}, [] { move(-1, -1); },
         bytes({0x1d, 0x3f, 0x6f, 0x7f, 0x3f, 0x5f})},
        {"32-bit extremes", 0, 4, "tek4014", [] {}, [] { move(INT32_MIN, INT32_MAX); },
         bytes({0x1d, 0x3f, 0x6c, 0x7f, 0x20, 0x40})},
        {"32-bit extremes, padding 2", 2, 4, "tek4010", [] { move(0, 0); },
         [] { cont(INT32_MAX, INT32_MIN); }, bytes({0x63, 0x60, 0x3f, 0x5f}) + nuls(2)},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device(c.device);
        devopt.padding = c.padding;
        devopt.fast = c.fast;
        restart();
        c.before();
        take();
        c.act();
        EXPECT_EQ(take(), c.expected);
    }
}

// The beam is parked at (0, 0) and the terminal put in text mode by the closing 0x1f. Reading with
// take(false) shows that closepl flushes.
TEST_F(Stream, ClosePlParksTheBeamAndFlushes)
{
    closepl();
    EXPECT_EQ(take(false), bytes({0x1d, 0x20, 0x60, 0x60, 0x20, 0x40, 0x1f}));
    // Closing does not make the address unknown, so this move leaves out Extra and HiX, which are
    // the same for (0, 0) and (100, 200).
    move(100, 200);  // the terminal holds the address of (0, 0)
    closepl();
    EXPECT_EQ(take(false), bytes({0x1d, 0x21, 0x72, 0x59, 0x1d, 0x20, 0x60, 0x40, 0x1f}));
}

// ESC ETB asks the terminal for a hard copy; it has to reach the file without a flush by the
// caller.
TEST_F(Stream, ReproCopiesAndFlushes)
{
    move(100, 200);
    repro();
    EXPECT_EQ(take(false), move_100_200 + bytes({0x1b, 0x17}));
}

// With an outfile, erasing truncates the file and no ESC FF is written to it.
TEST_F(Stream, EraseStartsTheFileAnew)
{
    move(1, 1);
    erase();
    EXPECT_EQ(read_file(path), "");
    // A second round shows that bytes of a plot already erased do not turn up later: the final
    // flush must yield the last move alone.
    move(2, 2);
    erase();
    move(100, 200);  // in full: erase forgets the terminal state
    fflush(dev_stream());
    EXPECT_EQ(read_file(path), move_100_200);
}

TEST_F(Stream, OpenplAndSpaceStartTheFileAnew)
{
    // Written behind the stream that SetUp opened, so the test fails if openpl keeps what it finds
    // in the file.
    write_file(path, "old contents");
    openpl();
    move(100, 200);
    fflush(dev_stream());
    EXPECT_EQ(read_file(path), move_100_200);
    space(1, 2, 3, 4);
    move(100, 200);  // in full: the terminal state is forgotten
    fflush(dev_stream());
    EXPECT_EQ(read_file(path), move_100_200);
}

// An outfile that cannot be opened, or a stream that cannot be written,
// flushed or closed, ends the program with a message and status 1.
TEST_F(Stream, FailuresEndTheProgram)
{
    // bad and isdir are named variables because the cases pass their c_str() on, and the pointers
    // must stay valid until act has run.
    const std::string bad = dir / "no-such-dir/plot";
    const std::string isdir = dir.path;
    struct failure {
        const char* what;
        std::function<void()> act;
        std::string message;  // a regular expression
    } const cases[] = {
        // clang-format off
        {"outfile in a missing directory", [&] { plot_glob->outfile = bad.c_str(); openpl(); },
         "kivo: can't open outfile \".*/no-such-dir/plot\": No such file or directory\n"},
        {"outfile a directory", [&] { plot_glob->outfile = isdir.c_str(); openpl(); },
         "kivo: can't open outfile \".*\": Is a directory\n"},
        {"erase reopens an outfile that went away", [&] { plot_glob->outfile = bad.c_str(); erase(); },
         "kivo: can't open outfile \".*/no-such-dir/plot\": No such file or directory\n"},
        {"full device, closepl flushes", [] { plot_glob->outfile = "/dev/full"; openpl(); move(1, 1); closepl(); },
         "kivo: can't write outfile \"/dev/full\": No space left on device\n"},
        {"full device, repro flushes", [] { plot_glob->outfile = "/dev/full"; openpl(); move(1, 1); repro(); },
         "kivo: can't write outfile \"/dev/full\": No space left on device\n"},
        {"full device, the final close", [] { plot_glob->outfile = "/dev/full"; openpl(); move(1, 1); dev_close(); },
         "kivo: can't write outfile \"/dev/full\": No space left on device\n"},
        {"full device, a long text fails while lettering",
         [] {
             plot_glob->outfile = "/dev/full";
             openpl();
             // Far longer than a stdio buffer, so writes to the device happen inside label. The
             // short plots above fit in the buffer and fail only when flushed or closed.
             const std::string text(100000, 'a');
             label(text.c_str());
             // Status 0 would fail the case, and _exit skips the stdio flush at exit, so a late
             // error cannot pass for one raised while lettering.
             _exit(0);  // not reached
         },
         "kivo: can't write outfile \"/dev/full\": No space left on device\n"},
        {"full device, a long plot fails while drawing",
         [] {
             plot_glob->outfile = "/dev/full";
             openpl();
             // The remainder and quotient keep the points on the screen: x runs from 0 to 4095 and
             // y from 0 to 24.
             for (int32_t i = 0; i < 100000; i++)
                 point(i % 4096, i / 4096);
             _exit(0);  // not reached
         },
         "kivo: can't write outfile \"/dev/full\": No space left on device\n"},
        // clang-format on
    };
    for (const failure& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT_EXIT runs act in a child process, so the outfile set there and the exit itself do
        // not touch this test. The message is matched against the child's standard error.
        EXPECT_EXIT(c.act(), ::testing::ExitedWithCode(1), c.message);
    }
}

// outfile is still set at the end, so it is dev_close and not a missing name that makes dev_stream
// return stdout.
TEST_F(Stream, CloseEndsTheFileAndReturnsToStdout)
{
    move(100, 200);
    dev_close();
    EXPECT_EQ(read_file(path), move_100_200);
    EXPECT_EQ(dev_stream(), stdout);
}

// Without an outfile the plot goes to standard output; erase and the
// crosshair are then checked there.
class Terminal : public Stream {
protected:
    // The base opens its file first; clearing outfile and closing then leaves stdout as the
    // stream. Tests call openpl themselves, once their capture is in place.
    void SetUp() override
    {
        Stream::SetUp();
        plot_glob->outfile = nullptr;
        dev_close();
    }
};

TEST_F(Terminal, NoOutfileWritesToStdout)
{
    stdout_capture out(dir / "out");
    openpl();
    EXPECT_EQ(dev_stream(), stdout);
    move(100, 200);
    EXPECT_EQ(out.text(), move_100_200);
}

// Standard output cannot be truncated, so erase sends ESC FF instead. The second move is in full
// because the address is forgotten here too.
TEST_F(Terminal, EraseClearsAndForgets)
{
    stdout_capture out(dir / "out");
    openpl();
    move(100, 200);
    erase();
    move(100, 200);
    EXPECT_EQ(out.text(), move_100_200 + bytes({0x1b, 0x0c}) + move_100_200);
}

// The xterm row enters xterm's Tek window before the first bytes on the
// terminal and leaves it at the close; an erase stays in it.
TEST_F(Terminal, XtermTekWindow)
{
    stdout_capture out(dir / "out");
    device("xterm");
    openpl();
    move(100, 200);
    erase();
    move(100, 200);
    dev_close();
    EXPECT_EQ(out.text(), "\x1b[?38h" + move_100_200 + bytes({0x1b, 0x0c}) + move_100_200 + bytes({0x1b, 0x03}));
    device("tek4014");
}

// The report carries 10-bit coordinates, which crosshair scales by 4: x = (5 * 32 + 10) * 4 = 680
// and y = (3 * 32 + 17) * 4 = 452.
TEST_F(Terminal, Crosshair)
{
    // key 'a', HiX 5, LoX 10, HiY 3, LoY 17, each with its tag bits
    const std::string report = bytes({'a', 0x25, 0x4a, 0x23, 0x71});
    const std::string park = bytes({0x1d, 0x23, 0x60, 0x7d, 0x20, 0x40});  // move (0, 500)
    const std::string gin = bytes({0x1d, 0x1b, 0x1a});

    {
        SCOPED_TRACE("on the terminal");
        stdout_capture out(dir / "out");
        openpl();
        stdin_feed in(dir / "in", report + "\r");
        int32_t x = -1, y = -1;
        EXPECT_TRUE(crosshair(&x, &y));
        EXPECT_EQ(x, 680);
        EXPECT_EQ(y, 452);
        EXPECT_EQ(out.text(), gin + park + bytes({0x1f}));
        EXPECT_EQ(getchar(), '\r');  // the terminator is left unread
    }
    {
        SCOPED_TRACE("plot bytes into a file");
        plot_glob->outfile = path.c_str();
        stdout_capture out(dir / "out");
        restart();
        stdin_feed in(dir / "in", report);
        int32_t x = -1, y = -1;
        EXPECT_TRUE(crosshair(&x, &y));
        // The request and the return to text mode go to the terminal, while the parking move,
        // being plot data, goes to the file and is flushed.
        EXPECT_EQ(out.text(), gin + bytes({0x1f}));
        EXPECT_EQ(take(false), park);
    }
    {
        SCOPED_TRACE("input ends early");
        plot_glob->outfile = nullptr;
        // Closes the file left open by the block above, so that this one writes to stdout again.
        dev_close();
        stdout_capture out(dir / "out");
        openpl();
        // LoY is missing. crosshair then returns false, leaves x and y as they were, and sends
        // nothing after the request.
        stdin_feed in(dir / "in", report.substr(0, 4));
        int32_t x = -1, y = -1;
        EXPECT_FALSE(crosshair(&x, &y));
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        EXPECT_EQ(out.text(), gin);
    }
}

}  // namespace
