// bdump: prints the samples of a bottle between two dates, one per line,
// optionally each with its date.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "about.h"
#include "bigend.h"
#include "date.h"
#include "numfmt.h"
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

// Sequential reader of the samples, straight from the file, a large block
// at a time.
struct reader {
    FILE* fp;
    unsigned char buf[1 << 16];
    size_t pos = 0, len = 0;

    // The next w bytes; false when the file ends before them.
    bool next(unsigned char* b, size_t w)
    {
        if (len - pos < w) {
            memmove(buf, buf + pos, len - pos);
            len -= pos;
            pos = 0;
            len += fread(buf + len, 1, sizeof buf - len, fp);
            if (len < w)
                return false;
        }
        // Copies of the sample sizes by a constant are single moves.
        switch (w) {
        case 2: memcpy(b, buf + pos, 2); break;
        case 4: memcpy(b, buf + pos, 4); break;
        case 8: memcpy(b, buf + pos, 8); break;
        default: memcpy(b, buf + pos, w); break;
        }
        pos += w;
        return true;
    }
};

// The listing, gathered into a large block before it goes to stdout; the
// first write that fails ends the program.
struct lines {
    char buf[1 << 16];
    size_t len = 0;

    // Room for one more line (a date and the widest value).
    char* room()
    {
        if (len > sizeof buf - 512)
            flush();
        return buf + len;
    }
    void done(char* end) { len = static_cast<size_t>(end - buf); }
    void flush()
    {
        if (fwrite(buf, 1, len, stdout) != len)
            exit(output_failed("bdump", errno));
        len = 0;
    }
};

// The value line: "%10d\n", "%10ld\n", "%18.4f\n" or "%16.4f\n" by type.
char* put_value(char* out, int32_t type, const unsigned char* b)
{
    switch (type) {
    case BINT: out = numfmt::put_d(out, static_cast<int16_t>(be_get16(b)), 10); break;
    case BLONG: out = numfmt::put_d(out, static_cast<int32_t>(be_get32(b)), 10); break;
    case BFLOAT: out = numfmt::put_f(out, static_cast<double>(std::bit_cast<float>(be_get32(b))), 18, 4); break;
    default: out = numfmt::put_f(out, std::bit_cast<double>(be_get64(b)), 16, 4); break;
    }
    *out++ = '\n';
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    check_output_at_exit("bdump");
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
        fputs(usage, stderr);
        return 1;
    }
    const char* name = argv[1];
    bhandle* h = bopen_read(name);
    if (!h) {
        fprintf(stderr, "bdump: %s is not a bottle type file\n", name);
        return 1;
    }
    double bdate = 0, edate = 0;
    // Dates typed here must be of the accepted forms; an end of 0 is the
    // bottle's end.
    const auto typed_date = [](const char* w) {
        double t = 0;
        if (!date_arg(w, &t)) {
            fprintf(stderr, "bdump: \"%s\" is not a date (forms: %s)\n", w, date_forms);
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

    const double beg = bot_beg(h), ivl = bot_ivl(h);
    const int32_t type = bot_type(h);
    if (!(ivl > 0) || !std::isfinite(ivl) || !std::isfinite(beg)) {
        fprintf(stderr, "bdump: %s has no usable sample interval\n", name);
        bclose(h);
        return 1;
    }
    // The count of recorded samples, not one worked out from the end time:
    // that is rounded to single precision, a sample or more off on long
    // bottles.
    const int64_t count = bot_nsam(h);
    if (bdate == 0)
        bdate = beg;
    const bool to_last = edate == 0;
    if (beg > bdate) {
        fprintf(stderr, "bdump: Begin date before bottle date\n");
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
    int64_t index = (pos - BHLEN) / w;
    double date = static_cast<double>(index) * ivl + beg;

    unsigned char missing[8];
    bmissing(h, missing);
    swap_samples(missing, 1, w);
    bclose(h);

    static reader in;
    static lines out;
    in.fp = fopen(name, "rb");
    if (!in.fp || fseeko(in.fp, static_cast<off_t>(pos), SEEK_SET) != 0) {
        fprintf(stderr, "bdump: can't read %s\n", name);
        return 1;
    }
    unsigned char b[8];
    // To the last sample the listing ends by the index, which the dates,
    // sums of the interval, may pass too early or too late.
    if (to_last)
        edate = HUGE_VAL;
    while (date <= edate) {
        const unsigned char* v = missing;
        if (index < count) {
            if (!in.next(b, static_cast<size_t>(w))) {
                out.flush();
                fprintf(stderr, "bdump: read error on %s\n", name);
                return 1;
            }
            v = b;
        } else if (to_last) {
            break;
        }
        if (date >= bdate) {
            char* e = out.room();
            if (dated) {
                const char* d = dtoa(date, nullptr);
                const size_t n = strlen(d);
                memcpy(e, d, n);
                e += n;
                *e++ = ' ';
            }
            out.done(put_value(e, type, v));
        }
        const double next = date + ivl;
        if (next == date) {
            // An interval below the resolution of the dates never advances.
            out.flush();
            fprintf(stderr, "bdump: sample interval %g is too small for dates near %s\n", ivl, dtoa(date, nullptr));
            return 1;
        }
        date = next;
        index++;
    }
    fclose(in.fp);
    out.flush();
    return end_output("bdump");
}
