// bdump: prints the samples of a bottle between two dates, one per line,
// optionally each with its date.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "about.h"
#include "date.h"
#include "bigend.h"
#include "zaruri.h"

namespace {

constexpr const char* usage =
    "bdump: print out data values from a bottle type file\n"
    "        syntax: bdump file start end [x]\n"
    "        example: bdump /sat/logco/sen/xmm1 880104 880107\n"
    "                 prints out data, one sample per line\n"
    "                 bdump /sat/logco/sen/xmm1 880104 880105 2\n"
    "                 prints out date data, one sample per line\n"
    "                 example: 8801010020 823\n"
    "                 bdump /sat/logco/sen/xmm1 880104 880105 3\n"
    "                 prints out date data, one sample per line\n"
    "                 example: 88j0010020 823\n";

// Sequential reader of the samples, straight from the file.
struct reader {
    FILE* fp;
    bool ok = true;

    bool next(unsigned char* b, size_t w)
    {
        ok = fread(b, 1, w, fp) == w;
        return ok;
    }
};

void print_value(int32_t type, const unsigned char* b)
{
    switch (type) {
    case BINT: printf("%10d\n", static_cast<int16_t>(be_get16(b))); break;
    case BLONG: printf("%10ld\n", static_cast<long>(static_cast<int32_t>(be_get32(b)))); break;
    case BFLOAT: printf("%18.4f\n", static_cast<double>(std::bit_cast<float>(be_get32(b)))); break;
    default: printf("%16.4f\n", std::bit_cast<double>(be_get64(b))); break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("bdump", usage);
    case lone::version: return show_version("bdump");
    case lone::none: break;
    }
    dtoa_fmt = 3;
    if (argc < 2) {
        fputs(usage, stdout);
        return 0;
    }
    if (argc > 5) {
        fputs(usage, stdout);
        return 1;
    }
    const char* name = argv[1];
    bhandle* h = bopen_read(name);
    if (!h) {
        printf("bdump: %s is not a bottle type file\n", name);
        return 1;
    }
    double bdate = 0, edate = 0;
    // Dates typed here must be of the accepted forms; an end of 0 is the
    // bottle's end.
    const auto typed_date = [](const char* w) {
        double t = 0;
        if (!date_arg(w, &t)) {
            printf("bdump: \"%s\" is not a date (forms: %s)\n", w, date_forms);
            exit(1);
        }
        return t;
    };
    if (argc > 2)
        bdate = typed_date(argv[2]);
    if (argc > 3 && atol(argv[3]) != 0)
        edate = typed_date(argv[3]);
    if (argc > 4)
        dtoa_fmt = atoi(argv[4]);
    const bool dated = argc > 4;

    const double beg = bot_beg(h), ivl = bot_ivl(h), last = bot_end(h);
    const int32_t type = bot_type(h);
    if (!(ivl > 0) || !std::isfinite(ivl) || !std::isfinite(beg)) {
        printf("bdump: %s has no usable sample interval\n", name);
        bclose(h);
        return 1;
    }
    const double count = std::trunc((last - beg) / ivl + 1);
    if (bdate == 0)
        bdate = beg;
    if (edate == 0)
        edate = beg + (count - 1) * ivl;
    if (beg > bdate) {
        printf("bdump: Begin date before bottle date\n");
        bclose(h);
        return 1;
    }

    const int32_t w = type == BINT ? 2 : type == BDOUBLE ? 8 : 4;
    // Positions beyond the last sample are never read, so a start far in
    // the future needs no exact position.
    const double fpos = std::trunc((bdate - beg) / ivl * w + BHLEN);
    int64_t pos = fpos > 1e17 ? static_cast<int64_t>(1e17) : static_cast<int64_t>(fpos);
    if (pos % w)
        pos += w - pos % w;
    double date = static_cast<double>((pos - BHLEN) / w) * ivl + beg;

    unsigned char missing[8];
    bmissing(h, missing);
    swap_samples(missing, 1, w);
    bclose(h);

    reader in{fopen(name, "rb")};
    if (!in.fp || fseeko(in.fp, static_cast<off_t>(pos), SEEK_SET) != 0) {
        printf("bdump: can't read %s\n", name);
        return 1;
    }
    unsigned char b[8];
    while (date <= edate) {
        const unsigned char* v = missing;
        if (date <= last) {
            if (!in.next(b, static_cast<size_t>(w))) {
                printf("bdump: read error on %s\n", name);
                return 1;
            }
            v = b;
        }
        if (date >= bdate) {
            if (dated)
                printf("%s ", dtoa(date, nullptr));
            print_value(type, v);
        }
        const double next = date + ivl;
        if (next == date) {
            // An interval below the resolution of the dates never advances.
            printf("bdump: sample interval %g is too small for dates near %s\n", ivl, dtoa(date, nullptr));
            return 1;
        }
        date = next;
    }
    fclose(in.fp);
    return fflush(stdout) == 0 ? 0 : 1;
}
