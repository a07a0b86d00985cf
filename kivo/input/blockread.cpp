// The bottle's samples a stretch at a time, for the threads of the long
// bottle paths.
#include "blockread.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bigend.h"
#include "kkthin.h"
#include "tofloat.h"

namespace {

// n samples of width w from file order to host order, in place.
// (By shifts, which both builds do several at a time.)
KK_CLONES void host_order(void* raw, int64_t n, int32_t w)
{
    if constexpr (std::endian::native == std::endian::big)
        return;
    switch (w) {
    case 2: {
        auto* p = static_cast<uint16_t*>(raw);
        for (int64_t i = 0; i < n; i++)
            p[i] = static_cast<uint16_t>(p[i] << 8 | p[i] >> 8);
        break;
    }
    case 4: {
        auto* p = static_cast<uint32_t*>(raw);
        for (int64_t i = 0; i < n; i++) {
            const uint32_t v = p[i];
            p[i] = v << 24 | (v & 0xff00) << 8 | (v >> 8 & 0xff00) | v >> 24;
        }
        break;
    }
    default: {
        auto* p = static_cast<uint64_t*>(raw);
        for (int64_t i = 0; i < n; i++)
            p[i] = __builtin_bswap64(p[i]);
        break;
    }
    }
}

}  // namespace

blockreader::blockreader(int64_t most)
    : type_(bot_type(bp)), width_(bwidth[type_]), nsam_(bot_nsam(bp)), cap_(most + 8),
      raw_(static_cast<size_t>(cap_ * width_ + 7) / 8)
{
    unsigned char m[8];
    bmissing(bp, m);
    convert(m, 1, &missing_);
}

const float* blockreader::get(int64_t s, int64_t n, float* y)
{
    const int64_t a = std::clamp<int64_t>(s, 0, nsam_), e = std::clamp<int64_t>(s + n, 0, nsam_);
    if (a < e && (a < lo_ || e > hi_)) {
        const int64_t got = bpread(bp, a, std::min(cap_, nsam_ - a), raw_.data());
        lo_ = a;
        hi_ = a + std::max<int64_t>(got, 0);
        host_order(raw_.data(), hi_ - lo_, width_);
        if (e > hi_)
            return nullptr;
    }
    const unsigned char* at = reinterpret_cast<const unsigned char*>(raw_.data()) + (a - lo_) * width_;
    if (type_ == BFLOAT && a == s && e - a == n)
        return reinterpret_cast<const float*>(at);
    const int64_t before = std::min(std::max<int64_t>(a, s) - s, n);
    std::fill(y, y + before, missing_);
    if (a < e)
        convert(at, e - a, y + before);
    std::fill(y + std::max(before, e - s), y + n, missing_);
    return y;
}

void blockreader::convert(const unsigned char* in, int64_t n, float* y) const
{
    switch (type_) {
    case BINT: samples_to_float(reinterpret_cast<const int16_t*>(in), n, y); break;
    case BLONG: samples_to_float(reinterpret_cast<const int32_t*>(in), n, y); break;
    case BFLOAT: memcpy(y, in, static_cast<size_t>(n) * sizeof(float)); break;
    default: samples_to_float(reinterpret_cast<const double*>(in), n, y); break;
    }
}
