// The picture of the terminal's screen that a plot stream leaves: the
// screen, 4096 units wide and `rows` high (the tek4014's 3120 unless given,
// tek_rows of another terminal type's screen), white, with what was drawn
// after the last erase: vectors as lines, points as dots, terminal
// characters as text. The marks of the picture are shared by its SVG form
// here and its PNG and PDF forms (tekpng.h, tekpdf.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tekdecode.h"

// The picture's size in pixels, a quarter of the screen's units; the line
// width, the dots' radius and the text's font size, in screen units.
constexpr int32_t tek_pixels(int32_t units) { return units / 4; }
constexpr int32_t tek_pixels_x = tek_pixels(tek_width);
constexpr int32_t tek_pen = 4, tek_dot_radius = 4, tek_font_size = 54;

enum class markkind { line, dot, text };

// One mark in picture coordinates: screen units with y downwards.
struct tekmark {
    markkind kind;
    int32_t x1 = 0, y1 = 0;  // line: start; dot: centre; text: start of the baseline
    int32_t x2 = 0, y2 = 0;  // line: end; text: x2 the length the text fills
    std::string text;
};

std::vector<tekmark> tek_marks(const std::vector<tekop>& ops, int32_t rows = tek_height);

std::string tek_svg(const std::vector<tekop>& ops, int32_t rows = tek_height);
