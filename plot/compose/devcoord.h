// Millimetre-to-device conversion shared by the drawing units.
#pragma once

#include <cstdint>

// Truncates toward zero; values without a device address (not a number,
// beyond 32 bits) are pinned so that the conversion is always defined.
// Without a branch, so that a loop of them can be done several at a time:
// the value converted is always in range.
inline int32_t to_dev(float v)
{
    constexpr float edge = 2147483520.0f;  // the largest float below 2^31
    const float in = ((v == v) & (v > -edge) & (v < edge)) ? v : 0.0f;
    int32_t r = static_cast<int32_t>(in);
    r = v >= edge ? INT32_MAX : r;
    r = v <= -edge ? INT32_MIN : r;
    return r;
}

// The device address of a millimetre position, as the drawing routines
// send it: scaled, moved by the offset of the device window, truncated.
struct devaddr {
    int32_t x, y;
};
devaddr mtodev(float x, float y);
