// zadur: the catalogue selection program that tremo starts, here a stand-in
// for the outside program. It takes the argument forms of tremo's selection
// commands, the bound pairs in any order:
//
//   zadur catalogue [field ...] [notime] [adate D] [zdate D] [amag R] ...
//         [type T ...]
//
// and writes the selected events to standard output, one per line in time
// order (equal times in file order), the columns separated by one blank:
// the time as CCYYMMDDhhmmss in GMT with the seconds cut off (unless notime),
// then the named fields. Reals are written in the shortest fixed-point form
// that reads back as the same double, so nothing read is rounded; longitude
// is in degrees west. Each "type T" keeps the events of type T as well
// (ComCat's types, in any case); a catalogue that gives no types cannot be
// selected from by type.
//
// A bad row of the catalogue is reported on standard error with its line
// number and skipped; the good rows are still written, and the status is 1.
// A catalogue that cannot be read at all also gives status 1, a bad command
// line status 2.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "about.h"
#include "catalog.h"
#include "date.h"

namespace {

const char usage_text[] =
    "usage: zadur catalogue [field ...] [notime] [bound value ...]\n"
    "A stand-in for the catalogue selection program that tremo starts. Writes the\n"
    "events of the catalogue within the bounds, one line per event in time order:\n"
    "the time as CCYYMMDDhhmmss (GMT, seconds cut off) unless notime is given, then\n"
    "the fields in the order named, separated by blanks.\n"
    "fields:  mag  magnitude            dep  depth in km\n"
    "         lat  degrees north        lon  degrees west\n"
    "bounds, in any order; a bound left out sets no limit:\n"
    "  adate D  zdate D   adate <= time < zdate; D a date text such as 870101,\n"
    "                     87j001 or 19870101000000, in GMT\n"
    "  amag R   zmag R    amag <= magnitude <= zmag\n"
    "  adep R   zdep R    adep <= depth <= zdep\n"
    "  alat R   zlat R    alat <= latitude <= zlat\n"
    "  alon R   zlon R    alon <= longitude west <= zlon (alon is the east bound)\n"
    "  type T             the event type is T, one of ComCat's (earthquake,\n"
    "                     \"quarry blast\", explosion, ...), letter case aside;\n"
    "                     repeat it for more; without it every type is kept\n"
    "catalogue forms, told by how they begin:\n"
    "  the toolkit's own: \"date latitude longitude-west depth magnitude\" per line,\n"
    "    a bbbb ... eeee station block skipped; no event types;\n"
    "  ComCat CSV: header time,latitude,longitude,depth,mag,...[,type,...];\n"
    "  FDSN event text: header #EventID|Time|Latitude|Longitude|Depth/km|...\n"
    "    [|EventType];\n"
    "  ComCat GeoJSON: a FeatureCollection, \"{\" first after blanks; per feature\n"
    "    properties mag, time (ms since 1970), type and geometry coordinates\n"
    "    [longitude, latitude, depth].\n"
    "Events without a magnitude are left out. A bad row is reported and skipped,\n"
    "the good ones are still written; status 1 then, 2 for a bad command line.\n"
    "Selecting by type from a catalogue that gives no types is an error (status 1).\n";

enum quantity { TIME, MAG, DEP, LAT, LON, NQ };

// Output columns after the time.
struct field_word {
    const char* name;
    quantity q;
};
constexpr field_word field_words[] = {{"mag", MAG}, {"dep", DEP}, {"lat", LAT}, {"lon", LON}};

// Bound keywords: adate <= time < zdate, the others inclusive.
struct bound_word {
    const char* name;
    quantity q;
    bool upper;
};
constexpr bound_word bound_words[] = {
    {"adate", TIME, false}, {"zdate", TIME, true}, {"amag", MAG, false}, {"zmag", MAG, true},  {"adep", DEP, false},
    {"zdep", DEP, true},    {"alat", LAT, false},  {"zlat", LAT, true},  {"alon", LON, false}, {"zlon", LON, true},
};

struct query {
    const char* file = nullptr;
    std::vector<quantity> fields;
    bool time = true;
    double lo[NQ], hi[NQ];
    std::vector<std::string_view> types;  // the event types kept; empty: all
};

[[noreturn]] void usage_error(const std::string& msg)
{
    fprintf(stderr, "zadur: %s\n", msg.c_str());
    exit(2);
}

template <typename Row, size_t N>
const Row* find(const Row (&table)[N], std::string_view word)
{
    for (const Row& r : table)
        if (word == r.name)
            return &r;
    return nullptr;
}

query parse_args(int argc, char** argv)
{
    query q;
    q.file = argv[1];
    std::fill(q.lo, q.lo + NQ, -std::numeric_limits<double>::infinity());
    std::fill(q.hi, q.hi + NQ, std::numeric_limits<double>::infinity());
    bool given[std::size(bound_words)] = {};
    bool in_bounds = false;
    for (int i = 2; i < argc; i++) {
        const std::string_view w = argv[i];
        const field_word* f = find(field_words, w);
        if (f || w == "notime") {
            if (in_bounds)
                usage_error("\"" + std::string(w) + "\" must come before the bounds");
            if (f)
                q.fields.push_back(f->q);
            else
                q.time = false;
            continue;
        }
        if (w == "type") {
            in_bounds = true;
            if (i + 1 >= argc)
                usage_error("type needs a value");
            const std::string_view t = catalog::trimmed(argv[++i]);
            if (t.empty())
                usage_error("type \"" + std::string(argv[i]) + "\" is not an event type");
            q.types.push_back(t);
            continue;
        }
        const bound_word* b = find(bound_words, w);
        if (!b)
            usage_error("unknown word \"" + std::string(w) + "\"");
        in_bounds = true;
        bool& seen = given[b - bound_words];
        if (seen)
            usage_error(std::string(w) + " given twice");
        seen = true;
        if (i + 1 >= argc)
            usage_error(std::string(w) + " needs a value");
        const char* v = argv[++i];
        double x;
        if (b->q == TIME) {
            if (!catalog::date_text_ok(v))
                usage_error(std::string(w) + " \"" + v + "\" is not a date text");
            x = atod(v);
        } else if (!catalog::parse_real(v, x)) {
            usage_error(std::string(w) + " \"" + v + "\" is not a number");
        }
        (b->upper ? q.hi : q.lo)[b->q] = x;
    }
    if (!q.time && q.fields.empty())
        usage_error("notime leaves nothing to write: name a field");
    return q;
}

// For each event type of the catalogue, whether the query keeps it.
std::vector<bool> kept_types(const catalog::contents& c, const query& q)
{
    std::vector<bool> kept(c.types.size());
    for (size_t k = 0; k < c.types.size(); k++)
        for (std::string_view t : q.types)
            kept[k] = kept[k] || catalog::same_nocase(c.types[k], t);
    return kept;
}

bool selected(const catalog::event& e, const query& q, const std::vector<bool>& kept)
{
    const double v[NQ] = {e.time, e.mag, e.dep, e.lat, e.lonw};
    if (!(q.lo[TIME] <= e.time && e.time < q.hi[TIME]))
        return false;
    if (!q.types.empty() && (e.type < 0 || !kept[e.type]))
        return false;
    for (int k = MAG; k < NQ; k++)
        if (!(q.lo[k] <= v[k] && v[k] <= q.hi[k]))
            return false;
    return true;
}

void put_time(std::string& out, double t)
{
    calrec r{};
    dtov(std::floor(t), &r);
    char b[48];
    snprintf(b, sizeof b, "%04d%02d%02d%02d%02d%02d", r.yr, r.mo, r.dm, r.hr, r.mn, r.se);
    out += b;
}

void put_real(std::string& out, double v)
{
    char b[400];  // the longest fixed-point double, a denormal, has some 330 characters
    const auto [end, ec] = std::to_chars(b, b + sizeof b, v + 0.0, std::chars_format::fixed);  // + 0.0: no "-0"
    out.append(b, ec == std::errc() ? end : b);
}

// The whole file; false, with the message printed, when it cannot be read.
bool slurp(const char* name, std::string& text)
{
    FILE* f = fopen(name, "rb");
    if (!f) {
        fprintf(stderr, "zadur: cannot open catalogue %s: %s\n", name, strerror(errno));
        return false;
    }
    // Room for the whole file at once: growing by doubling would hold one and
    // a half copies of a large catalogue on the way.
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode))
        text.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    const bool bad = ferror(f);
    const int err = errno;
    fclose(f);
    if (bad)
        fprintf(stderr, "zadur: cannot read catalogue %s: %s\n", name, strerror(err));
    return !bad;
}

}  // namespace

