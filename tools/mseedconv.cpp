// miniSEED 2 records to bottles through libmseed. A first pass parses and
// unpacks every record, groups the records by channel and checks that each
// channel keeps one sample rate and one sample type; a second pass unpacks
// each good channel's records again and writes them into its bottle, each
// sample at the index its time gives from the channel's earliest sample.
#include "mseedconv.h"

#include <libmseed.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <unistd.h>

#include "date.h"
#include "zaruri.h"

namespace {

// libmseed's own messages, kept to be quoted in ours instead of printed.
std::string lib_said;

void keep_message(char* text)
{
    std::string t = text ? text : "";
    while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
        t.pop_back();
    if (!t.empty())
        lib_said = t;
}

// One record of a channel: where it is and what its header says.
struct record {
    size_t input;
    size_t offset;
    hptime_t start;  // first sample, with the time correction applied
    int64_t nsam;
};

struct channel {
    std::vector<record> recs;
    double rate = 0;
    char stype = 0;
    bool failed = false;
    int64_t no_samples = 0;  // records without samples, skipped
};

int32_t bottle_type(char stype)
{
    switch (stype) {
    case 'i': return BLONG;
    case 'f': return BFLOAT;
    default: return BDOUBLE;
    }
}

const char* type_word(char stype)
{
    switch (stype) {
    case 'i': return "integer";
    case 'f': return "float";
    case 'd': return "double";
    default: return "text";
    }
}

std::string name_of(const MSRecord* m)
{
    return std::string(m->network) + "." + m->station + "." + m->location + "." + m->channel;
}

// What parse_at returns for a record whose header counts more samples than
// its data part holds: libmseed 2.19 decodes the uncompressed encodings by
// that count alone and would read past the record.
constexpr int too_many_samples = -1000;

// Bytes per sample of the encodings libmseed decodes without a bound; 0 for
// the others.
int64_t bytes_per_sample(int encoding)
{
    switch (encoding) {
    case DE_ASCII: return 1;
    case DE_INT16:
    case DE_GEOSCOPE163:
    case DE_GEOSCOPE164:
    case DE_CDSN:
    case DE_SRO:
    case DE_DWWSSN: return 2;
    case DE_GEOSCOPE24: return 3;
    case DE_INT32:
    case DE_FLOAT32: return 4;
    case DE_FLOAT64: return 8;
    default: return 0;
    }
}

// Parses the record at offset, its header first and then, when its samples
// fit in it, with them unpacked; 0, or libmseed's result, or
// too_many_samples.
int parse_at(std::string& bytes, size_t offset, MSRecord** m)
{
    lib_said.clear();
    const size_t left = bytes.size() - offset;
    const int len = left > INT32_MAX ? INT32_MAX : static_cast<int>(left);
    char* rec = bytes.data() + offset;
    // libmseed 2.19 follows a record's blockette chain without checking it
    // against the bytes it is given, and reads a blockette at any 16-bit
    // offset of it: near the end of the input the record is parsed from a
    // copy with room for every such read after it.
    constexpr size_t overread = (size_t{1} << 17) + 1024;
    std::string padded;
    if (left < overread) {
        padded.assign(rec, left);
        padded.resize(left + overread, '\0');
        rec = padded.data();
    }
    const int r = msr_parse(rec, len, m, 0, 0, 0);
    if (r != 0 || !*m)
        return r;
    const int64_t room = int64_t{(*m)->reclen} - (*m)->fsdh->data_offset;
    if ((*m)->samplecnt > 0 && (*m)->samplecnt * bytes_per_sample((*m)->encoding) > room)
        return too_many_samples;
    return msr_parse(rec, len, m, 0, 1, 0);
}

// Seconds from a to b.
double seconds(hptime_t a, hptime_t b) { return static_cast<double>(b - a) / HPTMODULUS; }

// The samples written so far, as disjoint half-open index ranges keyed by
// their first index; adjacent ranges are merged.
using coverage = std::map<int64_t, int64_t>;

// Marks [s, e) written and calls put(k, n) for each piece of it not written
// before; returns the number of samples that were.
template <typename F>
int64_t cover(coverage& c, int64_t s, int64_t e, F put)
{
    // The first range that ends at s or later.
    auto it = c.upper_bound(s);
    if (it != c.begin() && std::prev(it)->second >= s)
        --it;
    int64_t k = s, lo = s, hi = e, dropped = 0;
    while (it != c.end() && it->first <= e) {
        if (it->first > k)
            put(k, it->first - k);
        dropped += std::max<int64_t>(0, std::min(it->second, e) - std::max(it->first, s));
        k = std::max(k, it->second);
        lo = std::min(lo, it->first);
        hi = std::max(hi, it->second);
        it = c.erase(it);
    }
    if (k < e)
        put(k, e - k);
    c[lo] = hi;
    return dropped;
}

struct converter {
    std::vector<mseed_input>& inputs;
    const mseed_opts& opts;
    FILE* out;
    FILE* err;
    std::map<std::string, channel> chans;
    int status = 0;

