// The fix-it interpreter: parses one line into a command record and applies
// it in place to the samples of the output bottle between its two times.
//
// An interval is limited to the recorded samples, so no pick can write into
// the header or past the end of the file. Only samples whose condition holds
// are written. 32-bit integer samples are changed in double precision, so
// that values beyond 2^24 keep their low bits; a result the sample type
// cannot hold becomes the missing value.
#include "fixit.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "bigend.h"
#include "date.h"
#include "zaruri.h"

namespace {

constexpr int32_t max_words = 8;

// The words of the line being applied; a word beyond the end is empty.
std::vector<std::string> words;

const std::string& word(size_t i)
{
    static const std::string none;
    return i < words.size() ? words[i] : none;
}

// The leading number of a word as "%lf" reads it; 0 without one.
double value(size_t i) { return strtod(word(i).c_str(), nullptr); }

// Header fields of the input bottle.
struct header {
    double beg = 0;
    float ivl = 0;
    int32_t nsam = 0, type = 0, usym = 0;
};
header hd;

void Delete(int32_t r);
void Add(int32_t r);
void Multiply(int32_t r);
void Bothma(int32_t r);

}  // namespace

const cmmdrow cmmd[ncmmd] = {
    {"delete", 3, Delete, "delete data during a given interval", 0},
    {"add", 4, Add, "add to data during a given interval", 1},
    {"multiply", 4, Multiply, "multiply data during given interval", 2},
    {"bothma", 5, Bothma, "multiply and adds to given interval", 3},
};

const char* const ccode[nccode] = {"==", ">", "<", ">=", "<=", "!=", "><"};

cmdrec clist[1];

const cmmdrow* lookcmd(const char* w)
{
    const size_t n = strlen(w);
    const cmmdrow* last = nullptr;
    const cmmdrow* before = nullptr;
    int32_t matches = 0;
    for (const cmmdrow& c : cmmd)
        if (strncmp(w, c.name, n) == 0) {
            matches++;
            before = last;
            last = &c;
        }
    if (matches == 1)
        return last;
    if (matches > 1) {
        if (strcmp(w, last->name) == 0)
            return last;
        if (strcmp(w, before->name) == 0)
            return before;
        edmsg("command %s ambiguous: %s or %s ?\n", w, before->name, last->name);
        return nullptr;
    }
    edmsg("command %s not found\n", w);
    return nullptr;
}

const cmmdrow* findcmd(const char* w)
{
    const cmmdrow* c = lookcmd(w);
    if (!c)
        exit(1);
    return c;
}

namespace {

// A time word: any of the forms typed as arguments, ISO dates included, else
// the compact reading of atod (lines of old logs).
double time_word(size_t i)
{
    double t = 0;
    return date_arg(word(i).c_str(), &t) ? t : atod(word(i).c_str());
}

// The times, the type code and the condition shared by the four commands;
// k is the command's fixed word count.
void fill(int32_t r, int32_t type, int32_t k)
{
    cmdrec& c = clist[r];
    c.type = type;
    c.begin = value(1) == 0 ? hd.beg : time_word(1);
    // The end of the bottle, in double precision.
    c.end = value(2) == 0 ? hd.beg + static_cast<double>(hd.nsam) * hd.ivl : time_word(2);
    if (static_cast<int32_t>(words.size()) >= k + 1 && word(k)[0] != '"')
        for (int32_t i = 0; i < nccode; i++)
            if (word(k) == ccode[i]) {
                c.cond = 1;
                c.op = i;
                c.a = static_cast<float>(value(k + 1));
                c.b = static_cast<float>(value(k + 2));
            }
}

void Delete(int32_t r) { fill(r, 0, 3); }

void Add(int32_t r)
{
    fill(r, 1, 4);
    clist[r].value = static_cast<float>(value(3));
}

void Multiply(int32_t r)
{
    fill(r, 2, 4);
    clist[r].value = static_cast<float>(value(3));
}

void Bothma(int32_t r)
{
    fill(r, 3, 5);
    clist[r].value = static_cast<float>(value(3));
    clist[r].value2 = static_cast<float>(value(4));
}

bool holds(const cmdrec& c, float v)
{
    if (!c.cond)
        return true;
    switch (c.op) {
    case 0: return v == c.a;
    case 1: return v > c.a;
    case 2: return v < c.a;
    case 3: return v >= c.a;
    case 4: return v <= c.a;
    case 5: return v != c.a;
    default: return c.a < v && v < c.b;
    }
}

// The new value of a sample; single precision except for 32-bit integers.
double changed(const cmdrec& c, double v, bool wide)
{
    const auto f = static_cast<float>(v);
    switch (c.type) {
    case 1: return wide ? v + c.value : static_cast<double>(f + c.value);
    case 2: return wide ? v * c.value : static_cast<double>(f * c.value);
    default: return wide ? std::fma(v, c.value, c.value2) : static_cast<double>(std::fma(f, c.value, c.value2));
    }
}

// The samples of one block in the bottle's type.
struct samples {
    int32_t type, width;
    unsigned char* bytes;

