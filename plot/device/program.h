// How the plot programs built from these sources differ. The plot layers
// are built once; each program links the record this_program of its own
// (traits.cpp, built once for each of kivo, kivom and kivoed), which the
// shared code reads where the programs part.
#pragma once

struct program_traits {
    const char* name;  // "kivo", "kivom" or "kivoed"
    // Tick labels in gcvt's shortest six-digit form ("%.6g"; log labels the
    // shorter of it and "%.0e"); otherwise "%6g".
    bool gcvt_labels;
    // cat lists x, y pairs as "%8g %15.7g"; otherwise "%8g %8g".
    bool wide_listing;
    // The editor: always the tek4014 row (its table gives graphon a text
    // adjustment of its own), boxes only wait, and the run cycle traces.
    bool editor;
};

inline constexpr program_traits kivo_traits{"kivo", true, true, false};
inline constexpr program_traits kivom_traits{"kivom", false, false, false};
inline constexpr program_traits kivoed_traits{"kivoed", false, false, true};

extern const program_traits this_program;
