// Site settings: the programs tremo starts and the directories it uses.
// Each is fixed when the toolkit is built and may be overridden at run time
// by an environment variable of the same name (an empty value counts as
// unset).
#pragma once

#include <string>

struct site_settings {
    std::string select;   // TREMO_SELECT: catalogue selection program
    std::string plot;     // TREMO_PLOT: plot program
    std::string tekplot;  // TREMO_TEKPLOT: plot program with the tekout option
    std::string overlay;  // TREMO_OVERLAY: printer-overlay program (kind 6)
    std::string online;   // TREMO_ONLINE: online day files, ends with a slash
    std::string tmpdir;   // TMPDIR: where the private temporary directory is made
};

// The built-in values with the environment's overrides.
site_settings load_settings();
