// Bottle open and transfer: the input, less a few bytes taken for the
// windows, is written as a bottle file and opened; then windows of samples
// around the bottle's time span are read with bread and bread1. Built once
// for each variant of the bottle library.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zaruri.h"

namespace {

const std::string& bottle_name()
{
    static const std::string name = "/tmp/kivo-fuzz-bottle-" + std::to_string(getpid()) + ".bot";
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    struct window {
        int32_t k;
        int32_t n;
        uint8_t frac;
        bool one;
    };
    const bool rw = in.ConsumeBool();
    std::vector<window> wins(in.ConsumeIntegralInRange<int>(0, 8));
    for (auto& w : wins) {
        w.k = in.ConsumeIntegralInRange<int32_t>(-100000, 100000);
        w.n = in.ConsumeIntegralInRange<int32_t>(0, 2048);
        w.frac = in.ConsumeIntegral<uint8_t>();
        w.one = in.ConsumeBool();
    }
    const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();

    const std::string& name = bottle_name();
    FILE* f = fopen(name.c_str(), "wb");
    if (!f)
        return 0;
    if (!file.empty())
        fwrite(file.data(), 1, file.size(), f);
    fclose(f);

    bhandle* h = rw ? bopen(name.c_str()) : bopen_read(name.c_str());
    if (h) {
        const double beg = bot_beg(h), ivl = bot_ivl(h);
        (void)bot_end(h);
        (void)bot_nsam(h);
        std::vector<unsigned char> buf;
        for (const auto& w : wins) {
            const double t = beg + (w.k + w.frac / 256.0) * ivl;
            if (w.one) {
                (void)bread1(h, t, w.n - 1024);
            } else {
                buf.assign(static_cast<size_t>(w.n) * 8 + 8, 0);
                bread(h, t, w.n, buf.data());
            }
            (void)bsamnum(h, t);
        }
        unsigned char miss[8];
        bmissing(h, miss);
        bclose(h);
    }
    unlink(name.c_str());
    return 0;
}
