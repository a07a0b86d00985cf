// Builds bottle files byte by byte for tests, independently of the library.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct bytes_out {
    std::vector<unsigned char> b;

    bytes_out& u16(uint16_t v)
    {
        b.push_back(static_cast<unsigned char>(v >> 8));
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    bytes_out& u32(uint32_t v) { return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v)); }
    bytes_out& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
    bytes_out& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    bytes_out& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    bytes_out& f32(float v)
    {
        uint32_t u;
        memcpy(&u, &v, 4);
        return u32(u);
    }
    bytes_out& f64(double v)
    {
        uint64_t u;
        memcpy(&u, &v, 8);
        return u64(u);
    }
};

// A 40-byte header; nsam is written as given (the library recounts it).
inline bytes_out header(double beg, float ivl, int32_t nsam, int32_t type, int32_t usym, int16_t magic = 349,
                        int32_t hlen = 40)
{
    bytes_out o;
    o.i16(magic).i16(0).i32(hlen).f64(beg).f32(ivl).i32(nsam).i32(type).i32(usym).i32(0).i32(0);
    return o;
}

inline void write_file(const std::string& path, const std::vector<unsigned char>& b)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::vector<unsigned char> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline uint32_t get32(const std::vector<unsigned char>& b, size_t off)
{
    return uint32_t{b[off]} << 24 | uint32_t{b[off + 1]} << 16 | uint32_t{b[off + 2]} << 8 | b[off + 3];
}
