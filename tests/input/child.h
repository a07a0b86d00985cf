// Runs a piece of the program in a forked child, so that fatal exits, the
// device stream and standard input can be tested: the child's standard
// input is the given text, its standard output and standard error are
// captured.
#pragma once

#include <functional>
#include <string>

struct child_result {
    int status = -1;  // exit status, or 128 + signal number
    std::string out, err;
};

// The body's normal end exits with status 0.
child_result in_child(const std::function<void()>& body, const std::string& input = "");
