// The entry of kivoed; standard output is checked at every ending.
#include "about.h"
#include "kivoed.h"

int main(int argc, char** argv)
{
    check_output_at_exit("kivoed");
    return kivoed_main(argc, argv);
}
