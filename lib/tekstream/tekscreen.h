// The screens of the terminal types the plot program drives, in the order
// of its device table, which takes each row's name and resolution from
// here: device units across the full width and height.
#pragma once

#include <cstdint>
#include <cstring>

struct tekscreen {
    const char* name;
    int32_t xres, yres;
};

inline constexpr tekscreen tek_screens[] = {
    {"tek4014", 4095, 3116}, {"tek4010", 4095, 3116}, {"tek4025", 4095, 2000}, {"retrogr", 4095, 3116},
    {"graphon", 4095, 3116}, {"envision", 4095, 3116}, {"oldenvis", 4095, 3116}, {"laser", 4095, 3116},
};
inline constexpr int32_t tek_nscreens = sizeof tek_screens / sizeof tek_screens[0];

// The rows a picture of the screen shows: up to the top address row and the
// step of four units above it, which the 12-bit address still reaches (the
// tek4014's 3116 units fill its 3120 visible rows).
constexpr int32_t tek_rows(const tekscreen& s) { return s.yres + 4; }

// The row whose name matches over the first 7 characters, the last of
// several; -1 for none.
inline int32_t tek_screen_index(const char* name)
{
    int32_t found = -1;
    for (int32_t i = 0; name && i < tek_nscreens; i++)
        if (strncmp(name, tek_screens[i].name, 7) == 0)
            found = i;
    return found;
}
