// A number that tells objects apart in debug trace lines: the low 32 bits
// of the object's address.
#pragma once

#include <cstdint>

inline unsigned trace_id(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }
