// Samples in host order to single reals, in groups of a fixed size so that
// the loop is vectorised. Integers convert by value, doubles round to the
// nearest single, as one conversion of each sample would.
#pragma once

#include <cstdint>

template <typename T>
inline void samples_to_float(const T* __restrict in, int64_t n, float* __restrict out)
{
    constexpr int group = 16;
    int64_t i = 0;
    for (; i + group <= n; i += group)
        for (int j = 0; j < group; j++)
            out[i + j] = static_cast<float>(in[i + j]);
    for (; i < n; i++)
        out[i] = static_cast<float>(in[i]);
}
