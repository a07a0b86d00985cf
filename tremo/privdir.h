// The private temporary directory of one run: made with mkdtemp (mode 0700)
// under the site's temporary directory, and removed with everything in it
// at every ending: the end of the run, an ending on an error, and SIGINT,
// SIGTERM or SIGHUP (after which the signal ends tremo as it would have).
// A program running then is ended first: the signal goes to its process
// group, and tremo waits for it (five seconds, then it is killed), so that
// nothing is left working on the files.
#pragma once

#include <string>
#include <sys/types.h>

// Makes the directory and arms its removal; the names of the files the run
// may leave there follow from the process number. Throws fatal when the
// directory cannot be made.
std::string make_private_dir(const std::string& under, int process_number);

// Removes the directory and its files; does nothing when there is none.
void remove_private_dir();

// The program tremo waits for (0: none), the leader of its own process
// group, and the terminal whose foreground it was given (-1: none), which
// an ending signal takes back.
void set_running_child(pid_t pid, int terminal);
