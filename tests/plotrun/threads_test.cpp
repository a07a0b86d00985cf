// The fast path on several threads draws the stream of the one-thread path
// byte for byte, and prints the same: for every sample type, missing runs
// across block and thread edges, plots that begin and end inside a block,
// thinning distances 0, 1 and 4, level and noisy series, spikes at block
// edges, extremes of -0 and 0, the centring on the mean and the median, y
// edges fixed, two bottles in one picture, and bottles of 1, 999, 1000,
// 1001 and 10^7 samples. KIVO_THREADS=1 is the one-thread path.
#include <cmath>
#include <fstream>

#include "bottlefile.h"
#include "fixture.h"
#include "runner.h"

namespace {

using threads = plot_test;

struct outcome {
    int status;
    std::string out, stream;
};

outcome plot_on(const std::string& dir, std::vector<std::string> args, int32_t n)
{
    // The stream file is named in the first cycle, after "f name".
    args.insert(args.begin() + 2, {"outfile", "plot.tek"});
    const std::string stream = dir + "/plot.tek";
    std::remove(stream.c_str());
    const run_result r = run("kivo_nowait", args,
                             {.cwd = dir, .env = {{"KIVODEV", "tek4014"}, {"KIVO_THREADS", std::to_string(n)}}});
    const auto b = read_file(stream);
    return {r.status, r.out, std::string(b.begin(), b.end())};
}

std::vector<double> series(int32_t n, double (*f)(int32_t))
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++)
        v[static_cast<size_t>(i)] = f(i);
    return v;
}

// A slow wave with a little noise, as the benchmark's series.
double wave(int32_t i)
{
    const uint32_t r = static_cast<uint32_t>(i) * 2654435761u >> 8;
    return 100 * std::sin(i / 1500.0) + static_cast<double>(r % 1000) / 5000;
}

void expect_same_for_all_counts(const std::string& dir, const std::vector<std::string>& args)
{
    const outcome one = plot_on(dir, args, 1);
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_FALSE(one.stream.empty());
    for (int32_t n : {2, 3, 8, 16}) {
        SCOPED_TRACE(std::to_string(n) + " threads");
        const outcome many = plot_on(dir, args, n);
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.out, one.out);
        // Not EXPECT_EQ: a difference would print megabytes.
        EXPECT_TRUE(many.stream == one.stream) << many.stream.size() << " bytes against " << one.stream.size();
    }
}

void expect_same_for_all_cases(const std::string& dir, const std::vector<std::vector<std::string>>& cases)
{
    for (const auto& args : cases) {
        std::string what;
        for (const auto& a : args)
            what += a + " ";
        SCOPED_TRACE(what);
        expect_same_for_all_counts(dir, args);
    }
}

}  // namespace

