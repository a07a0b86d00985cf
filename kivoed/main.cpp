#include "kivoed.h"

int main(int argc, char** argv) { return kivoed_main(argc, argv); }
