// Sample transfer by time: runs read and written through the page buffer,
// with the bottle's missing value outside the recorded samples; and runs of
// recorded samples read past it, for readers on several threads.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "bigend.h"
#include "tofloat.h"
#include "variant.h"
#include "zaruri.h"

namespace {

int32_t width(const bhandle* h) { return bwidth[h->type]; }

unsigned char* elem(void* buf, int64_t j, int32_t w) { return static_cast<unsigned char*>(buf) + j * w; }

// Fills samples from up to, but not including, to, counted from the start of buf, in host order;
// an empty range writes nothing.
void fill_missing(const bhandle* h, void* buf, int64_t from, int64_t to)
{
    const int32_t w = width(h);
    unsigned char m[8];
    bmissing(h, m);
    for (int64_t j = from; j < to; j++)
        memcpy(elem(buf, j, w), m, static_cast<size_t>(w));
}

// The recorded samples from s on are read into dst; a file cut short since
// it was opened (so that they are not all there) ends the program.
void get_samples(bhandle* h, int64_t s, int64_t n, int32_t w, void* dst)
{
    if (getb(h->pb, h->hlen + s * w, n * w, dst) != 0) {
        fprintf(stderr, "bread: the file ends before sample %lld of %ld: it was cut short\n",
                static_cast<long long>(s + n - 1), static_cast<long>(h->nsam));
        fflush(stdout);
        exit(1);
    }
}

// Samples are addressed with 32-bit numbers; runs end there.
constexpr int64_t maxsam = INT32_MAX;

}  // namespace

void bmissing(const bhandle* h, void* sample)
{
    const int32_t u = h->usym;
    switch (h->type) {
    case BINT: {
        const auto v = static_cast<int16_t>(static_cast<uint16_t>(u));
        memcpy(sample, &v, sizeof v);
        break;
    }
    case BLONG: memcpy(sample, &u, sizeof u); break;
    case BFLOAT: {
        const auto v = static_cast<float>(u);
        memcpy(sample, &v, sizeof v);
        break;
    }
    default: {
        const auto v = static_cast<double>(static_cast<float>(u));
        memcpy(sample, &v, sizeof v);
        break;
    }
    }
}

void bread(bhandle* h, double t, int32_t n, void* buf)
{
    if (n <= 0)
        return;
    const int64_t s = bsamnum(h, t), e = s + n, N = h->nsam;
    const int32_t w = width(h);
    if (s < 0)
        fill_missing(h, buf, 0, std::min<int64_t>(-s, n));
    if (s < N && e > 0) {
        const int64_t lo = std::max<int64_t>(s, 0), hi = std::min(e, N);
        unsigned char* dst = elem(buf, lo - s, w);
        get_samples(h, lo, hi - lo, w, dst);
        swap_samples(dst, hi - lo, w);
    }
    if (e > N)
        fill_missing(h, buf, std::max(s, N) - s, n);
}

float bread1(bhandle* h, double t, int32_t k)
{
    const int64_t i = static_cast<int64_t>(bsamnum(h, t)) + k;
    if (i < 0 || i >= h->nsam)
        return static_cast<float>(h->usym);
    const int32_t w = width(h);
    unsigned char b[8];
    get_samples(h, i, 1, w, b);
    double v;
    switch (h->type) {
    case BINT: v = static_cast<int16_t>(be_get16(b)); break;
    case BLONG: v = static_cast<int32_t>(be_get32(b)); break;
    case BFLOAT: v = std::bit_cast<float>(be_get32(b)); break;
    default:
        if constexpr (zaruri_full) {
            v = std::bit_cast<double>(be_get64(b));
            break;
        }
        return static_cast<float>(h->usym);
    }
    return static_cast<float>(v);
}

void bread1n(bhandle* h, double t, int32_t k, int32_t n, float* out)
{
    if (n <= 0)
        return;
    const int64_t s = static_cast<int64_t>(bsamnum(h, t)) + k, e = s + n, N = h->nsam;
    const auto missing = static_cast<float>(h->usym);
    const int64_t lo = std::clamp<int64_t>(s, 0, N), hi = std::clamp<int64_t>(e, 0, N);
    for (int64_t i = s; i < std::min(e, lo); i++)
        out[i - s] = missing;
    for (int64_t i = std::max(s, hi); i < e; i++)
        out[i - s] = missing;
    if (lo >= hi)
        return;
    const int32_t w = width(h);
    // Aligned for any sample type.
    union {
        int16_t i[2048];
        int32_t l[1024];
        float f[1024];
        double d[512];
    } raw;
    for (int64_t i = lo; i < hi;) {
        const int64_t m = std::min<int64_t>(hi - i, static_cast<int64_t>(sizeof raw) / w);
        get_samples(h, i, m, w, &raw);
        swap_samples(&raw, m, w);
        float* o = out + (i - s);
        switch (h->type) {
        case BINT: samples_to_float(raw.i, m, o); break;
        case BLONG: samples_to_float(raw.l, m, o); break;
        case BFLOAT: std::copy(raw.f, raw.f + m, o); break;
        default:
            if constexpr (zaruri_full)
                samples_to_float(raw.d, m, o);
            else
                std::fill(o, o + m, missing);
            break;
        }
        i += m;
    }
}

// Overwrites or extends the record. Samples that would fall before sample 0 are dropped, as are
// those past the 32-bit limit.
void bwrite(bhandle* h, double t, int32_t n, const void* buf)
{
    if (n <= 0)
        return;
    const int64_t s = bsamnum(h, t), N = h->nsam;
    const int64_t e = std::min(s + n, maxsam);
    const int32_t w = width(h);
    // A run starting beyond the end first fills the gap: with 100 samples and s = 105, samples 100
    // to 104 become missing values. The value is swapped to file order once, then stored
    // repeatedly.
    if (s > N) {
        unsigned char m[8];
        bmissing(h, m);
        swap_samples(m, 1, w);
        for (int64_t k = N; k < s && k < maxsam; k++)
            putb(h->pb, h->hlen + k * w, w, m);
    }
    if (e > 0) {
        // Converted to file order a chunk at a time, so the caller's array
        // stays as it was.
        unsigned char chunk[8192];
        const int64_t per = static_cast<int64_t>(sizeof chunk) / w;
        // k is a file sample and k - s its place in buf, so a run from sample -3 starts copying at
        // the fourth element.
        for (int64_t k = std::max<int64_t>(s, 0); k < e; k += per) {
            const int64_t m = std::min(per, e - k);
            memcpy(chunk, static_cast<const unsigned char*>(buf) + (k - s) * w, static_cast<size_t>(m * w));
            swap_samples(chunk, m, w);
            putb(h->pb, h->hlen + k * w, m * w, chunk);
        }
    }
    // The count grows but never shrinks; bclose writes it to the file's header.
    h->nsam = static_cast<int32_t>(std::max(N, e));
}

int64_t bpread(const bhandle* h, int64_t s, int64_t n, void* buf)
{
    const int32_t w = width(h);
    auto* out = static_cast<unsigned char*>(buf);
    const int64_t want = n * w;
    int64_t got = 0;
    while (got < want) {
        const ssize_t r = pread(h->pb->fd, out + got, static_cast<size_t>(want - got), h->hlen + s * w + got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += r;
    }
    return got / w;
}
