// Linked into test builds: the terminal's waits are skipped.
#include "device.h"

void dev_pause(unsigned) {}
