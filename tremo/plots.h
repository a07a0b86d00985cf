// The plot runs: for each plot the reduction its kind needs, then the plot
// program (or, for kind 6, the overlay program) with the generated command
// line; at the end the plots' temporary files are removed.
#pragma once

#include "cmdline.h"
#include "params.h"
#include "reduce.h"
#include "settings.h"

// The plot command of plot i, with " >> tekout" when that option was given.
cmdline plot_command(const run_state& run, const site_settings& s, int i, const reduction& r);

// Prints "Preparing Plot ..." and the terminal line, then each command line
// before it runs.
void run_plots(run_state& run, const site_settings& s);
