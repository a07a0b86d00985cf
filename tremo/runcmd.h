// Runs a built command line without a shell.
#pragma once

#include "cmdline.h"

// The words are the argument vector; a first word without a slash is looked
// up on PATH as the shell would. Each output file is opened by tremo in
// order (">" truncating, ">>" appending) and the last becomes the program's
// standard output. The program runs in a process group of its own, given
// the terminal's foreground when tremo holds it; when it stops, tremo
// stops alike, and when the interrupt key ended it, tremo ends too. Returns true when the program ran and ended with
// status 0; otherwise a line on standard error names the program and what happened.
bool run_command(const cmdline& c);
