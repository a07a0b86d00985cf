// Date texts that keep their century: the form tremo writes into every
// command line and reduced file, so that the programs it starts read the
// same instant for any year from 0 to 9999.
#pragma once

#include <string>

// The first and the last instant such a text can hold.
double earliest_date();
double latest_date();

// "CCYYMMDDhhmmss" of t (GMT, or the local time of zone), with ".mmm" when
// t has milliseconds. t must lie within earliest_date() .. latest_date().
std::string century_date(double t);
