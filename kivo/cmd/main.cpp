// The entry of kivo and kivom; standard output is checked at every ending.
#include "about.h"
#include "kivo.h"

int main(int argc, char** argv)
{
    check_output_at_exit("kivo");
    return kivo_main(argc, argv);
}