int main(int argc, char** argv)
{
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("zadur", usage_text);
    case lone::version: return show_version("zadur");
    case lone::none: break;
    }
    if (argc < 2) {
        fputs(usage_text, stderr);
        return 2;
    }
    zone = 0;  // dates are GMT, as tremo writes them
    const query q = parse_args(argc, argv);

    std::string text;
    if (!slurp(q.file, text))
        return 1;
    catalog::contents c = catalog::read(text);
    for (const catalog::problem& p : c.problems) {
        if (p.line > 0 && p.column > 0)
            fprintf(stderr, "zadur: %s:%ld:%ld: %s\n", q.file, p.line, p.column, p.text.c_str());
        else if (p.line > 0)
            fprintf(stderr, "zadur: %s:%ld: %s\n", q.file, p.line, p.text.c_str());
        else
            fprintf(stderr, "zadur: %s: %s\n", q.file, p.text.c_str());
    }
    if (c.fatal)
        return 1;
    // A catalogue without types cannot tell which of its events are of the
    // types asked for: keeping them all or none would both mislead.
    if (!q.types.empty() && !c.no_types.empty()) {
        fprintf(stderr, "zadur: %s: cannot select by type: %s\n", q.file, c.no_types.c_str());
        return 1;
    }
    const std::vector<bool> kept = kept_types(c, q);

    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const catalog::event& a, const catalog::event& b) { return a.time < b.time; });
    std::string out;
    for (const catalog::event& e : c.events) {
        if (!selected(e, q, kept))
            continue;
        const double v[NQ] = {e.time, e.mag, e.dep, e.lat, e.lonw};
        if (q.time)
            put_time(out, e.time);
        for (size_t k = 0; k < q.fields.size(); k++) {
            if (q.time || k > 0)
                out += ' ';
            put_real(out, v[q.fields[k]]);
        }
        out += '\n';
    }
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0) {
        fprintf(stderr, "zadur: writing the selection: %s\n", strerror(errno));
        return 1;
    }
    return c.problems.empty() ? 0 : 1;
}