    double get(int64_t i) const
    {
        const unsigned char* p = bytes + i * width;
        switch (type) {
        case BINT: return static_cast<int16_t>(be_get16(p));
        case BLONG: return static_cast<int32_t>(be_get32(p));
        default: {
            const uint32_t u = be_get32(p);
            float f;
            memcpy(&f, &u, sizeof f);
            return f;
        }
        }
    }
    void put_raw(int64_t i, uint32_t u) const
    {
        unsigned char* p = bytes + i * width;
        if (type == BINT)
            be_put16(p, static_cast<uint16_t>(u));
        else
            be_put32(p, u);
    }
};

// The missing sample as its file bits.
uint32_t missing_bits()
{
    switch (hd.type) {
    case BINT: return static_cast<uint16_t>(hd.usym);
    case BLONG: return static_cast<uint32_t>(hd.usym);
    default: {
        const auto f = static_cast<float>(hd.usym);
        uint32_t u;
        memcpy(&u, &f, sizeof u);
        return u;
    }
    }
}

// A value as file bits in the bottle's type, integers truncated toward
// zero; false when the type cannot hold it.
bool to_bits(double v, uint32_t* u)
{
    switch (hd.type) {
    case BINT: {
        const double t = std::trunc(v);
        if (!(t >= -32768 && t <= 32767))
            return false;
        *u = static_cast<uint16_t>(static_cast<int16_t>(t));
        return true;
    }
    case BLONG: {
        const double t = std::trunc(v);
        if (!(t >= -2147483648.0 && t <= 2147483647.0))
            return false;
        *u = static_cast<uint32_t>(static_cast<int32_t>(t));
        return true;
    }
    default: {
        const auto f = static_cast<float>(v);
        if (!std::isfinite(f))
            return false;
        memcpy(u, &f, sizeof *u);
        return true;
    }
    }
}

void split(const char* line)
{
    words.clear();
    const char* p = line;
    while (static_cast<int32_t>(words.size()) < max_words) {
        p += strspn(p, " \t\r\n");
        if (!*p)
            break;
        const size_t n = strcspn(p, " \t\r\n");
        words.emplace_back(p, n);
        p += n;
    }
}

// The header fields of the input bottle that the line's times are read
// against; a file that is no bottle ends the process (bopen said why).
void read_head(const char* filein)
{
    bhandle* h = bopen_read(filein);
    if (!h)
        exit(1);
    hd = {bot_beg(h), static_cast<float>(bot_ivl(h)), bot_nsam(h), bot_type(h), bot_usym(h)};
    bclose(h);
}

}  // namespace

bool is_number(const char* w)
{
    char* end = nullptr;
    strtod(w, &end);
    return end != w && *end == '\0';
}

bool fixline_ok(const char* line)
{
    split(line);
    const cmmdrow* c = lookcmd(word(0).c_str());
    if (!c)
        return false;
    const int32_t k = c->nfixed;
    for (int32_t i = 3; i < k && i < static_cast<int32_t>(words.size()); i++)
        if (!is_number(word(i).c_str())) {
            edmsg("kivoed: \"%s\" is not a number\n\r", word(i).c_str());
            return false;
        }
    return true;
}

