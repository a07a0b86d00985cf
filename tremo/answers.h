// Answers to the dialogue's questions, read from standard input. Numbers
// and single words are read skipping white space; whole-line answers first
// discard the rest of the previous answer's line. When a log is kept, each
// answer is appended to it as soon as it is read (integers "%d", reals "%f",
// words and lines as typed, each on a line of its own), so that the log fed
// back as standard input repeats the dialogue.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

// What end of input at a question prints.
inline constexpr const char* input_ended = "\nEnd of input\n";

struct script;

struct answers {
    std::FILE* in = stdin;
    std::FILE* out = stdout;    // prompts
    std::FILE* err = stderr;    // refusals of answers
    std::FILE* log = nullptr;   // the answer log, when one is kept
    bool pending = false;       // the rest of the last word's line is unread
    script* session = nullptr;  // the answers come from a session file (sessionfile.h)
};

// Each prints the prompt and reads one answer. An answer that is not a
// number where one is asked is discarded to the end of its line and the
// question is asked again. End of input throws fatal with the message.
int ask_int(answers& a, const char* prompt);
float ask_real(answers& a, const char* prompt);
std::pair<float, float> ask_pair(answers& a, const char* prompt);
std::string ask_word(answers& a, const char* prompt);
std::string ask_line(answers& a, const char* prompt, const char* end_message = input_ended);

// A refusal of an answer, printf-style, on `err` after what went to `out`.
void refuse(answers& a, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Creates a file for writing that must not exist yet; failures throw
// fatal "File NAME Exists - Unable To Use It For USE" or "Unable To
// Create KIND File NAME".
std::FILE* open_new_file(const std::string& name, const std::string& use, const std::string& kind);
// Creates the answer log so ("A Log Of Responses Will Be Kept In: %s").
std::FILE* open_log(const std::string& name, std::FILE* out);
