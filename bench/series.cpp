// Writes the benchmark series as a float bottle: n samples of
// 100 sin(i / 100000) plus uniform noise of 0.2, one minute apart from
// 880101, without going through text.
// Usage: bench_series n bottle
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bigend.h"
#include "zaruri.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: bench_series n bottle\n");
        return 2;
    }
    const long long n = atoll(argv[1]);
    FILE* f = fopen(argv[2], "wb");
    if (!f || n < 0 || n > INT32_MAX) {
        fprintf(stderr, "bench_series: can't write %s\n", argv[2]);
        return 1;
    }
    bheader h{};
    sethead(&h, 567993600.0, 60, static_cast<int32_t>(n), BFLOAT);
    unsigned char head[BHLEN];
    bhead_encode(&h, head);
    fwrite(head, 1, BHLEN, f);
    std::vector<float> block(1 << 16);
    unsigned long long seed = 1;
    for (long long i = 0; i < n;) {
        const long long m = std::min<long long>(n - i, static_cast<long long>(block.size()));
        for (long long k = 0; k < m; k++, i++) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const double noise = static_cast<double>(seed >> 11) / 9007199254740992.0;
            block[static_cast<size_t>(k)] = static_cast<float>(100 * std::sin(static_cast<double>(i) / 100000) +
                                                               0.2 * noise);
        }
        swap_samples(block.data(), m, 4);
        fwrite(block.data(), 4, static_cast<size_t>(m), f);
    }
    return fclose(f) == 0 ? 0 : 1;
}