void edmsg(const char* fmt, ...)
{
    fflush(stdout);
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
}

bool xhfixit(const char* filein, const char* fileout, const char* line)
{
    clist[0] = cmdrec{};
    read_head(filein);
    split(line);
    const cmmdrow* row = findcmd(word(0).c_str());
    row->handler(0);

    const int probe = open(fileout, O_RDONLY);
    if (probe < 0) {
        edmsg("can't open %s\n", fileout);
        exit(1);
    }
    close(probe);
    const int fd = open(fileout, O_RDWR);
    if (fd < 0) {
        edmsg("can't open %s for writing\n", fileout);
        edmsg("fileout=%s\n", fileout);
        edmsg("strlen=%d\n", static_cast<int>(strlen(fileout)));
        exit(1);
    }
    // Another writer may hold the bottle. Once this edit holds it, the
    // header is read again and the line's times taken anew from it, so that
    // an edit to the end covers the samples the other writer added.
    bwlock(fd, fileout);
    clist[0] = cmdrec{};
    read_head(filein);
    row->handler(0);
    const cmdrec& c = clist[0];
    const int32_t k = cmmd[c.type].nfixed;

    // The samples s .. s + n - 1, limited to the recorded ones.
    const double s = std::trunc((c.begin - hd.beg) / hd.ivl);
    const double n = std::trunc((c.end - c.begin) / hd.ivl);
    const double first = std::max(s, 0.0);
    const double last = std::min(s + n, static_cast<double>(hd.nsam));
    if (!(first < last)) {
        edmsg("kivoed: no recorded sample between %s and %s, nothing changed\n", word(1).c_str(), word(2).c_str());
        close(fd);
        return false;
    }
    const auto i0 = static_cast<int64_t>(first);
    const auto i1 = static_cast<int64_t>(last);

    const int32_t w = bwidth[hd.type];
    const uint32_t miss = missing_bits();
    const auto usym = static_cast<float>(hd.usym);
    const bool wide = hd.type == BLONG;
    const bool blind = c.type == 0 && static_cast<int32_t>(words.size()) < k + 2;
    int64_t out_of_range = 0;

    constexpr int64_t block = 8192;
    std::vector<unsigned char> buf(static_cast<size_t>(block * w));
    for (int64_t b0 = i0; b0 < i1; b0 += block) {
        const int64_t m = std::min(block, i1 - b0);
        const off_t pos = BHLEN + static_cast<off_t>(b0) * w;
        const auto bytes = static_cast<size_t>(m * w);
        samples sm{hd.type, w, buf.data()};
        bool dirty = false;
        // Samples read before a failing one are still treated and written.
        int64_t got = m;
        if (blind) {
            for (int64_t i = 0; i < m; i++)
                sm.put_raw(i, miss);
            dirty = true;
        } else {
            const ssize_t r = pread(fd, buf.data(), bytes, pos);
            got = r < 0 ? 0 : r / w;
            for (int64_t i = 0; i < got; i++) {
                const double v = sm.get(i);
                const auto f = static_cast<float>(v);
                if (f == usym || !holds(c, f))
                    continue;
                uint32_t u = miss;
                if (c.type != 0 && !to_bits(changed(c, v, wide), &u)) {
                    u = miss;
                    out_of_range++;
                }
                sm.put_raw(i, u);
                dirty = true;
            }
        }
        const auto done = static_cast<size_t>(got * w);
        if (dirty && pwrite(fd, buf.data(), done, pos) != static_cast<ssize_t>(done)) {
            edmsg("err writing to %s\n", fileout);
            exit(1);
        }
        if (got < m) {
            edmsg("err reading %s\n", filein);
            exit(1);
        }
    }
    if (close(fd) != 0) {
        edmsg("err writing to %s\n", fileout);
        exit(1);
    }
    if (out_of_range > 0)
        edmsg("kivoed: %lld results outside the range of the sample type set missing\n",
              static_cast<long long>(out_of_range));
    return true;
}
