// Decoding of a Tektronix 4014 plot stream into what the terminal does with
// it: dark moves, vectors, text in alpha mode, erases and hard copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tekscreen.h"

// The screen: 12-bit x, the tek4014's 3120 visible rows; alpha characters
// in cells of 40 by 66 units, the 3.4 mm by 5.7 mm cell the plot program
// lays its labels out for on the tek4014.
constexpr int32_t tek_width = 4096, tek_height = tek_rows(tek_screen("tek4014").yres);
constexpr int32_t tek_charw = 40, tek_charh = 66;
// The beam after an erase: the left edge of the top text line.
constexpr int32_t tek_home_y = tek_height - tek_charh;

enum class tekkind { move, draw, text, erase, copy };

struct tekop {
    tekkind kind;
    int32_t x = 0, y = 0;  // move, draw: the new beam position; text: its start
    std::string text;      // text: the characters of one line run
};

std::vector<tekop> tek_decode(std::string_view bytes);

// One line for an operation: "move X Y", "draw X Y", "text X Y "AB"" (with
// \" and \\ inside the quotes), "erase", "copy".
std::string tek_line(const tekop& op);
// All operations, each line ended by a newline.
std::string tek_listing(const std::vector<tekop>& ops);
