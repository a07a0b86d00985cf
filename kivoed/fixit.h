// Fix-it edit commands: one line names an operation on the samples of a
// bottle between two times (delete, add, multiply, or multiply and add),
// optionally only where a sample meets a condition. The editor's menus
// build such lines, the user may type one, and the edit log lists them.
#pragma once

#include <cstdint>

// Longest fix-it line the editor accepts, without its newline.
constexpr int32_t max_fixline = 255;

// The commands, searched in this order: name, fixed words (the command
// word included), the handler that fills a command record, description,
// type code.
struct cmmdrow {
    const char* name;
    int32_t nfixed;
    void (*handler)(int32_t record);
    const char* doc;
    int32_t code;
};
constexpr int32_t ncmmd = 4;
extern const cmmdrow cmmd[ncmmd];

// Condition operators by index: ==, >, <, >=, <=, !=, >< (strictly between).
constexpr int32_t nccode = 7;
extern const char* const ccode[nccode];

// One parsed line.
struct cmdrec {
    int32_t type = 0;             // 0 delete, 1 add, 2 multiply, 3 bothma
    double begin = 0, end = 0;    // time values
    float value = 0, value2 = 0;  // constant or factor; the constant of bothma
    int32_t cond = 0, op = 0;     // condition present, operator index
    float a = 0, b = 0;           // condition values
};
extern cmdrec clist[1];

// The command a word names: a prefix of one name, or one name exactly when
// it is a prefix of several. Ends the process with a message (status 1)
// when the word names none or is ambiguous.
const cmmdrow* findcmd(const char* word);

// As findcmd, but after the message returns null instead of ending the
// process, so that the session can ask again.
const cmmdrow* lookcmd(const char* word);

// True when the word is a number as a whole (the form "%lf" reads).
bool is_number(const char* word);

// True when the command word names a command (as lookcmd, with its
// messages) and every constant of the line (the words after the two times
// up to the command's fixed count) is a number; otherwise prints why and
// returns false, so that the line can be refused before anything changes.
bool fixline_ok(const char* line);

// The editor's message of an error or a refusal, printf-style: on standard
// error, after what was written to standard output (the terminal) so far.
void edmsg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Applies one fix-it line to the bottle `fileout` in place; `filein` gives
// the header fields the times are read against. The edit holds the writers'
// lock of `fileout` (waiting while another writer holds it) and reads the
// header once it holds it. Returns false when no
// recorded sample lies between the two times (nothing changed), else true;
// every failure ends the process with status 1.
bool xhfixit(const char* filein, const char* fileout, const char* line);
