// What the fuzz targets share: the input after its first byte (which chooses
// a mode) as a stream to read.
#pragma once

#include <cstdint>
#include <cstdio>

inline FILE* rest_as_stream(const uint8_t* data, size_t size)
{
    return size > 1 ? fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r") : fopen("/dev/null", "r");
}
