// Waits for a storage-tube terminal to finish an erase or a hard copy.
#include <unistd.h>

#include "pause.h"

void dev_pause(unsigned seconds) { sleep(seconds); }
