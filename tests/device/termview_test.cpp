// The size of the picture a sixel or kitty terminal gets: the largest of
// the screen's 4096:3120 shape within what the terminal tells.
#include <gtest/gtest.h>

#include "termview.h"

namespace {

TEST(PictureSize, FitsWhatTheTerminalTells)
{
    struct Case {
        const char* name;
        int32_t sixel_w, sixel_h, win_w, win_h;
        bool sixel;
        int32_t w, h;
    } cases[] = {
        {"nothing told", 0, 0, 0, 0, true, 960, 731},
        {"nothing told, kitty", 0, 0, 0, 0, false, 960, 731},
        // 1000 across, 1000 * 3120 / 4096 = 761.7 down
        {"sixel limit only", 1000, 1000, 0, 0, true, 1000, 761},
        {"a sixel limit is no kitty limit", 1000, 1000, 0, 0, false, 960, 731},
        {"the window is larger", 1000, 1000, 1280, 1024, true, 1000, 761},
        // 1024 down would take 1344 across: the width bounds it
        {"kitty in the window", 1000, 1000, 1280, 1024, false, 1280, 975},
        // 400 down: 400 * 4096 / 3120 = 525.1 across, 525 * 3120 / 4096 = 399.9
        {"a wide window", 0, 0, 800, 400, true, 525, 399},
        {"the window is smaller", 1000, 1000, 640, 480, true, 630, 479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        termcaps t;
        t.sixel_max_w = c.sixel_w;
        t.sixel_max_h = c.sixel_h;
        t.win_w = c.win_w;
        t.win_h = c.win_h;
        const picture_size p = fit_picture(t, c.sixel);
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
    }
}

}  // namespace
