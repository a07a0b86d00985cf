// Asking the terminal what it can show: sixel and kitty graphics images,
// xterm's own features, the sixel image limit and the window size.
#pragma once

#include <cstdint>

struct termcaps {
    bool answered = false;  // any well-formed answer came
    bool sixel = false;     // primary device attributes (CSI c) list 4
    bool kitty = false;     // the kitty graphics query was answered OK
    bool xterm = false;     // secondary device attributes (CSI > c) give 41, the xterm id
    // The largest sixel image, pixels: XTSMGRAPHICS, CSI ? 2 ; 1 ; 0 S
    // answered CSI ? 2 ; 0 ; W ; H S. 0 when not told.
    int32_t sixel_max_w = 0, sixel_max_h = 0;
    // The window, pixels: the tty's window size where it has pixels, else
    // CSI 14 t answered CSI 4 ; H ; W t. 0 when not told.
    int32_t win_w = 0, win_h = 0;
    int32_t cols = 0, rows = 0;  // the tty's window size, cells
};

// Asks the terminal on fd (the controlling terminal, open read-write) and
// reads its answers until the answer to the primary device attributes,
// which every terminal gives and which is asked last, or until timeout_ms
// have passed; it never waits longer. The terminal is in raw mode meanwhile
// and gets its settings back on return. Bytes that are no answer (keys
// typed meanwhile) are read and lost; answers that come after the deadline
// reach the program's input. A descriptor that is not a terminal, or a
// timeout of 0 or less, gives what the tty's window size tells and asks
// nothing.
termcaps query_terminal(int fd, int timeout_ms);

// The controlling terminal, /dev/tty, opened read-write; -1 when there is
// none.
int open_tty();
