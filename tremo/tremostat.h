// The station list of a catalogue file, between a line starting "bbbb" and
// one starting "eeee": each line a six-character name, latitude degrees and
// minutes from column 7, longitude (west) degrees and minutes from column
// 15. Writes the overlay's station file, one line per station: latitude and
// the negated longitude, with the name when flag is 0.
#pragma once

#include <cstdio>
#include <string>

// Returns the number of stations, at most 100; reports "%2d Stations Read
// from File %s" on out when there are any. Errors throw fatal.
int tremostat(const std::string& catalogue, const std::string& station_file, int flag, std::FILE* out);
