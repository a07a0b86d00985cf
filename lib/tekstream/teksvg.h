// The picture of the terminal's screen that a plot stream leaves: SVG of
// the 4096 x 3120 screen, white, with what was drawn after the last erase:
// vectors as lines, points as dots, terminal characters as text.
#pragma once

#include <string>
#include <vector>

#include "tekdecode.h"

std::string tek_svg(const std::vector<tekop>& ops);
