// The writers' locks behind the bottle handles: one exclusive flock per
// file, shared by every handle this process has open for writing on it.
#pragma once

#include <sys/stat.h>

// Takes the lock of the file open on fd (st its status), waiting for
// another writer that holds it, or shares the one this process holds.
void bhold(int fd, const struct stat& st, const char* name);
// Gives up one share of the lock of the file dev, ino; the last share
// releases it.
void brelease(dev_t dev, ino_t ino);
