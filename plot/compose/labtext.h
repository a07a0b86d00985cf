// Storage of the numeric tick label texts: each axis makes its labels
// here, and releases them all once it has drawn them.
#pragma once

#include <cstddef>

// A zeroed text of room for n characters and the terminating NUL; it stays
// valid until lab_release.
char* lab_alloc(size_t n);
// A copy of s in the store.
const char* lab_copy(const char* s);
// Release every text of the store.
void lab_release();
