// The mouse as the crosshair, on a terminal that shows the plot as an
// image at the top-left corner of its screen.
#pragma once

#include <cstdint>

// Where the picture is: its size on the screen, the size of a character
// cell, pixels, and the Tek rows of the screen it shows (3120).
struct picture_place {
    int32_t width_px, height_px;
    int32_t cell_w, cell_h;
    int32_t rows;
};

// Turns mouse reporting on (any-event tracking with SGR reports, in pixels
// where the terminal has them), waits for a button press or a key, turns
// reporting off again and gives the pick as the crosshair would: the key
// (a blank for a button) and the Tek address (x, y), 0..4092 in steps of
// 4, of where the pointer was. A key struck before the pointer was
// reported picks (0, 0). Returns false at the end of input (or its EOF
// character) and for a place without a size.
//
// in_fd is in non-canonical mode without echo meanwhile; the signal keys
// still work, and a signal that ends the program gives the terminal its
// settings back first. The pointer takes the shape of a cross where the
// terminal can change it.
bool mouse_pick(int in_fd, int out_fd, const picture_place& place, char* key, int32_t* x, int32_t* y);
