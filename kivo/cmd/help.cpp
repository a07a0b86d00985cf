// The usage text, the full keyword listing and the listing of chosen
// keywords. Each ends the program with status 0.
#include <cstdio>
#include <cstdlib>

#include "kivo.h"

void prt_doc()
{
    printf("Usage: kivo [options]                %s\n", version);
    printf("\n");
    printf("   Examples of use of kivo quick-plot program:\n");
    printf("\n");
    printf("      kivo file xxxx         plot the entire file xxxx\n");
    printf("      kivo file xxxx top     plot file xxxx on top of screen\n");
    printf("      kivo file xxxx show    show information about file xxxx\n");
    printf("      kivo file xxxx cat     print out values in xxxx\n");
    printf("      kivo f xxxx            cmds may be abbrieviated, f=file\n");
    printf("      kivo xxxx top          if unambiguous 'f' may be omited\n");
    printf("      kivo xxxx fro 870101   plot file starting at Jan 1 1987\n");
    printf("\n");
    printf("      kivo help top bot      print out doc on cmds top & bot\n");
    printf("      kivo help              print out more doc on all cmds\n");
    printf("\n");
    check_stdout();
    exit(0);
}

void prt_hdoc()
{
    printf("Option      nargs    remarks...\n");
    printf("\n");
}

void prt_1doc(const cmdent* e) { printf("%-12s %4d    %s\n", e->name, e->nargs, e->doc); }

void prt_ldoc()
{
    printf("Usage of version %s: kivo [options]\n", version);
    prt_hdoc();
    for (int32_t i = 0; i < ncmd; i++)
        prt_1doc(&cmd[i]);
    exit(0);
}

// The handler of `help`: the keywords after it, or all of them.
void prt_help()
{
    if (Argi + 1 >= Argc)
        prt_ldoc();
    prt_hdoc();
    while (Argi + 1 < Argc)
        prt_1doc(findname(aarg(), 1));
    exit(0);
}
