// Runs one of the built programs as a child process, without a shell: an
// argument vector in, the standard input text fed, standard output, standard
// error and the exit status captured.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct run_opts {
    std::string input;                       // standard input text
    std::string cwd;                         // working directory; empty: the test's own
    std::map<std::string, std::string> env;  // variables set over the inherited environment
    std::optional<rlim_t> file_size_limit;   // RLIMIT_FSIZE of the child, bytes
    std::optional<mode_t> umask;
    std::string stdout_path;          // standard output to this file (then not captured)
    std::optional<rlim_t> cpu_limit;  // RLIMIT_CPU of the child, seconds
    bool stderr_to_stdout = false;    // standard error into standard output, as a terminal shows both
};

struct run_result {
    int status = -1;  // exit status, or 128 + signal number
    std::string out, err;
};

// Runs BIN_DIR/program (or program, a path from the root) with the given
// arguments (argv[0] is the program's path).
run_result run(const std::string& program, const std::vector<std::string>& args, const run_opts& opts = {});

std::string bin_path(const std::string& program);

// The lines of a program's output, without their newlines.
std::vector<std::string> lines(const std::string& text);
