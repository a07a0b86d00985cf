// mkbot: makes a bottle from the numbers on standard input, or adds them to
// an existing bottle, the first number at a given begin date. Built with the
// reduced bottle library as mkbot and with the full one as mkbotd.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "about.h"
#include "bigend.h"
#include "date.h"
#include "numscan.h"
#include "variant.h"
#include "zaruri.h"

namespace {

const char usage[] =
    "mkbot bottle begdate [usym [cr_invl [cr_type]]] <data\n"
    "Note: if bottle exists will add to, else will create\n";

// A gap longer than this is announced.
constexpr int64_t big_gap = 1000000;

template <typename T>
class run_writer;

// The samples read, in the bottle's type. An input value is the missing
// marker when it equals usym at the precision of the bottle's type: integers
// exactly, float samples in single precision, double samples in double.
// An int sample has no room for a value outside -32768..32767: such a value
// is stored as missing too, and counted in outside.
template <typename T>
int32_t read_samples(numscan& in, run_writer<T>& out, int32_t type, double usym, float m, int64_t& outside, bool& bad)
{
    bad = false;
    const int32_t miss = m >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(m);
    for (;;) {
        if (out.size() >= static_cast<size_t>(INT32_MAX)) {
            fprintf(stderr, "mkbot: input stopped at %d samples, the most a bottle holds\n", INT32_MAX);
            break;
        }
        if (type == BINT || type == BLONG) {
            int64_t v;
            if (!in.next_int(v))
                break;
            if (type == BINT) {
                const bool missing = static_cast<double>(v) == usym;
                const bool fits = v >= INT16_MIN && v <= INT16_MAX;
                if (!missing && !fits)
                    outside++;
                out.push_back(static_cast<T>(missing || !fits ? miss : v));
                continue;
            }
            if (v < INT32_MIN || v > INT32_MAX) {
                fprintf(stderr, "mkbot: %lld is too large for a %s sample; input stopped there\n",
                        static_cast<long long>(v), btnam[type]);
                return static_cast<int32_t>(out.size());
            }
            const auto iv = static_cast<int32_t>(v);
            out.push_back(static_cast<T>(iv == usym ? miss : iv));
        } else {
            double v;
            if (!in.next_real(v))
                break;
            const bool missing = type == BFLOAT ? static_cast<float>(v) == static_cast<float>(usym) : v == usym;
            if (missing)
                v = m;
            out.push_back(static_cast<T>(v));
        }
    }
    if (!in.header().empty())
        fprintf(stderr, "mkbot: standard input: header line skipped: \"%s\"\n", in.header().c_str());
    bad = !in.at_end();
    if (in.too_long())
        fprintf(stderr, "mkbot: standard input line %lld: an item of more than %zu characters is not a number\n",
                static_cast<long long>(in.line()), numscan::max_item);
    else if (bad)
        fprintf(stderr, "mkbot: standard input line %lld: \"%s\" is not a number\n", static_cast<long long>(in.line()),
                in.bad_item());
    else if (out.empty())
        fprintf(stderr, "mkbot: standard input: no data\n");
    return static_cast<int32_t>(out.size());
}

// Writes n bytes at file position pos; false, with errno set, at the first
// write that fails or writes nothing.
bool write_at(int fd, const unsigned char* p, size_t n, int64_t pos)
{
    while (n > 0) {
        const ssize_t k = pwrite(fd, p, n, static_cast<off_t>(pos));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0) {
            if (k == 0)
                errno = ENOSPC;
            return false;
        }
        p += k;
        n -= static_cast<size_t>(k);
        pos += k;
    }
    return true;
}

// Bytes of a sample block: large enough that a write costs little per
// sample, small enough that memory stays flat however long the input.
constexpr size_t block_bytes = 1 << 18;

