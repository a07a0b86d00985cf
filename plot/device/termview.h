// Today's terminals as the device layer sees them: the row that `auto`
// takes, what the terminal on standard output tells of itself (asked once,
// through the controlling terminal), and the size of the picture that a
// sixel or kitty row sends it.
#pragma once

#include <cstdint>

#include "termquery.h"

// What the terminal tells, asked at the first call; nothing told where
// there is no controlling terminal.
const termcaps& terminal_caps();

// The row for the terminal: kitty, sixel or xterm as it answers, else the
// tek4014's row after a line on standard error that says how to choose.
int32_t auto_row();

struct picture_size {
    int32_t width, height;
};
// The largest picture of the screen's 4096:3120 shape within what the
// terminal tells (its largest sixel image, for sixel; its window's pixels),
// and 960 x 731 where it tells nothing.
picture_size fit_picture(const termcaps& c, bool sixel);
