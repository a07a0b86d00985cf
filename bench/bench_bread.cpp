// Reading a bottle of 10^7 float samples in runs of 1000 with bread, against
// plain read() of the same file in runs of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "bigend.h"
#include "zaruri.h"

namespace {

constexpr int32_t nsam = 10000000;
constexpr int32_t run = 1000;

const std::string& bottle()
{
    static const std::string path = [] {
        std::string p = "/tmp/bench_bread." + std::to_string(getpid()) + ".bot";
        bhandle* h = bcreat(p.c_str(), 0, 1, BFLOAT);
        std::vector<float> v(1 << 20);
        for (int32_t done = 0; done < nsam; done += static_cast<int32_t>(v.size())) {
            const int32_t n = std::min<int32_t>(static_cast<int32_t>(v.size()), nsam - done);
            for (int32_t i = 0; i < n; i++)
                v[i] = static_cast<float>(done + i);
            bwrite(h, done, n, v.data());
        }
        bclose(h);
        std::atexit([] { unlink(bottle().c_str()); });
        return p;
    }();
    return path;
}

void BM_bread(benchmark::State& state)
{
    std::vector<float> buf(run);
    for (auto _ : state) {
        bhandle* h = bopen(bottle().c_str());
        for (int32_t s = 0; s < nsam; s += run) {
            bread(h, s, run, buf.data());
            benchmark::DoNotOptimize(buf.data());
        }
        bclose(h);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{nsam} * 4);
}

void BM_read(benchmark::State& state)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<unsigned char> buf(chunk);
    for (auto _ : state) {
        const int fd = open(bottle().c_str(), O_RDONLY);
        lseek(fd, BHLEN, SEEK_SET);
        while (read(fd, buf.data(), chunk) > 0)
            benchmark::DoNotOptimize(buf.data());
        close(fd);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{nsam} * 4);
}

}  // namespace

BENCHMARK(BM_bread)->Unit(benchmark::kMillisecond);
// The same run size as bread (4000 bytes), and the page size bread reads in.
BENCHMARK(BM_read)->Arg(run * 4)->Arg(512)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
