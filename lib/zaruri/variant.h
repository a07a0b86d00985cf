// Build switch of the bottle library: ZARURI_FULL is 1 for the full
// variant (four sample types) and 0 for the reduced one (three).
#pragma once

#ifndef ZARURI_FULL
#error "ZARURI_FULL must be defined by the build"
#endif

constexpr bool zaruri_full = ZARURI_FULL != 0;
