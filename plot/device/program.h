// Which plot program these sources are built into; set by the build
// (KIVO_PROG 0 kivo, 1 kivom, 2 kivoed).
#pragma once

#ifndef KIVO_PROG
#error "KIVO_PROG must be defined by the build"
#endif

enum class program { kivo = 0, kivom = 1, kivoed = 2 };
constexpr program this_program = static_cast<program>(KIVO_PROG);