TEST_F(threads, StreamOfTheOneThreadPath)
{
    constexpr int32_t n = 20000;
    for (int32_t type : {T_INT, T_LONG, T_FLOAT, T_DOUBLE})
        bottle("type" + std::to_string(type), series(n, [](int32_t i) { return std::round(wave(i) * 100); }), type);
    bottle("wave", series(n, wave));
    // Missing runs across block edges (1000) and a long one across many
    // chunks; spikes either side of block edges; a level line; noise that
    // moves the beam at almost every sample.
    bottle("gaps", series(n, [](int32_t i) {
               return (i >= 995 && i < 1010) || (i >= 3990 && i < 4100) || (i >= 8000 && i < 12500) ? 32767 : wave(i);
           }));
    bottle("spikes", series(n, [](int32_t i) {
               return i == 999 || i == 1000 || i == 2000 || i == 7999 ? 500.0 : i == 1999 ? -500.0 : 1.0;
           }));
    bottle("level", std::vector<double>(n, 3));
    // Of equal extremes the first is kept: here -0, which the dump shows.
    bottle("zeros", series(n, [](int32_t i) { return i < 500 ? -0.0 : 0.0; }));
    bottle("noise",
           series(n, [](int32_t i) { return static_cast<double>(static_cast<uint32_t>(i) * 2654435761u % 997); }));
    for (int32_t m : {1, 999, 1000, 1001})
        bottle("ramp" + std::to_string(m), series(m, [](int32_t i) { return std::fmod(i * 7.0, 13.0); }));
    bottle("wave2", series(n / 2, wave));

    std::vector<std::vector<std::string>> cases;
    for (const char* f : {"type0", "type1", "type2", "type3", "wave", "gaps", "spikes", "level", "noise"})
        for (const std::vector<std::string>& extra :
             std::vector<std::vector<std::string>>{{}, {"fast", "0"}, {"fast", "1"}, {"dya", "-50", "dyz", "50"}}) {
            cases.push_back({"f", f});
            cases.back().insert(cases.back().end(), extra.begin(), extra.end());
        }
    for (const char* f : {"ramp1", "ramp999", "ramp1000", "ramp1001"})
        cases.push_back({"f", f, "fast", "1"});
    const std::vector<std::vector<std::string>> more = {
        // Begins and ends between samples, inside blocks.
        {"f", "wave", "from", "870101023430", "to", "870110115955"},
        {"f", "gaps", "from", "870101163945", "fast", "1"},
        // A day before the bottle: the first 1440 indices hold no sample.
        {"f", "wave", "from", "861231"},
        {"f", "zeros", "dump"},
        // The centring on the mean (the sum in order) and on the median.
        {"f", "wave", "vert", "30", "average"},
        {"f", "gaps", "median", "-100", "100", "vert", "40"},
        // The second line starts where the first one's state left off.
        {"f", "wave", "fast", "1", ",", "f", "wave2", "fast", "1"},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    expect_same_for_all_cases(dir.path, cases);
}

// The general path (`slow`) takes a long bottle's recorded stretch, past
// the values the reader caches, on several threads in chunks of 4096
// points: its bottles are long enough for a few dozen chunks, with missing
// runs and points outside the data box across chunk edges (which break the
// line, so that those chunks go point by point) and a line that has its
// low address bits sent at a new HiX only (`fast` 4) or always.
TEST_F(threads, GeneralPathStreamOfTheOneThreadPath)
{
    constexpr int32_t n = 150000;
    for (int32_t type : {T_INT, T_LONG, T_FLOAT, T_DOUBLE})
        bottle("type" + std::to_string(type), series(n, [](int32_t i) { return std::round(wave(i) * 100); }), type);
    // The chunks begin at 5001 + 4096 k.
    bottle("gaps", series(n, [](int32_t i) {
               return (i >= 9090 && i < 9105) || (i >= 13190 && i < 30000) || i == 50000 ? 32767 : wave(i);
           }));
    bottle("spikes", series(n, [](int32_t i) {
               return i == 9096 || i == 9097 || i == 60000 ? 500.0 : i == 13193 ? -500.0 : wave(i);
           }));
    bottle("level", std::vector<double>(n, 3));
    bottle("noise",
           series(n, [](int32_t i) { return static_cast<double>(static_cast<uint32_t>(i) * 2654435761u % 997); }));
    bottle("wave2", series(n / 2, wave));

    std::vector<std::vector<std::string>> cases;
    for (const char* f : {"type0", "type1", "type2", "type3", "gaps", "spikes", "level", "noise"})
        for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
                 {}, {"fast", "0"}, {"dya", "-50", "dyz", "50"}, {"padding", "0"}, {"padding", "2"}}) {
            cases.push_back({"f", f, "slow"});
            cases.back().insert(cases.back().end(), extra.begin(), extra.end());
        }
    const std::vector<std::vector<std::string>> more = {
        // Begins and ends inside the bottle, and a day before it.
        {"f", "type2", "slow", "from", "870101023430", "to", "870130115955"},
        {"f", "gaps", "slow", "from", "861231"},
        {"f", "type2", "slow", "dump"},
        // The mean is summed in order on one thread; the median's
        // histogram and the extremes of a fixed width on several.
        {"f", "type2", "slow", "vert", "30", "average"},
        {"f", "gaps", "slow", "median", "-100", "100", "vert", "40"},
        {"f", "type2", "slow", "horz", "100000"},
        {"f", "type2", "slow", "xchgxy", "1"},
        {"f", "type2", "slow", ",", "f", "wave2", "slow"},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    expect_same_for_all_cases(dir.path, cases);
}

TEST_F(threads, TenMillionSamples)
{
    // Written in blocks: the fixture's bottle keeps every sample as a double.
    {
        std::ofstream out(dir / "long", std::ios::binary);
        const bytes_out h = header(JAN1_1987, 60, 0, T_FLOAT, 32767);
        out.write(reinterpret_cast<const char*>(h.b.data()), static_cast<std::streamsize>(h.b.size()));
        for (int32_t i0 = 0; i0 < 10000000; i0 += 100000) {
            bytes_out b;
            for (int32_t i = i0; i < i0 + 100000; i++)
                b.f32(static_cast<float>(100 * std::sin(i / 100000.0) + (i % 5) * 0.05));
            out.write(reinterpret_cast<const char*>(b.b.data()), static_cast<std::streamsize>(b.b.size()));
        }
    }
    expect_same_for_all_counts(dir.path, {"f", "long"});
    expect_same_for_all_counts(dir.path, {"f", "long", "slow"});
}
