// Big-endian field access and byte-order conversion of samples.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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
// order, in place. The conversion is its own inverse.
template <typename U, U (*swap)(U)>
inline void swap_run(unsigned char* p, int64_t n)
{
    for (int64_t i = 0; i < n; i++, p += sizeof(U)) {
        U v;
        memcpy(&v, p, sizeof v);
        v = swap(v);
        memcpy(p, &v, sizeof v);
    }
}

inline uint16_t bswap16(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t bswap32(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t bswap64(uint64_t v) { return __builtin_bswap64(v); }

inline void swap_samples(void* buf, int64_t n, int32_t w)
{
    if constexpr (std::endian::native == std::endian::big)
        return;
    auto* p = static_cast<unsigned char*>(buf);
    switch (w) {
    case 2: swap_run<uint16_t, bswap16>(p, n); break;
    case 4: swap_run<uint32_t, bswap32>(p, n); break;
    case 8: swap_run<uint64_t, bswap64>(p, n); break;
    default: break;
    }
}
