// Big-endian field access and byte-order conversion of samples.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

inline uint16_t be_get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t be_get32(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
inline uint64_t be_get64(const unsigned char* p) { return uint64_t{be_get32(p)} << 32 | be_get32(p + 4); }

inline void be_put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
inline void be_put32(unsigned char* p, uint32_t v)
{
    be_put16(p, static_cast<uint16_t>(v >> 16));
    be_put16(p + 2, static_cast<uint16_t>(v));
}
inline void be_put64(unsigned char* p, uint64_t v)
{
    be_put32(p, static_cast<uint32_t>(v >> 32));
    be_put32(p + 4, static_cast<uint32_t>(v));
}

// Converts n samples of width w (2, 4 or 8 bytes) between file and host
// order, in place. The conversion is its own inverse. A sample is handled
// as w / 2 16-bit lanes: their order is reversed and the two bytes of each
// swapped. Written so, in groups of a fixed size, the loop is vectorised
// with the instructions of every x86-64 (a swap of whole words is not).
template <int Lanes>
inline void swap_run(unsigned char* p, int64_t n)
{
    constexpr int group = 32 / Lanes;
    const auto swap_group = [](unsigned char* q, auto count) {
        uint16_t in[count * Lanes], out[count * Lanes];
        memcpy(in, q, sizeof in);
        for (int j = 0; j < count; j++)
            for (int l = 0; l < Lanes; l++) {
                const uint16_t v = in[j * Lanes + Lanes - 1 - l];
                out[j * Lanes + l] = static_cast<uint16_t>(v << 8 | v >> 8);
            }
        memcpy(q, out, sizeof out);
    };
    int64_t i = 0;
    for (; i + group <= n; i += group, p += group * Lanes * 2)
        swap_group(p, std::integral_constant<int, group>{});
    for (; i < n; i++, p += Lanes * 2)
        swap_group(p, std::integral_constant<int, 1>{});
}

inline void swap_samples(void* buf, int64_t n, int32_t w)
{
    if constexpr (std::endian::native == std::endian::big)
        return;
    auto* p = static_cast<unsigned char*>(buf);
    switch (w) {
    case 2: swap_run<1>(p, n); break;
    case 4: swap_run<2>(p, n); break;
    case 8: swap_run<4>(p, n); break;
    default: break;
    }
}
