// The selection runs: for each plot, its catalogue file, or the online file
// of each day of its span, run through the selection program, which appends
// the selected events to the plot's file rt<i>.<p> in the private directory.
#pragma once

#include <string>

#include "cmdline.h"
#include "params.h"
#include "settings.h"

// The online file of the day of time value d: directory, month name in
// lower case, day of month and two-digit year ("feb0188.smp").
std::string online_file(const std::string& dir, double d);

// The selection command of plot i for one catalogue or day file.
cmdline selection_command(const run_state& run, const site_settings& s, int i, const std::string& file);

// Prints "Processing File" with the file and the command line before each
// run, and "Unable to Find File" for a file that cannot be read. Each
// plot's file is made empty first, so a plot with nothing selected draws an
// empty frame.
void run_selections(run_state& run, const site_settings& s);
