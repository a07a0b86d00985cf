// Program entry and run cycle: walks the command-line words, runs each
// keyword's handler and carries out a plot cycle at every `file`, `f` or
// "," after the first word, and once more at the end.
#include <cstdio>

#include "about.h"
#include "date.h"
#include "device.h"
#include "input.h"
#include "kivo.h"
#include "plot.h"
#include "program.h"

namespace {

void trace(const char* line)
{
    puts(line);
    fflush(stdout);
}

// The whole run; `progress` adds the lines the editor's entry prints.
void run_cycle(int argc, char** argv, bool progress)
{
    Argc = argc;
    Argv = argv;
    dtoa_fmt = 1;

    const cmdent* const triggers[] = {findname("file", 0), findname("f", 0), findname(",", 0)};
    if (progress)
        trace("nkivo: before kivo_init");
    if (argc <= 1)
        prt_doc();

    kivo_init();
    if (progress)
        trace("nkivo: after  kivo_init");
    new_glob();
    if (progress)
        trace("nkivo: after new_glob");

    for (Argi = 1; Argi < Argc; Argi++) {
        const cmdent* e = findname(Argv[Argi], Argi == 1 ? 0 : 1);
        if (Argi > 1)
            for (const cmdent* t : triggers)
                if (e == t)
                    plot_etc();
        if (e) {
            xeqcmd(Argv[Argi]);
        } else {
            // Only the first word may be unknown: it is the file name.
            Argi--;
            triggers[0]->handler();
        }
    }

    if (!drawopt.title_)
        drawopt.title_ = " ";
    plot_etc();
    if (popened == 1)
        pclosepl();
}

}  // namespace

const char* program_name() { return this_program.name; }

int kivo_main(int argc, char** argv)
{
    // A lone --help is the usage text; any other lone word is a file name.
    switch (lone_word(argc, argv)) {
    case lone::help: prt_doc();
    case lone::version: return show_version(program_name(), version);
    case lone::none: break;
    }
    run_cycle(argc, argv, false);
    // The plot stream and standard output are complete only once flushed
    // (and the outfile closed); a write that failed anywhere is caught here.
    if (popened)
        dev_close();
    check_stdout();
    // The input stopped at an item that is not a number: what came before
    // it was used, but the run did not do all it was asked to.
    return ascii_bad_items() > 0 ? 1 : 0;
}

// The editor's progress lines are debug traces.
void kivo(int argc, char** argv) { run_cycle(argc, argv, debug != 0); }

void plot_etc()
{
    if (this_program.editor && debug)
        trace("nkivo: inside plot_etc");
    openfile();
    if (ckbot() == 1)
        openfile();
    if (run.show)
        kivo_show();
    else if (run.cat)
        kivo_cat_no_gcvt();
    else
        kivo_plot();
    kivo_init();
}

void xeqcmd(const char* word) { findname(word, 1)->handler(); }
