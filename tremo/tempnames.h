// The names of the temporary files in the private directory; p is the
// process number, i the plot's index.
#pragma once

#include <string>

std::string selected_file(const std::string& dir, int i, int p);  // rt<i>.<p>: the selection
std::string reduced_file(const std::string& dir, int i, int p);   // rt<i>.<p>c: its reduction
std::string bins_file(const std::string& dir, int i, int p);      // rt<i>.<p>n: kind 8's events per bin
std::string fit_file(const std::string& dir, int i, int p);       // rt<i>.<p>g: kind 8's fitted line
std::string station_file(const std::string& dir, int p);          // rts.<p>: the stations