    // First pass over one input, up to a record that can't be read.
    void scan(size_t i)
    {
        std::string& b = inputs[i].bytes;
        MSRecord* m = nullptr;
        if (b.empty()) {
            fprintf(err, "ms2bot: %s: empty, no miniSEED records\n", inputs[i].name.c_str());
            status = 1;
        }
        for (size_t off = 0; off < b.size();) {
            const int r = parse_at(b, off, &m);
            if (r != 0 || !m || m->reclen <= 0) {
                bad_record(i, off, r);
                break;
            }
            add(i, off, m);
            off += static_cast<size_t>(m->reclen);
        }
        msr_free(&m);
    }

    void bad_record(size_t i, size_t off, int r)
    {
        const char* name = inputs[i].name.c_str();
        if (r == too_many_samples)
            fprintf(err, "ms2bot: %s: the record at byte %zu counts more samples than it holds\n", name, off);
        else if (r > 0)
            fprintf(err, "ms2bot: %s: the record at byte %zu is truncated (%zu bytes of it are there)\n", name, off,
                    inputs[i].bytes.size() - off);
        else
            fprintf(err, "ms2bot: %s: byte %zu: not a miniSEED record (%s%s%s); the rest of the file is skipped\n",
                    name, off, r < 0 ? ms_errorstr(r) : "no record length", lib_said.empty() ? "" : ": ",
                    lib_said.c_str());
        status = 1;
    }

    void add(size_t i, size_t off, MSRecord* m)
    {
        const std::string name = name_of(m);
        if (!opts.channel.empty() && name != opts.channel)
            return;
        channel& c = chans[name];
        const double rate = msr_samprate(m);
        if (m->numsamples <= 0 || m->sampletype == 'a' || !(rate > 0) || !std::isfinite(rate)) {
            c.no_samples++;
            return;
        }
        if (c.failed)
            return;
        if (c.recs.empty()) {
            c.rate = rate;
            c.stype = m->sampletype;
        } else if (!MS_ISRATETOLERABLE(rate, c.rate)) {
            fprintf(err,
                    "ms2bot: %s: the record at byte %zu of %s has %.10g samples/s, not %.10g as before; "
                    "no bottle made\n",
                    name.c_str(), off, inputs[i].name.c_str(), rate, c.rate);
            fail(c);
            return;
        } else if (m->sampletype != c.stype) {
            fprintf(err, "ms2bot: %s: the record at byte %zu of %s has %s samples, not %s as before; no bottle made\n",
                    name.c_str(), off, inputs[i].name.c_str(), type_word(m->sampletype), type_word(c.stype));
            fail(c);
            return;
        }
        c.recs.push_back({i, off, msr_starttime(m), m->numsamples});
    }

    void fail(channel& c)
    {
        c.failed = true;
        c.recs.clear();
        status = 1;
    }

