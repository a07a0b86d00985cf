// Fix-it edit commands: one line names an operation on the samples of a
// bottle between two times (delete, add, multiply, or multiply and add),
// optionally only where a sample meets a condition. The editor's menus
// build such lines, the user may type one, and the edit log lists them.
#pragma once

#include <cstdint>

// Longest fix-it line the editor accepts, without its newline.
constexpr int32_t max_fixline = 255;

// Applies one fix-it line to the bottle `fileout` in place; `filein` gives
// the header fields the times are read against. Returns when done; every
// failure ends the process with status 1.
void xhfixit(const char* filein, const char* fileout, const char* line);
