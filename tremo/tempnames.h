// The names of the temporary files in the private directory; p is the
// process number, i the plot's index.
#pragma once

#include <string>

std::string selected_file(const std::string& dir, int i, int p);  // rt<i>.<p>: the selection
std::string reduced_file(const std::string& dir, int i, int p);   // rt<i>.<p>c: its reduction
std::string station_file(const std::string& dir, int p);          // rts.<p>: the stations
