// The picture of the terminal's screen that a plot stream leaves: SVG of
// the screen, 4096 units wide and `rows` high (the tek4014's 3120 unless
// given), white, with what was drawn after the last erase: vectors as
// lines, points as dots, terminal characters as text.
#pragma once

#include <string>
#include <vector>

#include "tekdecode.h"

std::string tek_svg(const std::vector<tekop>& ops, int32_t rows = tek_height);