    // Second pass over one good channel: its bottle and summary line.
    void make(const std::string& name, channel& c)
    {
        if (c.recs.empty()) {
            fprintf(err, "ms2bot: %s: no records with samples; no bottle made\n", name.c_str());
            status = 1;
            return;
        }
        hptime_t first = c.recs[0].start;
        double last = 0;
        for (const record& r : c.recs)
            first = std::min(first, r.start);
        for (const record& r : c.recs)
            last = std::max(last, seconds(first, r.start) + static_cast<double>(r.nsam - 1) / c.rate);
        const double span = std::round(last * c.rate) + 1;
        if (!(span <= static_cast<double>(opts.max_samples))) {
            fprintf(err, "ms2bot: %s: the bottle would hold %.0f samples, more than the %lld it can; no bottle made\n",
                    name.c_str(), span, static_cast<long long>(opts.max_samples));
            status = 1;
            return;
        }
        const auto ivl = static_cast<float>(1.0 / c.rate);
        const double beg = static_cast<double>(first) / HPTMODULUS;
        if (!(ivl > 0) || !std::isfinite(ivl) || !(std::fabs(beg) < BTLIMIT)) {
            fprintf(err, "ms2bot: %s: %.10g samples/s from %.0f s gives no usable bottle; no bottle made\n",
                    name.c_str(), c.rate, beg);
            status = 1;
            return;
        }
        const std::string file = opts.prefix + "." + name + ".bot";
        bool taken = false;
        errno = 0;
        bhandle* h = bcreat_new(file.c_str(), beg, ivl, bottle_type(c.stype), &taken);
        if (!h) {
            if (taken)
                fprintf(err, "ms2bot: %s: %s exists and is not overwritten\n", name.c_str(), file.c_str());
            else
                fprintf(err, "ms2bot: %s: can't create %s: %s\n", name.c_str(), file.c_str(),
                        errno ? strerror(errno) : "refused");
            status = 1;
            return;
        }
        coverage cov;
        int64_t dropped = 0, overlaps = 0;
        MSRecord* m = nullptr;
        const int w = bwidth[bot_type(h)];
        for (const record& r : c.recs) {
            if (parse_at(inputs[r.input].bytes, r.offset, &m) != 0 || !m || !m->datasamples)
                continue;  // read the same way in the first pass
            const int64_t s = std::llround(seconds(first, r.start) * c.rate);
            const auto* data = static_cast<const unsigned char*>(m->datasamples);
            const int64_t d = cover(cov, s, s + m->numsamples, [&](int64_t k, int64_t n) {
                // The middle of sample k, so that bsamnum's truncation finds k.
                bwrite(h, beg + (static_cast<double>(k) + 0.5) * ivl, static_cast<int32_t>(n), data + (k - s) * w);
            });
            if (d) {
                dropped += d;
                overlaps++;
            }
        }
        msr_free(&m);
        const int64_t held = bot_nsam(h);
        int64_t covered = 0;
        for (const auto& [lo, hi] : cov)
            covered += hi - lo;
        const auto gaps = static_cast<int64_t>(cov.size()) - 1;
        char b[40], e[40];
        dtoa(bot_beg(h), b);
        dtoa(bot_end(h), e);
        const bool closed = bclose(h) == 0;
        if (!closed) {
            fprintf(err, "ms2bot: %s: writing %s failed: %s; it is removed\n", name.c_str(), file.c_str(),
                    strerror(errno));
            unlink(file.c_str());
            status = 1;
            return;
        }
        if (dropped)
            fprintf(err,
                    "ms2bot: %s: %lld records overlap samples read before; their %lld samples at those times were "
                    "dropped, the first kept\n",
                    name.c_str(), static_cast<long long>(overlaps), static_cast<long long>(dropped));
        fprintf(out, "%s  %s -> %s  %s  samples: %lld  gaps: %lld (%lld missing)  overlaps: %lld (%lld dropped)\n",
                name.c_str(), b, e, btnam[bottle_type(c.stype)], static_cast<long long>(held),
                static_cast<long long>(gaps), static_cast<long long>(held - covered), static_cast<long long>(overlaps),
                static_cast<long long>(dropped));
    }

    int run()
    {
        for (size_t i = 0; i < inputs.size(); i++)
            scan(i);
        if (!opts.channel.empty() && chans.empty()) {
            fprintf(err, "ms2bot: no records of channel %s in the input\n", opts.channel.c_str());
            return 1;
        }
        for (auto& [name, c] : chans)
            if (!c.failed)
                make(name, c);
        return status;
    }
};

}  // namespace

bool mseed_channel_name(const std::string& text)
{
    // NET, STA and CHA are not empty; none has a dot or a space.
    size_t field = 0, len = 0;
    for (char ch : text) {
        if (ch == '.') {
            if (len == 0 && field != 2)
                return false;
            field++;
            len = 0;
        } else if (ch == ' ' || static_cast<unsigned char>(ch) < 0x20) {
            return false;
        } else {
            len++;
        }
    }
    return field == 3 && len > 0;
}

int mseed_convert(std::vector<mseed_input>& inputs, const mseed_opts& opts, FILE* out, FILE* err)
{
    ms_loginit(keep_message, nullptr, keep_message, nullptr);
    const int32_t fmt = dtoa_fmt;
    dtoa_fmt = 0;
    converter c{inputs, opts, out, err, {}, 0};
    const int status = c.run();
    dtoa_fmt = fmt;
    return status;
}
