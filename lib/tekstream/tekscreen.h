// The screens of the terminal types the plot program drives: device units
// across the full width and height. Each row of its device table names the
// screen it takes its name and resolution from.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

struct tekscreen {
    const char* name;
    int32_t xres, yres;
};

inline constexpr tekscreen tek_screens[] = {
    {"tek4014", 4095, 3116},
    {"tek4010", 4095, 3116},
    {"tek4025", 4095, 2000},
    {"retrogr", 4095, 3116},
    {"graphon", 4095, 3116},
    {"envision", 4095, 3116},
    {"oldenvis", 4095, 3116},
    {"laser", 4095, 3116},
    // Today's terminals, which show the tek4014's screen: xterm's Tek
    // window, and sixel and kitty graphics images of it.
    {"xterm", 4095, 3116},
    {"sixel", 4095, 3116},
    {"kitty", 4095, 3116},
};
inline constexpr int32_t tek_nscreens = sizeof tek_screens / sizeof tek_screens[0];

// The screen of the terminal type of that name; a name that is none of
// them does not compile.
consteval tekscreen tek_screen(std::string_view name)
{
    for (const tekscreen& s : tek_screens)
        if (s.name == name)
            return s;
    throw "no terminal type of that name";
}

// The rows a picture of a screen yres units high shows: up to the top
// address row and the step of four units above it, which the 12-bit address
// still reaches (the tek4014's 3116 units fill its 3120 visible rows).
constexpr int32_t tek_rows(int32_t yres) { return yres + 4; }

// Whether a device name selects the terminal type of that name: the first 7
// characters match.
inline bool tek_selects(const char* name, const char* type) { return strncmp(name, type, 7) == 0; }

// The screen that the name selects, the last of several; -1 for none.
inline int32_t tek_screen_index(const char* name)
{
    int32_t found = -1;
    for (int32_t i = 0; name && i < tek_nscreens; i++)
        if (tek_selects(name, tek_screens[i].name))
            found = i;
    return found;
}
