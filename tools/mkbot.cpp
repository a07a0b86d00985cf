// mkbot: makes a bottle from the numbers on standard input, or adds them to
// an existing bottle, the first number at a given begin date. Built with the
// reduced bottle library as mkbot and with the full one as mkbotd.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "date.h"
#include "numscan.h"
#include "variant.h"
#include "zaruri.h"

namespace {

// The samples read, in the bottle's type. An input value is the missing
// marker when it equals usym at the precision of the bottle's type: integers
// exactly, float samples in single precision, double samples in double.
template <typename T>
int32_t read_samples(numscan& in, std::vector<T>& out, int32_t type, double usym, float m)
{
    for (;;) {
        if (out.size() >= static_cast<size_t>(INT32_MAX)) {
            fprintf(stderr, "mkbot: input stopped at %d samples, the most a bottle holds\n", INT32_MAX);
            break;
        }
        if (type == BINT || type == BLONG) {
            int64_t v;
            if (!in.next_int(v))
                break;
            if (v < INT32_MIN || v > INT32_MAX) {
                fprintf(stderr, "mkbot: %lld is too large for a %s sample; input stopped there\n",
                        static_cast<long long>(v), btnam[type]);
                return static_cast<int32_t>(out.size());
            }
            auto iv = static_cast<int32_t>(v);
            if (iv == usym)
                iv = m >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(m);
            out.push_back(static_cast<T>(iv));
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
    if (!in.at_end())
        fprintf(stderr, "mkbot: \"%s\" is not a number; input stopped there\n", in.bad_item());
    return static_cast<int32_t>(out.size());
}

template <typename T>
int32_t load_and_write(bhandle* h, const char* name, double begin, int32_t type, double usym, float m)
{
    numscan in(stdin);
    std::vector<T> samples;
    const int32_t n = read_samples(in, samples, type, usym, m);
    printf("mkbot: %s: read %d samples\n", name, n);
    // Sample numbers are 32-bit: a run that would end beyond the last one
    // (a begin date far after the bottle's, or an absurdly short interval)
    // cannot be stored.
    const double ivl = bot_ivl(h) == 0 ? 1.0 : bot_ivl(h);
    const double first = std::trunc((begin - bot_beg(h)) / ivl);
    if (n > 0 && !(first + n <= static_cast<double>(INT32_MAX))) {
        printf("mkbot: %s: the samples would lie beyond sample %d, the last a bottle can hold\n", name, INT32_MAX);
        return -1;
    }
    bwrite(h, begin, n, samples.data());
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    dtoa_fmt = 1;
    if (argc < 3) {
        printf("mkbot bottle begdate [usym [cr_invl [cr_type]]] <data\n");
        printf("Note: if bottle exists will add to, else will create\n");
        return 0;
    }
    const char* name = argv[1];
    const double begin = atod(argv[2]);
    const double usym = argc > 3 ? atof(argv[3]) : 99999.0;
    const float cr_invl = argc > 4 ? static_cast<float>(atof(argv[4])) : 86400.0f;
    const int32_t cr_type = argc > 5 ? atoi(argv[5]) : 0;

    bhandle* h = nullptr;
    const int fd = open(name, O_RDONLY);
    if (fd >= 0 || errno != ENOENT) {
        // An existing file is never created anew, even when it can't be read.
        if (fd >= 0)
            close(fd);
        h = bopen(name);
        if (h)
            printf("mkbot: %s bottle exists and opened, ", name);
    } else {
        h = bcreat(name, begin, cr_invl, cr_type);
        if (h)
            printf("mkbot: %s bottle created, ", name);
    }
    if (!h) {
        printf("can't open %s as zaruri\n", name);
        return 1;
    }
    const float m = static_cast<float>(bot_usym(h));
    const int32_t t = bot_type(h);
    if constexpr (zaruri_full)
        printf("usym:%g->%g type=%d\n", static_cast<double>(static_cast<float>(usym)), static_cast<double>(m), t);
    printf("mkbot:");
    bshow(h);
    fflush(stdout);
    int32_t stored = 0;
    switch (t) {
    case BINT: stored = load_and_write<int16_t>(h, name, begin, t, usym, m); break;
    case BLONG: stored = load_and_write<int32_t>(h, name, begin, t, usym, m); break;
    case BFLOAT: stored = load_and_write<float>(h, name, begin, t, usym, m); break;
    default: stored = load_and_write<double>(h, name, begin, t, usym, m); break;
    }
    if (stored < 0) {
        bclose(h);
        return 1;
    }
    printf("mkbot:");
    bshow(h);
    const int status = bclose(h) == 0 ? 0 : 1;
    if (status)
        printf("mkbot: writing %s failed\n", name);
    return fflush(stdout) == 0 ? status : 1;
}
