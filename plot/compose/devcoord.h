// Millimetre-to-device conversion shared by the drawing units.
#pragma once

#include <cstdint>

// Truncates toward zero; values without a device address (not a number,
// beyond 32 bits) are pinned so that the conversion is always defined.
inline int32_t to_dev(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    if (v <= -2147483520.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The device address of a millimetre position, as the drawing routines
// send it: scaled, moved by the offset of the device window, truncated.
struct devaddr {
    int32_t x, y;
};
devaddr mtodev(float x, float y);
