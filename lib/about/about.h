// What every program of the toolkit answers to a lone --help or --version:
// the toolkit's version (from the build), and the checks of the word. And
// the check, at every ending of a program, that its standard output was
// written.
#pragma once

// The toolkit's version, as the build names it ("1.0.0").
extern const char toolkit_version[];

// What the command line asks for when its only argument is --help or
// --version; any other command line asks for neither.
enum class lone { none, help, version };
lone lone_word(int argc, char** argv);

// Prints "PROGRAM (kivo toolkit) VERSION" and, for a program with a
// version of its own, "kivo version OWN"; returns end_output's status.
int show_version(const char* program, const char* own = nullptr);

// Prints a usage text; returns end_output's status.
int show_usage(const char* program, const char* text);

// Flushes standard output: 0, or output_failed's 1.
int end_output(const char* program);

// Reports that a write to standard output failed with error err: "PROGRAM:
// can't write standard output: REASON" on standard error, without the
// reason when err is 0 (a write that failed earlier, its error gone with
// the bytes it dropped). Returns 1, the status of the run.
int output_failed(const char* program, int err);

// Notes that a failure of standard output has been reported with a message
// of the caller's own, so that the check at the end does not repeat it.
void output_reported();

// Makes every ending of the program check standard output, a return from
// main as well as exit from anywhere: it is flushed and closed, and when a
// write to it failed on the way and no message said so yet, output_failed
// reports it and the status becomes 1. The toolkit's programs fail with
// status 1, so one that is failing already keeps its status. Called first
// thing in main.
void check_output_at_exit(const char* program);