// A run of samples on its way to the bottle, as bwrite would store it: a
// gap after the last sample is filled with the missing value, samples
// before sample 0 are dropped. The samples are gathered in a block that is
// written when full, so the run is never held whole. The bytes go to the
// file in order of position, the gap first, so when a write fails
// everything before it is on disk; the rest of the input is then still
// read and counted but not written. A block is written only while the run
// stays within the last sample number: a run that goes beyond it is
// refused whole, and as the first block waits until it is full, one that
// goes beyond within it has written nothing.
template <typename T>
class run_writer {
public:
    // The run whose first sample lies at sample number first, and at s as
    // bsamnum gives it.
    run_writer(bhandle* h, double first, int64_t s) : h_(h), fd_(getfdb(h->pb)), first_(first), s_(s), block_(per)
    {
        struct stat st {};
        size0_ = fstat(fd_, &st) == 0 ? st.st_size : -1;
    }

    void push_back(T v)
    {
        if (len_ == per)
            flush();
        block_[len_++] = v;
    }
    size_t size() const { return static_cast<size_t>(taken_ + len_); }
    bool empty() const { return size() == 0; }

    // Writes the samples gathered. False, with errno set, when this or an
    // earlier write failed.
    bool flush();
    // Cuts the file back to its length before the run, once the run is
    // refused after blocks were written. Samples it overwrote inside the
    // old end stay overwritten: that takes a run of more than a block into
    // a bottle that it would make longer than 2^31 - 1 samples. False,
    // with errno set, when the file could not be given its length back.
    bool undo();

private:
    static constexpr int32_t w = sizeof(T);
    static constexpr int64_t per = block_bytes / sizeof(T);

    bool write_gap();

    bhandle* h_;
    int fd_;
    double first_;
    int64_t s_;
    std::vector<T> block_;
    int64_t len_ = 0;        // samples in the block
    int64_t taken_ = 0;      // samples read before them
    off_t size0_;            // the file's length before the run
    unsigned char tail_[8];  // a partial last sample, which the run overwrites
    int tail_n_ = 0;         // its bytes
    bool begun_ = false;     // a write was made
    int err_ = 0;            // errno of the failed write
};

// The gap from the bottle's last sample to sample s, in missing values.
template <typename T>
bool run_writer<T>::write_gap()
{
    const int64_t N = bot_nsam(h_);
    unsigned char block[1 << 16];
    constexpr int64_t gper = sizeof block / w;
    unsigned char m[8];
    bmissing(h_, m);
    swap_samples(m, 1, w);
    for (int64_t k = 0; k < gper; k++)
        memcpy(block + k * w, m, w);
    for (int64_t k = N; k < s_; k += gper) {
        const int64_t c = std::min(gper, s_ - k);
        if (!write_at(fd_, block, static_cast<size_t>(c * w), BHLEN + k * w))
            return false;
    }
    return true;
}

template <typename T>
bool run_writer<T>::flush()
{
    const int64_t at = s_ + taken_, n = len_;
    taken_ += len_;
    len_ = 0;
    if (err_ != 0) {
        errno = err_;
        return false;
    }
    // Beyond the last sample number: refused, and the caller says so.
    if (!(first_ + static_cast<double>(taken_) <= static_cast<double>(INT32_MAX)))
        return true;
    const int64_t drop = std::clamp<int64_t>(-at, 0, n);
    if (drop == n)
        return true;
    if (!begun_) {
        begun_ = true;
        const int64_t end = BHLEN + int64_t{bot_nsam(h_)} * w;
        if (size0_ > end && size0_ - end < w) {
            tail_n_ = static_cast<int>(size0_ - end);
            if (pread(fd_, tail_, static_cast<size_t>(tail_n_), end) != tail_n_)
                tail_n_ = 0;
        }
        if (s_ > bot_nsam(h_) && !write_gap()) {
            err_ = errno;
            return false;
        }
    }
    T* p = block_.data() + drop;
    swap_samples(p, n - drop, w);
    if (!write_at(fd_, reinterpret_cast<const unsigned char*>(p), static_cast<size_t>((n - drop) * w),
                  BHLEN + (at + drop) * w)) {
        err_ = errno;
        return false;
    }
    return true;
}

template <typename T>
bool run_writer<T>::undo()
{
    if (!begun_ || size0_ < 0)
        return true;
    if (ftruncate(fd_, size0_) != 0)
        return false;
    return tail_n_ == 0 || pwrite(fd_, tail_, static_cast<size_t>(tail_n_), size0_ - tail_n_) == tail_n_;
}

