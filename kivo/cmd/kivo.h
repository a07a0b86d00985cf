// The plot program's command language and run cycle: argument state, the
// run state that keywords set for one plot cycle, the deferred drawing
// queue, the fatal exit, keyword matching, argument fetching and help.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "input.h"

// ---- Argument state ---------------------------------------------------
extern int32_t Argc;
extern char** Argv;
extern int32_t Argi;
extern const char* version;  // "29 Jan 87"

// ---- Run state -------------------------------------------------------------
// The record `run` (runstate.h) holds what the keywords of one plot cycle
// ask for; kivo_init resets it.

// ---- Process-lifetime state (never reset) ---------------------------------
// (debug, Debug, verbose, pdebug: record.h.)
extern const char* host;
extern const char* server;
extern int32_t bin_out;

void kivo_init();
void plot_etc();
void xeqcmd(const char* word);

// The run cycle as a function, for the editor: the same as main, with
// progress lines when `debug` is on, returning to the caller.
void kivo(int argc, char** argv);
int kivo_main(int argc, char** argv);
// "kivo", "kivom" or "kivoed": the build this is.
const char* program_name();

namespace kivocmd {
// Fatal exit: closes the device when open, prints the message and a
// newline on standard error, ends the program with status 1.
[[noreturn]] void err(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void verr(const char* fmt, va_list ap);
}  // namespace kivocmd

// ---- Keywords -----------------------------------------------------------
// Rows are made by row and shown_as (store.h), which take the handler's
// argument count from its type.
struct cmdent {
    void (*handler)();
    int32_t nargs;  // shown by the help listing only: `takes`, or a display value of a shown_as row
    int32_t takes;  // the arguments the handler fetches
    int32_t flag;   // 0 in every row; nothing reads it (the row layout keeps it)
    const char* name;
    const char* doc;
};
extern const cmdent cmd[];
extern const int32_t ncmd;  // 204

const cmdent* findname(const char* word, int32_t report);
// The keyword a word names, without a word on failure: null when it names
// none (count 0) or abbreviates several (count > 1).
const cmdent* matchname(const char* word, int32_t* count);
const char* aarg();
int32_t iarg();
double narg();
double darg();
double AtoF(const char* s);

[[noreturn]] void prt_doc();
[[noreturn]] void prt_ldoc();
[[noreturn]] void prt_help();
void prt_hdoc();
void prt_1doc(const cmdent* e);
