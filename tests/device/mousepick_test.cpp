// The mouse as the crosshair: a scripted terminal on a pseudo-terminal
// sends SGR mouse reports and keys; the pick must land where the pixel
// maps to on the Tek screen.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <thread>

#include <gtest/gtest.h>

#include "mousepick.h"
#include "ptypeer.h"

namespace {

const picture_place place{800, 610, 9, 17, 3120};

// The Tek address of picture pixel (px, py), 0-based from the top-left.
int32_t tek(double v)
{
    const long long u = std::clamp(static_cast<long long>(std::floor(v)), 0LL, 4095LL);
    return static_cast<int32_t>(u - u % 4);
}
int32_t tek_x(int px) { return tek(px * 4096.0 / place.width_px); }
int32_t tek_y(int py) { return tek((place.height_px - 1 - py) * static_cast<double>(place.rows) / place.height_px); }
// The centre of cell (col, row), 1-based, in pixels.
int cell_px(int col) { return (col - 1) * place.cell_w + place.cell_w / 2; }
int cell_py(int row) { return (row - 1) * place.cell_h + place.cell_h / 2; }

const char* const pixels = "\x1b[?1016;1$y";
const char* const cells = "\x1b[?1016;2$y";

struct mcase {
    const char* name;
    const char* mode;   // the answer to the question whether 1016 took, or none
    std::string input;  // sent once reporting is on
    bool picks;
    char key;
    int px, py;  // the pixel picked
    bool hang_up = false;
};

const mcase cases[] = {
    {"button, pixels", pixels, "\x1b[<0;321;121M", true, ' ', 320, 120},
    {"button, cells", cells, "\x1b[<0;11;5M", true, ' ', cell_px(11), cell_py(5)},
    {"no answer: cells", "", "\x1b[<2;11;5M", true, ' ', cell_px(11), cell_py(5)},
    {"1016 unknown: cells", "\x1b[?1016;0$y", "\x1b[<1;11;5M", true, ' ', cell_px(11), cell_py(5)},
    {"motion then key", pixels, "\x1b[<35;100;50M\x1b[<35;201;301Mk", true, 'k', 200, 300},
    {"drag then key, cells", cells, "\x1b[<32;3;4Mq", true, 'q', cell_px(3), cell_py(4)},
    {"release ignored", pixels, "\x1b[<0;5;5m\x1b[<1;640;480M", true, ' ', 639, 479},
    {"wheel ignored", pixels, "\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<0;10;600M", true, ' ', 9, 599},
    {"button with modifiers", pixels, "\x1b[<20;50;50M", true, ' ', 49, 49},
    {"key sequences ignored", pixels, "\x1b[<35;400;300M\x1b[A\x1bOP\x1b[15~x", true, 'x', 399, 299},
    {"malformed reports ignored", pixels, "\x1b[<0;5M\x1b[<0;5;5;5M\x1b[<0;-5;5M\x1b[<0:1;5;5Mg", true, 'g', 0, 609},
    {"key before any motion", pixels, "z", true, 'z', 0, 609},
    {"top-left pixel", pixels, "\x1b[<0;1;1M", true, ' ', 0, 0},
    {"bottom-right pixel", pixels, "\x1b[<0;800;610M", true, ' ', 799, 609},
    {"outside the picture", pixels, "\x1b[<0;1000;900M", true, ' ', 999, 899},
    {"oldest report form", "", std::string("\x1b[M") + char(32 + 0) + char(32 + 11) + char(32 + 5), true, ' ',
     cell_px(11), cell_py(5)},
    {"Escape key", pixels, "\x1b[<35;100;50M\x1b", true, 0x1b, 99, 49},
    {"EOF character", pixels, "\x1b[<35;100;50M\x04", false, 0, 0, 0},
    {"hang-up", pixels, "\x1b[<35;100;50M", false, 0, 0, 0, true},
};

TEST(MousePick, Reports)
{
    for (const mcase& c : cases) {
        SCOPED_TRACE(c.name);
        ptypeer term;
        termios before{};
        tcgetattr(term.slave, &before);

        std::promise<void> returned;
        std::shared_future<void> done = returned.get_future().share();
        const auto is_done = [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        std::thread peer([&] {
            if (term.wait_for("\x1b[?1003h")) {
                const size_t on = term.seen.size();
                term.send(std::string(c.mode) + c.input);
                if (c.hang_up) {
                    term.hang_up();
                    return;
                }
                // After the pick: the button's release, then the answer that
                // ends the drain.
                if (term.wait_for("\x1b[c", on, 5000, is_done))
                    term.send("\x1b[<0;5;5m\x1b[?62;4c");
            }
            // A pick that never returns is ended by the hang-up.
            if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                term.hang_up();
        });
        char key = 0;
        int32_t x = -1, y = -1;
        const bool picked = mouse_pick(term.slave, term.slave, place, &key, &x, &y);
        returned.set_value();
        peer.join();

        ASSERT_EQ(picked, c.picks);
        if (c.hang_up)  // a hung-up terminal has no settings left
            continue;
        termios after{};
        tcgetattr(term.slave, &after);
        EXPECT_TRUE(same_settings(before, after));
        const size_t on = term.seen.find("\x1b[?1003h");
        EXPECT_NE(term.seen.find("\x1b]22;crosshair\x1b\\"), std::string::npos);
        // What the pick wrote last may still be on its way: read it.
        EXPECT_TRUE(
            term.wait_for("\x1b[?1003l\x1b[?1016l\x1b[?1006l\x1b]22;default\x1b\\", on, 5000, [] { return false; }));
        if (!c.picks)
            continue;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(x, tek_x(c.px));
        EXPECT_EQ(y, tek_y(c.py));
        // The release and the answer were read and dropped: nothing is
        // left, not even a part of a line.
        after.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        tcsetattr(term.slave, TCSANOW, &after);
        int left = -1;
        ioctl(term.slave, FIONREAD, &left);
        EXPECT_EQ(left, 0);
    }
}

// A signal that ends the program while it waits for the pick leaves the
// terminal as it was: reporting off, its settings back.
TEST(MousePick, SignalLeavesTheTerminalAsItWas)
{
    ptypeer term;
    termios before{};
    tcgetattr(term.slave, &before);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char key = 0;
        int32_t x = 0, y = 0;
        mouse_pick(term.slave, term.slave, place, &key, &x, &y);
        _exit(0);
    }
    const bool on = term.wait_for("\x1b[?1003h");
    kill(pid, SIGTERM);
    int st = 0;
    const long long deadline = ms_now() + 5000;
    while (waitpid(pid, &st, WNOHANG) == 0) {
        if (ms_now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            break;
        }
        usleep(1000);
    }
    ASSERT_TRUE(on);
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM);
    EXPECT_TRUE(term.wait_for("\x1b[?1003l\x1b[?1016l\x1b[?1006l"));
    termios after{};
    tcgetattr(term.slave, &after);
    EXPECT_TRUE(same_settings(before, after));
}

// The EOF character typed while the line was still canonical, just before
// the pick turned it raw, ends the input too: the line keeps it as a NUL.
TEST(MousePick, EndOfInputTypedBeforeThePick)
{
    ptypeer term;
    termios t{};
    tcgetattr(term.slave, &t);
    term.send(std::string(1, static_cast<char>(t.c_cc[VEOF])));
    pollfd p{term.slave, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    std::thread peer([&] { term.wait_for("\x1b[?1006l", 0, 5000); });
    char key = 0;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(mouse_pick(term.slave, term.slave, place, &key, &x, &y));
    peer.join();
}

TEST(MousePick, PlaceWithoutSize)
{
    ptypeer term;
    char key = 0;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(mouse_pick(term.slave, term.slave, picture_place{0, 610, 9, 17, 3120}, &key, &x, &y));
    EXPECT_FALSE(term.wait_for("\x1b", 0, 50));
}

}  // namespace