// Stores the rest of the run v, the first of its samples at sample s of the
// bottle, and sets the sample count. When a write has failed, the count
// becomes what the file holds, and false is returned after one message.
template <typename T>
bool store(bhandle* h, const char* name, int64_t s, run_writer<T>& v)
{
    constexpr int32_t w = sizeof(T);
    const int64_t n = static_cast<int64_t>(v.size()), N = bot_nsam(h), e = s + n;
    const int fd = getfdb(h->pb);
    if (v.flush()) {
        h->nsam = static_cast<int32_t>(std::max(N, e));
        return true;
    }
    fprintf(stderr, "mkbot: writing %s failed: %s\n", name, strerror(errno));
    // The samples before the failed write are all there; a partial sample
    // at the end is cut off.
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size >= BHLEN) {
        const int64_t held = std::min<int64_t>((st.st_size - BHLEN) / w, INT32_MAX);
        if (BHLEN + held * w != st.st_size) {
            // Should the cut fail, the partial sample stays past the count
            // the header gives, where no read reaches it.
            const int cut = ftruncate(fd, static_cast<off_t>(BHLEN + held * w));
            (void)cut;
        }
        h->nsam = static_cast<int32_t>(held);
    }
    return false;
}

// How a run ended: all stored, stored but for samples before the bottle's
// begin, stored up to an item that is not a number, refused (the file left
// as it was), or a write failed.
enum class outcome { stored, dropped, stopped, refused, failed };

template <typename T>
outcome load_and_write(bhandle* h, const char* name, double begin, int32_t type, double usym, float m)
{
    const double ivl = bot_ivl(h) == 0 ? 1.0 : bot_ivl(h);
    const double first = std::trunc((begin - bot_beg(h)) / ivl);
    const int64_t s = bsamnum(h, begin);
    numscan in(stdin);
    run_writer<T> samples(h, first, s);
    int64_t outside = 0;
    bool bad = false;
    const int32_t n = read_samples(in, samples, type, usym, m, outside, bad);
    const outcome whole = bad ? outcome::stopped : outcome::stored;
    printf("mkbot: %s: read %d samples\n", name, n);
    if (outside)
        fprintf(stderr, "mkbot: %s: %lld samples outside -32768..32767 were stored as missing\n", name,
                static_cast<long long>(outside));
    if (n == 0)
        return whole;
    // Sample numbers are 32-bit: a run that would end beyond the last one
    // (a begin date far after the bottle's, or an absurdly short interval)
    // cannot be stored.
    if (!(first + n <= static_cast<double>(INT32_MAX))) {
        const bool restored = samples.undo();
        const int why = errno;
        fprintf(stderr, "mkbot: %s: the samples would lie beyond sample %d, the last a bottle can hold\n", name,
                INT32_MAX);
        if (!restored)
            fprintf(stderr, "mkbot: %s: can't give the file back its length: %s\n", name, strerror(why));
        return outcome::refused;
    }
    const int64_t dropped = s < 0 ? std::min<int64_t>(-s, n) : 0;
    if (dropped)
        fprintf(stderr, "mkbot: %s: %lld samples before the bottle's begin were dropped\n", name,
                static_cast<long long>(dropped));
    if (s > bot_nsam(h) && s - bot_nsam(h) > big_gap)
        fprintf(stderr, "mkbot: %s: the gap before the new samples holds %lld samples; they are written as missing\n",
                name, static_cast<long long>(s - bot_nsam(h)));
    fflush(stdout);
    if (!store(h, name, s, samples))
        return outcome::failed;
    return dropped ? outcome::dropped : whole;
}

// The sample type of a word that is an integer: a minus sign at most and
// up to 9 decimal digits. Whether the type is one this build writes is
// bcreat's to check.
bool type_word(const char* w, int32_t& type)
{
    const char* digits = w + (*w == '-');
    const size_t n = strlen(digits);
    if (n == 0 || n > 9 || strspn(digits, "0123456789") != n)
        return false;
    type = static_cast<int32_t>(strtol(w, nullptr, 10));
    return true;
}

