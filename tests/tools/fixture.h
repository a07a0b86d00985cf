// What the utility tests share: a private temporary directory per test, and
// bottle files built byte by byte (big-endian), independently of the bottle
// library.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner.h"

enum : int32_t { T_INT = 0, T_LONG = 1, T_FLOAT = 2, T_DOUBLE = 3 };

constexpr double JAN1_1987 = 536457600;  // "870101"
constexpr double JAN1_1988 = 567993600;  // "880101"
constexpr float DAY = 86400;

// Big-endian byte string.
struct be_bytes {
    std::string b;

    be_bytes& u16(uint16_t v)
    {
        b += static_cast<char>(v >> 8);
        b += static_cast<char>(v);
        return *this;
    }
    be_bytes& u32(uint32_t v) { return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v)); }
    be_bytes& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
    be_bytes& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    be_bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    be_bytes& f32(float v)
    {
        uint32_t u;
        memcpy(&u, &v, sizeof u);
        return u32(u);
    }
    be_bytes& f64(double v)
    {
        uint64_t u;
        memcpy(&u, &v, sizeof u);
        return u64(u);
    }
    // One sample of the given type.
    be_bytes& sample(int32_t type, double v)
    {
        switch (type) {
        case T_INT: return i16(static_cast<int16_t>(v));
        case T_LONG: return i32(static_cast<int32_t>(v));
        case T_FLOAT: return f32(static_cast<float>(v));
        default: return f64(v);
        }
    }
};

inline int width_of(int32_t type) { return type == T_INT ? 2 : type == T_DOUBLE ? 8 : 4; }

inline int32_t default_usym(int32_t type)
{
    static const int32_t u[] = {32767, 999999, 999999, 9999999};
    return u[type];
}

struct bottle_desc {
    int32_t type = T_INT;
    std::vector<double> values;
    double beg = JAN1_1987;
    float ivl = DAY;
    int32_t usym = -1;  // -1: the type's default
    int32_t res0 = 0, res1 = 0, res2 = 0;
};

// The complete file of a bottle; nsam is the number of values.
inline std::string bottle_bytes(const bottle_desc& s)
{
    be_bytes o;
    o.i16(349).i16(static_cast<int16_t>(s.res0)).i32(40).f64(s.beg).f32(s.ivl);
    o.i32(static_cast<int32_t>(s.values.size())).i32(s.type);
    o.i32(s.usym == -1 ? default_usym(s.type) : s.usym).i32(s.res1).i32(s.res2);
    for (double v : s.values)
        o.sample(s.type, v);
    return o.b;
}

// Readable form of a byte string for failure messages: the header in its
// fields, then the samples in groups of the given width.
std::string hex(const std::string& bytes, int width = 2);

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // Runs a program with the test directory as working directory.
    run_result run_here(const std::string& program, const std::vector<std::string>& args, run_opts opts = {}) const
    {
        opts.cwd = dir_;
        return run(program, args, opts);
    }

private:
    std::string dir_;
};

// Sample i of a bottle file, decoded from its big-endian bytes.
inline double sample_at(const std::string& file, int32_t type, size_t i)
{
    const int w = width_of(type);
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 40 + i * w;
    uint64_t u = 0;
    for (int k = 0; k < w; k++)
        u = u << 8 | p[k];
    switch (type) {
    case T_INT: return static_cast<int16_t>(u);
    case T_LONG: return static_cast<int32_t>(u);
    case T_FLOAT: {
        float f;
        const auto v = static_cast<uint32_t>(u);
        memcpy(&f, &v, sizeof f);
        return f;
    }
    default: {
        double d;
        memcpy(&d, &u, sizeof d);
        return d;
    }
    }
}
