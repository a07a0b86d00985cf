// Text for a plot stream, which carries ASCII only: letters outside it are
// written as their ASCII base letters (é as e, ß as ss, Œ as OE) and other
// signs as the nearest ASCII sign or a blank (° as a blank), so that no
// letter is lost. Text is read as UTF-8, and byte by byte as Latin-1 where
// it is not UTF-8.
#pragma once

#include <string>
#include <string_view>

// The ASCII form of s.
std::string ascii_text(std::string_view s);

// The ASCII form of a text to be lettered; the first text of the run that
// had to change gets one note on stderr.
std::string ascii_letters(const char* s);
