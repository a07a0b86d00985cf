// Every one of the 2^32 floats in both listing shapes, "%8.6g" and
// "%15.7g", against the C library's printf; minutes of work shared out
// over up to eight threads, so it runs only when asked for (README).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "numfmt.h"

namespace {

TEST(PutGfExhaustive, EveryFloatAgreesWithPrintf)
{
    const auto start = std::chrono::steady_clock::now();
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<uint64_t> mismatches{0};
    std::mutex report;
    std::vector<std::string> first;  // the first few, for the failure message
    const auto check = [&](uint64_t from, uint64_t to) {
        for (uint64_t bits = from; bits < to; bits++) {
            const auto v = std::bit_cast<float>(static_cast<uint32_t>(bits));
            char want[64], got[64];
            snprintf(want, sizeof want, "%8.6g", static_cast<double>(v));
            const bool ok6 = std::string_view(got, numfmt::put_gf<8, 6>(got, v)) == want;
            snprintf(want, sizeof want, "%15.7g", static_cast<double>(v));
            const bool ok7 = std::string_view(got, numfmt::put_gf<15, 7>(got, v)) == want;
            if (!ok6 || !ok7) {
                mismatches++;
                const std::lock_guard lock(report);
                if (first.size() < 10)
                    first.push_back(std::to_string(bits) + (ok6 ? " %15.7g" : " %8.6g"));
            }
        }
    };
    std::vector<std::thread> pool;
    const uint64_t all = uint64_t{1} << 32;
    for (unsigned t = 0; t < threads; t++)
        pool.emplace_back(check, all * t / threads, all * (t + 1) / threads);
    for (auto& t : pool)
        t.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    printf("%llu mismatches in 2^32 floats, %.0f s on %u threads\n", static_cast<unsigned long long>(mismatches.load()),
           took.count(), threads);
    std::string which;
    for (const auto& f : first)
        which += " " + f;
    EXPECT_EQ(mismatches.load(), 0u) << "first bits:" << which;
}

}  // namespace
