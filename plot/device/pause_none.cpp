// Linked into test builds: the terminal's waits are skipped.
#include "pause.h"

void dev_pause(unsigned) {}
