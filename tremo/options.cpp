#include "options.h"

#include <string_view>

#include "fatal.h"

namespace {

struct option_row {
    const char* name;
    std::optional<std::string> options::*field;
};

constexpr option_row table[] = {
    {"log", &options::log},
    {"pout", &options::pout},
    {"tekout", &options::tekout},
    {"session", &options::session},
};

const option_row& match(std::string_view word)
{
    for (const option_row& r : table)
        if (word == r.name)
            return r;
    const option_row* found = nullptr;
    std::string cf;
    int n = 0;
    for (const option_row& r : table)
        if (std::string_view(r.name).starts_with(word)) {
            found = &r;
            cf += std::string(r.name) + " ";
            n++;
        }
    if (n == 1)
        return *found;
    if (n == 0)
        throw fatal{"tremo option \"" + std::string(word) + "\" not known\n"};
    throw fatal{"tremo option \"" + std::string(word) + "\" is ambiguous, cf:  " + cf + "\n"};
}

}  // namespace

const char tremo_usage[] =
    "usage: tremo [log file] [pout file] [tekout file] [session file]\n"
    "Asks on the terminal for up to three plots of an earthquake catalogue, picks\n"
    "their events with the catalogue selection program and draws them with kivo.\n"
    "  log file      keep every answer in the new file, one per line\n"
    "  pout file     recorded only\n"
    "  tekout file   append the plot output to the file\n"
    "  session file  take the answers from the session file (key: value lines,\n"
    "                a line --- between plots); with log, write the session\n"
    "                into the new file instead\n"
    "The option names may be abbreviated.\n";

options parse_options(int argc, char** argv)
{
    options o;
    for (int i = 1; i < argc; i += 2) {
        const option_row& r = match(argv[i]);
        if (i + 1 >= argc)
            throw fatal{"not enough args\n"};
        o.*r.field = argv[i + 1];
    }
    return o;
}
