// The editor and the plot program on today's terminals, run on the test
// terminal answering as one: the row the terminal's answers choose, the
// picture that reaches it, and picks made with the mouse on that picture.
#include <chrono>

#include "edsession.h"

namespace {

const std::vector<float> values = ramp(21);
const layout hourly = layout::bottle(t870101, 3600, 21, 10, 30);
const std::string kivo_path = std::string(BIN_DIR) + "/kivo_nowait";

std::string T(int k) { return menu_time(t870101 + 3600.0 * k); }

constexpr const char* sixel_start = "\x1b[H\x1bPq";
constexpr const char* kitty_start = "\x1b[H\x1b_Ga=T,f=100,";
constexpr const char* tek_window = "\x1b[?38h";
constexpr const char* no_graphics =
    "kivo: this terminal shows no sixel or kitty images and has no Tek window: drawing for a tek4014 (set "
    "KIVODEV, or plot into a picture with outfile NAME.svg)\n";

// The picture's pixel where the Tek crosshair would report (x, y) for a
// picture of w x h pixels showing the 4096 x 3120 screen: the reports
// are floor(px 4096 / w) and floor((h - 1 - py) 3120 / h), so the pixel
// that starts at or after x (and y) reports it, rounded down to 4.
int px_of(int x, int w) { return static_cast<int>((static_cast<long long>(x) * w + 4095) / 4096); }
int py_of(int y, int h) { return h - 1 - static_cast<int>((static_cast<long long>(y) * h + 3119) / 3120); }

// Delete Between two picks made with the mouse, on a sixel terminal with
// pixel reports, one with cell reports, and a kitty terminal. The terminal
// tells a 1280 x 1024 window of 128 x 51 cells (10 x 20 pixels) and a
// sixel limit of 1000 x 1000: the sixel picture is 1000 x 761, the 4096 x
// 3120 screen within 1000 x 1000, and the kitty one, within the window,
// 1280 x 975.
TEST(Terminals, DeleteBetweenWithTheMouse)
{
    struct Case {
        const char* name;
        bool sixel, kitty, pixel_mouse;
        const char* picture;
        int w, h;
    } cases[] = {
        {"sixel, pixel reports", true, false, true, sixel_start, 1000, 761},
        {"sixel, cell reports", true, false, false, sixel_start, 1000, 761},
        {"kitty", false, true, true, kitty_start, 1280, 975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const termanswers a{.sixel = c.sixel,
                            .kitty = c.kitty,
                            .sixel_w = 1000,
                            .sixel_h = 1000,
                            .pixel_mouse = c.pixel_mouse,
                            .cols = 128,
                            .rows = 51,
                            .tty_w = 1280,
                            .tty_h = 1024};
        const int w = c.w, h = c.h;
        session s;
        s.write("data.bot", float_bottle(t870101, 3600, values));
        ptyterm& t = s.start_on(a, {"f", "data.bot", ".", "edl", "fix.log"});
        ASSERT_TRUE(t.expect(c.picture));
        ASSERT_TRUE(t.expect(edit_prompt));
        t.line("1");
        // Cell reports carry the middle of the cell: pick the middle of a
        // cell so that either form lands on the same sample.
        const auto pick = [&](int k) {
            int px = px_of(hourly.x_of(k), w), py = py_of(hourly.y_at(20), h);
            if (!c.pixel_mouse) {
                px = px / 10 * 10 + 5;
                py = py / 20 * 20 + 10;
            }
            return t.click(px, py);
        };
        ASSERT_TRUE(pick(3));
        ASSERT_TRUE(pick(7));
        ASSERT_TRUE(finish(t));
        EXPECT_EQ(s.text("fix.log"), "d " + T(3) + " " + T(7) + "\n");
        std::vector<float> edited = values;
        std::fill(edited.begin() + 3, edited.begin() + 7, fmiss);
        EXPECT_EQ(s.read("data.bot"), float_bottle(t870101, 3600, edited));
        EXPECT_FALSE(t.mode(1003)) << "mouse reporting left on";
    }
}

// The row a terminal's answers choose when KIVODEV is unset: kitty before
// sixel before xterm's Tek window; a terminal that answers none of them,
// or nothing at all, gets the tek4014's bytes and one line that says how
// to choose, within the query's 0.2 s.
TEST(Terminals, AutoChoosesByTheAnswers)
{
    struct Case {
        const char* name;
        bool silent, xterm, sixel, kitty;
        const char* term;
        const char* shows;
    } cases[] = {
        {"kitty and sixel", false, true, true, true, "xterm-kitty", kitty_start},
        {"sixel", false, true, true, false, "xterm", sixel_start},
        {"xterm without sixel", false, true, false, false, "vt100", tek_window},
        {"xterm TERM, silent", true, false, false, false, "xterm-256color", tek_window},
        {"another terminal", false, false, false, false, "vt220", no_graphics},
        {"silent", true, false, false, false, "", no_graphics},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const termanswers a{.silent = c.silent, .xterm = c.xterm, .sixel = c.sixel, .kitty = c.kitty, .term = c.term};
        session s;
        s.write("data.bot", float_bottle(t870101, 3600, values));
        const auto t0 = std::chrono::steady_clock::now();
        ptyterm& t = s.start_on(a, {"f", "data.bot"}, kivo_path);
        ASSERT_TRUE(t.expect(c.shows));
        EXPECT_EQ(t.wait_exit(), 0);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(ms, 5000);
        if (c.shows == no_graphics) {
            // The tek4014's bytes: the frame's first vector is there.
            EXPECT_NE(t.output().find('\x1d'), std::string::npos);
            EXPECT_EQ(t.output().find(sixel_start), std::string::npos);
        }
    }
}

// Each picture replaces the last on the screen, and the terminal sees the
// same picture only once however often the stream is flushed.
TEST(Terminals, OnePicturePerChange)
{
    termanswers a;
    a.kivodev = "sixel";
    session s;
    s.write("data.bot", float_bottle(t870101, 3600, values));
    ptyterm& t = s.start_on(a, {"f", "data.bot"}, kivo_path);
    EXPECT_EQ(t.wait_exit(), 0);
    const std::string& out = t.output();
    size_t n = 0;
    for (size_t i = out.find(sixel_start); i != std::string::npos; i = out.find(sixel_start, i + 1))
        n++;
    EXPECT_EQ(n, 1u);
    // The sixel image's size: nothing told gives 960 x 731.
    EXPECT_NE(out.find("\"1;1;960;731"), std::string::npos);
}

}  // namespace
