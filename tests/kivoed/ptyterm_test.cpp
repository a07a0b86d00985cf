// The test terminal as a modern xterm: its answers to a program that asks
// what the terminal can do, and its mouse reports for clicks and keys, as
// the device layer's query and mouse pick in a small probe read them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ptyterm.h"
#include "tmpdir.h"

namespace {

const std::string probe = std::string(BIN_DIR) + "/termquery_probe";

TEST(TestTerminal, AnswersTheQuery)
{
    termanswers full;
    full.kitty = true;
    full.sixel_w = 1000;
    full.sixel_h = 900;
    full.window_w = 1280;
    full.window_h = 800;
    full.cols = 100;
    full.rows = 40;
    termanswers plain;  // no sixel, no kitty; the tty has the window's pixels
    plain.sixel = false;
    plain.tty_w = 1000;
    plain.tty_h = 720;
    const struct {
        const char* name;
        std::optional<termanswers> answers;
        const char* line;
    } cases[] = {
        {"all", full, "answered=1 sixel=1 kitty=1 xterm=1 sixel_max=1000x900 window=1280x800 cells=100x40"},
        {"plain", plain, "answered=1 sixel=0 kitty=0 xterm=1 sixel_max=0x0 window=1000x720 cells=80x24"},
        {"silent", std::nullopt, "answered=0 sixel=0 kitty=0 xterm=0 sixel_max=0x0 window=0x0 cells=0x0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tmpdir dir;
        auto t = c.answers ? std::make_unique<ptyterm>(probe, std::vector<std::string>{"query"}, dir.path, *c.answers)
                           : std::make_unique<ptyterm>(probe, std::vector<std::string>{"query"}, dir.path);
        ASSERT_TRUE(t->expect("answered="));
        std::string line;
        ASSERT_TRUE(t->expect(" ms=", &line));
        EXPECT_EQ("answered=" + line, c.line);
        std::string ms;
        ASSERT_TRUE(t->expect("\n", &ms));
        EXPECT_LT(std::stoi(ms), 400);
        EXPECT_EQ(t->wait_exit(), 0);
    }
}

// What the probe prints for a pick at pixel (px, py) of its 800 x 610
// picture of the 3120 rows of the screen.
std::string pick_line(char key, int px, int py)
{
    const auto tek = [](double v) {
        const int u = std::clamp(static_cast<int>(std::floor(v)), 0, 4095);
        return u - u % 4;
    };
    return "pick " + std::to_string(key) + " " + std::to_string(tek(px * 4096.0 / 800)) + " " +
           std::to_string(tek((609 - py) * 3120.0 / 610)) + "\n";
}

// Reports in pixels where the terminal takes mode 1016, else in cells,
// which the probe reads as their centres.
TEST(TestTerminal, MouseReports)
{
    for (const bool pixels : {true, false}) {
        SCOPED_TRACE(pixels);
        tmpdir dir;
        termanswers a;
        a.pixel_mouse = pixels;
        a.cell_w = 10;
        a.cell_h = 20;
        ptyterm t(probe, {"pick", "800", "610", "10", "20", "3120"}, dir.path, a);
        ASSERT_TRUE(t.click(123, 456));
        EXPECT_TRUE(t.expect(pixels ? pick_line(' ', 123, 456) : pick_line(' ', 125, 450)));
        ASSERT_TRUE(t.key_at(700, 33, 'k'));
        EXPECT_TRUE(t.expect(pixels ? pick_line('k', 700, 33) : pick_line('k', 705, 30)));
        t.end_input();
        EXPECT_TRUE(t.expect("end\n"));
        EXPECT_EQ(t.wait_exit(), 0);
        EXPECT_FALSE(t.mode(1003));
        EXPECT_FALSE(t.mode(1006));
    }
}

}  // namespace
