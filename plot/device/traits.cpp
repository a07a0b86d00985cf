// The record this_program of one plot program, chosen by the build
// (KIVO_PROG 0 kivo, 1 kivom, 2 kivoed).
#include "program.h"

#if KIVO_PROG == 0
const program_traits this_program = kivo_traits;
#elif KIVO_PROG == 1
const program_traits this_program = kivom_traits;
#elif KIVO_PROG == 2
const program_traits this_program = kivoed_traits;
#else
#error "KIVO_PROG must be 0, 1 or 2"
#endif
