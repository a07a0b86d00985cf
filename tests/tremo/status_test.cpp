// The exit status of each kind of ending, and the manual page saying so:
// every case is named under its status in the page's EXIT STATUS.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "session.h"

namespace {

using lines_t = std::vector<std::string>;

// The entries of EXIT STATUS (".TP", a tag line, the text), by tag, each
// text on one line without its macros.
std::map<std::string, std::string> exit_statuses()
{
    std::istringstream page(read_text(MAN_DIR "/tremo.1"));
    std::map<std::string, std::string> entries;
    std::string tag;
    bool in_section = false, want_tag = false;
    for (std::string l; std::getline(page, l);) {
        if (l.starts_with(".SH")) {
            in_section = l == ".SH EXIT STATUS";
            continue;
        }
        if (!in_section)
            continue;
        if (l == ".TP") {
            want_tag = true;
            continue;
        }
        const size_t macro = l.starts_with(".") ? l.find(' ') : 0;
        std::string text = macro == std::string::npos ? "" : l.substr(macro ? macro + 1 : 0);
        for (size_t at; (at = text.find("\\-")) != std::string::npos;)
            text.replace(at, 2, "-");
        if (want_tag) {
            tag = text;
            want_tag = false;
        } else if (!tag.empty()) {
            entries[tag] += text + " ";
        }
    }
    return entries;
}

const lines_t kind1 = {"1", "cat.txt", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n", "n"};

TEST(Status, EachEndingAsTheManualPageHasIt)
{
    struct Case {
        const char* name;
        lines_t answers, args;
        std::map<std::string, std::string> env;
        std::string catalogue;  // cat.txt, unless empty
        int status;
        const char* phrase;  // in the page's entry for the status
    };
    const std::string bad_station = "bbbb\nNOLON 37 35.2        \neeee\n";
    const Case cases[] = {
        {"a complete session", kind1, {}, {}, "\n", 0, "session was complete"},
        {"a missing online day file",
         {"1", "", "1", "0 4.5", "0 10", "1", "2", "880201", "880202", "1", "n", "n"},
         {},
         {},
         "\n",
         0,
         "online data that is missing"},
        {"the usage", {}, {"--help"}, {}, "\n", 0, "--help"},
        {"an option error", kind1, {"bogus", "x"}, {}, "\n", 1, "option error"},
        {"a log file that exists", kind1, {"log", "cat.txt"}, {}, "\n", 1, "log file that exists"},
        // The catalogue file serves as the session file.
        {"a session file with an unknown key",
         {},
         {"session", "cat.txt"},
         {},
         "sreen: full\n",
         1,
         "session file with an unknown key"},
        {"a session file to be written that exists",
         kind1,
         {"log", "new.log", "session", "cat.txt"},
         {},
         "\n",
         1,
         "session file to be written that exists"},
        {"the end of the input", {"1", "cat.txt"}, {}, {}, "\n", 1, "end of the input"},
        {"a station line that cannot be interpreted",
         {"1",    "cat.txt", "6",     "0 5", "0 20", "T",      "1",      "x",       "n", "250000", "d", "37.5",
          "37.8", "119.1",   "118.7", "y",   "2",    "880201", "880202", "map.ovl", "3", "2",      "1", "4"},
         {},
         {},
         bad_station,
         1,
         "station line that cannot be interpreted"},
        {"a named catalogue that cannot be found", kind1, {}, {}, "", 1, "named catalogue cannot be found"},
        {"a program that fails", kind1, {}, {{"STUB_PLOT_STATUS", "2"}}, "\n", 1, "ended with another status"},
    };
    const std::map<std::string, std::string> page = exit_statuses();
    for (const Case& c : cases) {
        session s;
        s.env = c.env;
        if (!c.catalogue.empty())
            s.file("cat.txt", c.catalogue);
        const run_result r = s.run(c.answers, c.args);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
        const auto entry = page.find(std::to_string(c.status));
        ASSERT_NE(entry, page.end()) << "no entry for " << c.status;
        EXPECT_NE(entry->second.find(c.phrase), std::string::npos) << c.name << ": " << entry->second;
        for (const auto& [tag, text] : page)
            if (tag != entry->first) {
                EXPECT_EQ(text.find(c.phrase), std::string::npos) << c.name << " under " << tag;
            }
    }
}

}  // namespace
