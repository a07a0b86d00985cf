// Internals of the calendar time axis that its tests reach.
#pragma once

#include <cstdint>

namespace tt {

// The decimal text of n, kept for the life of the process; equal numbers
// share one text.
const char* ntoa(int32_t n);

}  // namespace tt
