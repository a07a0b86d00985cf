// What every program of the toolkit answers to a lone --help or --version:
// the toolkit's version (from the build), and the checks of the word.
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

// Flushes standard output: 0, or 1 after "PROGRAM: can't write standard
// output: REASON" on standard error.
int end_output(const char* program);
