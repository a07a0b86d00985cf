// Today's terminals: the row that `auto` takes for the terminal on standard
// output, what that terminal tells of itself, and the size of the picture
// a sixel or kitty row sends it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "device.h"
#include "program.h"
#include "termquery.h"
#include "termview.h"

namespace {

// Every answer comes within this time, or the terminal is taken as silent.
constexpr int query_ms = 200;

struct asked {
    bool done = false;
    termcaps caps;
};
asked terminal;

int32_t row_named(const char* name)
{
    for (int32_t i = 0; dev_dim[i].name; i++)
        if (strcmp(dev_dim[i].name, name) == 0)
            return i;
    return 0;
}

bool xterm_term()
{
    const char* t = getenv("TERM");
    return t && strncmp(t, "xterm", 5) == 0;
}

}  // namespace

const termcaps& terminal_caps()
{
    if (!terminal.done) {
        terminal.done = true;
        const int fd = open_tty();
        if (fd >= 0) {
            terminal.caps = query_terminal(fd, query_ms);
            close(fd);
        }
    }
    return terminal.caps;
}

int32_t auto_row()
{
    static int32_t row = -1;
    if (row >= 0)
        return row;
    const termcaps& c = terminal_caps();
    if (c.kitty)
        row = row_named("kitty");
    else if (c.sixel)
        row = row_named("sixel");
    else if (c.xterm || xterm_term())
        row = row_named("xterm");
    else {
        row = 0;
        fprintf(stderr,
                "%s: this terminal shows no sixel or kitty images and has no Tek window: drawing for a "
                "tek4014 (set KIVODEV, or plot into a picture with outfile NAME.svg)\n",
                this_program.name);
    }
    return row;
}

picture_size fit_picture(const termcaps& c, bool sixel)
{
    // The screen's 4096:3120 shape within 1000 pixels when nothing is told.
    int32_t w = 960, h = 731;
    bool told = false;
    auto bound = [&](int32_t bw, int32_t bh) {
        if (bw <= 0 || bh <= 0)
            return;
        if (!told) {
            w = bw;
            h = bh;
            told = true;
        } else {
            w = w < bw ? w : bw;
            h = h < bh ? h : bh;
        }
    };
    if (sixel)
        bound(c.sixel_max_w, c.sixel_max_h);
    bound(c.win_w, c.win_h);
    if (!told)
        return {w, h};
    // The largest picture of the screen's shape in w x h.
    const int64_t by_h = int64_t{h} * 4096 / 3120;
    if (by_h < w)
        w = static_cast<int32_t>(by_h);
    h = static_cast<int32_t>(int64_t{w} * 3120 / 4096);
    return {w < 1 ? 1 : w, h < 1 ? 1 : h};
}
