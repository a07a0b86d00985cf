// The limit for the fast path: reads a float bottle in 1 MiB blocks and
// takes the minimum and maximum of every 1000 samples, about the least work
// a plot of the bottle needs. Prints the number of groups and the overall
// range, so that nothing is optimised away.
// Usage: bench_limit bottle
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: bench_limit bottle\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    constexpr size_t block = 1 << 20, group = 1000;
    std::vector<unsigned char> buf(block + 4);
    size_t have = 0;
    bool header = true;
    float lo = FLT_MAX, hi = -FLT_MAX, glo = FLT_MAX, ghi = -FLT_MAX;
    size_t in_group = 0, groups = 0;
    for (;;) {
        const ssize_t n = read(fd, buf.data() + have, block);
        if (n <= 0)
            break;
        have += static_cast<size_t>(n);
        size_t at = 0;
        if (header) {
            if (have < 40)
                continue;
            at = 40;
            header = false;
        }
        for (; at + 4 <= have; at += 4) {
            uint32_t u;
            memcpy(&u, buf.data() + at, 4);
            u = __builtin_bswap32(u);
            float v;
            memcpy(&v, &u, 4);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            if (++in_group == group) {
                glo = std::min(glo, lo);
                ghi = std::max(ghi, hi);
                lo = FLT_MAX;
                hi = -FLT_MAX;
                in_group = 0;
                groups++;
            }
        }
        memmove(buf.data(), buf.data() + at, have - at);
        have -= at;
    }
    close(fd);
    printf("%zu groups, %g .. %g\n", groups + (in_group > 0), static_cast<double>(std::min(glo, lo)),
           static_cast<double>(std::max(ghi, hi)));
    return 0;
}
