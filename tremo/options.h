// The command-line options: tremo [option file] ...
#pragma once

#include <optional>
#include <string>

struct options {
    std::optional<std::string> log;     // keep a log of all answers in this file
    std::optional<std::string> pout;    // recorded, no further use
    std::optional<std::string> tekout;  // append the plot output to this file
    // Without log: take the answers from this session file; with log:
    // write the session into it as well.
    std::optional<std::string> session;
};

// The usage text of a lone --help.
extern const char tremo_usage[];

// Names are matched like the plot program's keywords: an exact name wins,
// else a unique prefix. Errors throw fatal with the message.
options parse_options(int argc, char** argv);