// Whether sample n, at begin + n * ivl in double precision, lies after
// sample n - 1 for every n a bottle can hold (below 2^31). n * ivl is off by
// at most half an ulp, so consecutive products differ by nearly ivl; the
// sums round apart when that exceeds an ulp of the largest sum, at most
// (|begin| + 2^31 ivl) 2^-52. Asking ivl > (|begin| + 2^31 ivl) 2^-50
// leaves room for both roundings. An interval bcreat refuses is its to
// report.
bool advances(double begin, float ivl)
{
    if (!std::isfinite(ivl) || !(ivl > 0))
        return true;
    const double d = ivl;
    return d * (0x1p50 - 0x1p31) > std::fabs(begin);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* const program = zaruri_full ? "mkbotd" : "mkbot";
    check_output_at_exit(program);
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage(program, usage);
    case lone::version: return show_version(program);
    case lone::none: break;
    }
    dtoa_fmt = 1;
    // Both variants speak as mkbot, also while waiting for another writer.
    bprog = "mkbot";
    if (argc < 3) {
        fputs(usage, stdout);
        return 0;
    }
    const char* name = argv[1];
    double begin = 0;
    if (!date_arg(argv[2], &begin)) {
        fprintf(stderr, "mkbot: \"%s\" is not a date (forms: %s)\n", argv[2], date_forms);
        return 1;
    }
    const double usym = argc > 3 ? atof(argv[3]) : 99999.0;
    const float cr_invl = argc > 4 ? static_cast<float>(atof(argv[4])) : 86400.0f;
    int32_t cr_type = 0;
    if (argc > 5 && !type_word(argv[5], cr_type)) {
        fprintf(stderr, "mkbot: \"%s\" is not a sample type (0..%d)\n", argv[5], bntypes - 1);
        return 1;
    }

    bhandle* h = nullptr;
    // Not blocking: a FIFO without a writer must not stop the program here.
    const int fd = open(name, O_RDONLY | O_NONBLOCK);
    bool exists = fd >= 0 || errno != ENOENT;
    if (fd >= 0)
        close(fd);
    if (!exists && !advances(begin, cr_invl)) {
        fprintf(stderr, "mkbot: an interval of %g s from %s does not advance the time of every sample\n",
                static_cast<double>(cr_invl), argv[2]);
        return 1;
    }
    if (!exists) {
        h = bcreat_new(name, begin, cr_invl, cr_type, &exists);
        if (h)
            printf("mkbot: %s bottle created, ", name);
    }
    if (exists) {
        // A bottle that can't be written is refused with the reason before
        // anything is read; bopen would open it for reading only.
        struct stat st {};
        if (stat(name, &st) == 0 && S_ISREG(st.st_mode)) {
            const int wfd = open(name, O_RDWR | O_NONBLOCK | O_NOCTTY);
            if (wfd < 0) {
                fprintf(stderr, "mkbot: can't open %s for writing: %s\n", name, strerror(errno));
                return 1;
            }
            close(wfd);
        }
        // An existing file is never created anew, even when it can't be read.
        h = bopen(name);
        if (h)
            printf("mkbot: %s bottle exists and opened, ", name);
    }
    if (!h) {
        fprintf(stderr, "can't open %s as zaruri\n", name);
        return 1;
    }
    const float m = static_cast<float>(bot_usym(h));
    const int32_t t = bot_type(h);
    if constexpr (zaruri_full)
        printf("usym:%g->%g type=%d\n", static_cast<double>(static_cast<float>(usym)), static_cast<double>(m), t);
    printf("mkbot:");
    bshow(h);
    fflush(stdout);
    outcome done = outcome::stored;
    switch (t) {
    case BINT: done = load_and_write<int16_t>(h, name, begin, t, usym, m); break;
    case BLONG: done = load_and_write<int32_t>(h, name, begin, t, usym, m); break;
    case BFLOAT: done = load_and_write<float>(h, name, begin, t, usym, m); break;
    default: done = load_and_write<double>(h, name, begin, t, usym, m); break;
    }
    if (done == outcome::refused) {
        bclose(h);
        return 1;
    }
    printf("mkbot:");
    bshow(h);
    const bool closed = bclose(h) == 0;
    if (!closed && done != outcome::failed)
        fprintf(stderr, "mkbot: writing %s failed\n", name);
    const int status = closed && done == outcome::stored ? 0 : 1;
    return end_output(program) != 0 ? 1 : status;
}
