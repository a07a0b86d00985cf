// Sessions of named answers: a file of "key: value" lines, one block per
// plot, the blocks separated by a line "---". Read, a session becomes the
// dialogue's answers in the dialogue's order, and the dialogue runs on them
// with all its checks: an answer a check refuses ends the run with its line
// before anything has run. Written, it holds the answers of a dialogue
// just finished, in the same form.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "params.h"

// One answer of the dialogue and the session line it comes from.
struct scripted_answer {
    std::string text;        // as it would have been typed
    int line = 0;            // in the session file
    std::string key, value;  // of that line, for the messages
    int plot = 0;            // 0..2
};

// A session's answers on their way through the dialogue, which asks its
// questions through ask_scripted: each question takes the next answer; a
// question asked again for the same plot means that a check refused the
// answer before it.
struct script {
    std::string file;
    std::vector<scripted_answer> answers;
    std::string input;    // the answers, one per line, for the dialogue to read
    FILE* out = nullptr;  // what the dialogue prints, kept in memory
    char* said = nullptr;
    size_t said_size = 0;
    size_t mark = 0;              // the end of the last question in said
    size_t next = 0;              // the answer the next question takes
    std::set<std::string> asked;  // the questions of the current plot

    script() = default;
    script(const script&) = delete;
    script& operator=(const script&) = delete;
    ~script();
};

// Reads the session file into s. An unreadable file, an unknown key, a
// missing answer or a value of the wrong form throws fatal with the line:
// "FILE:LINE: ..." (status 1).
void read_session(const std::string& path, script& s);

// Prints the question into s.out and hands the dialogue the next answer.
// A question asked again throws fatal "FILE:LINE: KEY \"VALUE\": REASON",
// the reason being the first line the dialogue printed after the refused
// answer.
void ask_scripted(script& s, const char* question);

// After the dialogue: every answer has been asked for.
void script_finished(const script& s);

// The session of a finished dialogue: each plot's keys in the order the
// dialogue asks for them, but the kind first.
std::string session_text(const run_state& run);

// Creates the session file to be written, which must not exist yet ("The
// Session Will Be Kept In: %s"); failures throw fatal with their message.
std::FILE* open_session(const std::string& name, std::FILE* out);
