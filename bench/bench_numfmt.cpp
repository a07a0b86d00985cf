// numfmt's conversions against std::to_chars and snprintf, per value, on
// what the listings print: indices (the listing's x), readings with four
// decimals (its y, and bdump's floats) and floats or doubles of random
// bits (every magnitude, mostly far outside the listings' range).
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numfmt.h"

namespace {

constexpr size_t count = 1 << 16;

struct values {
    std::vector<float> index, reading, random;
    std::vector<double> dreading, drandom;
    std::vector<int64_t> shorts;
};

const values& sets()
{
    static const values v = [] {
        values s;
        std::mt19937_64 g(1);
        std::uniform_real_distribution<double> noise(0, 1);
        for (size_t i = 0; i < count; i++) {
            s.index.push_back(static_cast<float>(5000000 + i));
            const double r = std::round((100 * std::sin(static_cast<double>(i) / 1000) + noise(g)) * 1e4) / 1e4;
            s.reading.push_back(static_cast<float>(r));
            s.dreading.push_back(static_cast<float>(r));
            float f;
            do
                f = std::bit_cast<float>(static_cast<uint32_t>(g()));
            while (!std::isfinite(f));
            s.random.push_back(f);
            double d;
            do
                d = std::bit_cast<double>(g());
            while (!std::isfinite(d));
            s.drandom.push_back(d);
            s.shorts.push_back(static_cast<int16_t>(g()));
        }
        return s;
    }();
    return v;
}

// One value a round, appended to a block as the listings append them.
template <class T, class F>
void per_value(benchmark::State& state, const std::vector<T>& in, F put)
{
    static char block[1 << 16];
    char* e = block;
    size_t i = 0;
    for (auto _ : state) {
        e = put(e, in[i++ & (count - 1)]);
        if (e > block + sizeof block - 512)
            e = block;
        benchmark::DoNotOptimize(e);
    }
}

char* gf86(char* o, float v) { return numfmt::put_gf<8, 6>(o, v); }
char* gf157(char* o, float v) { return numfmt::put_gf<15, 7>(o, v); }
char* g86(char* o, float v) { return numfmt::put_g(o, v, 8, 6); }
char* chars_g6(char* o, float v)
{
    return std::to_chars(o, o + 64, static_cast<double>(v), std::chars_format::general, 6).ptr;
}
char* printf_g86(char* o, float v) { return o + snprintf(o, 64, "%8.6g", static_cast<double>(v)); }

char* f184(char* o, double v) { return numfmt::put_f(o, v, 18, 4); }
char* chars_f4(char* o, double v) { return std::to_chars(o, o + 400, v, std::chars_format::fixed, 4).ptr; }
char* printf_f184(char* o, double v) { return o + snprintf(o, 400, "%18.4f", v); }

char* d10(char* o, int64_t v) { return numfmt::put_d(o, v, 10); }
char* printf_d10(char* o, int64_t v) { return o + snprintf(o, 64, "%10ld", static_cast<long>(v)); }

template <class T>
void add(const char* name, const char* set, const std::vector<T>& in, char* (*put)(char*, T))
{
    benchmark::RegisterBenchmark((std::string(name) + "/" + set).c_str(), per_value<T, char* (*)(char*, T)>, in, put);
}

}  // namespace

int main(int argc, char** argv)
{
    const values& s = sets();
    for (const auto& [set, in] : {std::pair{"index", &s.index}, {"reading", &s.reading}, {"random", &s.random}}) {
        add("put_gf<8,6>", set, *in, gf86);
        add("put_gf<15,7>", set, *in, gf157);
        add("put_g %8.6g", set, *in, g86);
        add("to_chars %.6g", set, *in, chars_g6);
        add("snprintf %8.6g", set, *in, printf_g86);
    }
    for (const auto& [set, in] : {std::pair{"reading", &s.dreading}, {"random", &s.drandom}}) {
        add("put_f %18.4f", set, *in, f184);
        add("to_chars %.4f", set, *in, chars_f4);
        add("snprintf %18.4f", set, *in, printf_f184);
    }
    add("put_d %10d", "short", s.shorts, d10);
    add("snprintf %10d", "short", s.shorts, printf_d10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
