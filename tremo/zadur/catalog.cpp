// Catalogue readers: recognition of the form from how the text begins, the
// toolkit's own form with its station block, and the two delimited forms
// (ComCat CSV, FDSN event text) with their headers. GeoJSON is read in
// geojson.cpp.
#include "catalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "date.h"
#include "forms.h"

namespace catalog {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool all_digits(std::string_view s)
{
    for (char c : s)
        if (!digit(c))
            return false;
    return !s.empty();
}

// Value of a short run of digits.
int number(std::string_view s)
{
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// The lines of a text, numbered from 1, without their LF or CR LF. A last
// line end starts no further line.
class lines {
public:
    explicit lines(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line)
    {
        if (rest_.empty())
            return false;
        const size_t nl = rest_.find('\n');
        line = rest_.substr(0, nl);
        rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        number_++;
        return true;
    }
    long number() const { return number_; }

private:
    std::string_view rest_;
    long number_ = 0;
};

// Times are read in GMT whatever zone the time library was left in.
class gmt {
public:
    gmt() : saved_(zone) { zone = 0; }
    ~gmt() { zone = saved_; }
    gmt(const gmt&) = delete;
    gmt& operator=(const gmt&) = delete;

private:
    int32_t saved_;
};

// The quantities of an event in the order rows are checked, with the names
// messages give them.
enum quantity { TIME, LAT, LON, DEP, MAG, NQ };
constexpr const char* qname[NQ] = {"time", "latitude", "longitude", "depth", "magnitude"};

// A real field of a row; false (and the row's problem) when it is not a number.
bool real_field(contents& c, long line, quantity q, std::string_view s, double& v)
{
    if (parse_real(s, v))
        return true;
    c.problems.push_back({line, std::string(qname[q]) + " " + quoted(trim(s)) + " is not a number"});
    return false;
}

// ---- the toolkit's own form

bool starts(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

// Up to n blank-separated words of a line; returns how many there were.
size_t words(std::string_view line, std::string_view* w, size_t n)
{
    size_t k = 0;
    for (line = trim(line); !line.empty(); line = trim(line)) {
        size_t e = 0;
        while (e < line.size() && !blank(line[e]))
            e++;
        if (k < n)
            w[k] = line.substr(0, e);
        k++;
        line.remove_prefix(e);
    }
    return k;
}

// The date of an event: a compact date text, where eight digits (with an
// optional fraction) are CCYYMMDD, the form catalogues write today, when
// that is a real date no later than next year; otherwise they are the
// compact YYMMDDhh (87010112: noon of 1 January 1987, not the year 8701).
// Empty when the word is no date.
std::string own_date(std::string_view w)
{
    std::string d(w);
    const size_t dot = std::min(w.find('.'), w.size());
    if (dot == 8 && all_digits(w.substr(0, 8))) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        const std::string full = std::string(w.substr(0, 8)) + "000000" + std::string(w.substr(8));
        if (number(w.substr(0, 4)) <= utc.tm_year + 1900 + 1 && date_text_ok(full))
            return full;
    }
    return date_text_ok(d) ? d : "";
}

bool own_first_line(std::string_view line)
{
    std::string_view w[1];
    return starts(line, "bbbb") || (words(line, w, 1) >= 1 && !own_date(w[0]).empty());
}

void read_own(lines& in, contents& c)
{
    long block = 0;  // line of the open station block's bbbb
    std::string_view line;
    while (in.next(line)) {
        const long n = in.number();
        if (block) {
            if (starts(line, "eeee"))
                block = 0;
            continue;
        }
        if (starts(line, "bbbb")) {
            block = n;
            continue;
        }
        std::string_view w[NQ];
        const size_t k = words(line, w, NQ);
        if (k == 0)
            continue;
        if (k < NQ) {
            c.problems.push_back(
                {n, "too few fields: " + std::to_string(k) + " of 5 (date latitude longitude depth magnitude)"});
            continue;
        }
        const std::string date = own_date(w[TIME]);
        if (date.empty()) {
            c.problems.push_back({n, "bad date " + quoted(w[TIME])});
            continue;
        }
        event e{};
        e.time = atod(date.c_str());
        if (real_field(c, n, LAT, w[LAT], e.lat) && real_field(c, n, LON, w[LON], e.lonw) &&
            real_field(c, n, DEP, w[DEP], e.dep) && real_field(c, n, MAG, w[MAG], e.mag))
            c.events.push_back(e);
    }
    if (block)
        c.problems.push_back({block, "station block not closed by an eeee line"});
}

// ---- the delimited forms

// Splits a CSV line into fields; false, with the reason, when a quoted field
// is not closed on its line or text follows its closing quote.
bool split_csv(std::string_view line, std::vector<std::string>& out, std::string& why)
{
    out.clear();
    size_t i = 0;
    for (;;) {
        std::string f;
        if (i < line.size() && line[i] == '"') {
            for (i++;; i++) {
                if (i >= line.size()) {
                    why = "quoted field not closed";
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        f += '"';
                        i++;
                        continue;
                    }
                    i++;
                    break;
                }
                f += line[i];
            }
            if (i < line.size() && line[i] != ',') {
                why = "text after the closing quote of field " + std::to_string(out.size() + 1);
                return false;
            }
        } else {
            const size_t e = std::min(line.find(',', i), line.size());
            f.assign(line.substr(i, e - i));
            i = e;
        }
        out.push_back(std::move(f));
        if (i >= line.size())
            return true;
        i++;  // the comma
    }
}

void split_pipes(std::string_view line, std::vector<std::string>& out)
{
    out.clear();
    for (;;) {
        const size_t e = line.find('|');
        out.emplace_back(line.substr(0, e));
        if (e == std::string_view::npos)
            return;
        line.remove_prefix(e + 1);
    }
}

struct layout {
    const char* form;       // name in messages
    bool csv;               // else "|"-separated
    bool nocase;            // header names in any case
    const char* names[NQ];  // header name of each quantity
    const char* type;       // header name of the event type, a column that may be left out
};

constexpr layout comcat = {"ComCat", true, false, {"time", "latitude", "longitude", "depth", "mag"}, "type"};
constexpr layout fdsn = {"FDSN", false, true, {"Time", "Latitude", "Longitude", "Depth/km", "Magnitude"}, "EventType"};

// Column of a header name (the first of it); head.size() when there is none.
size_t column(const layout& l, const std::vector<std::string>& head, const char* name)
{
    size_t k = 0;
    while (k < head.size() && !(l.nocase ? same_nocase(trim(head[k]), name) : trim(head[k]) == name))
        k++;
    return k;
}

// Column of each quantity from the header fields, and of the type (or
// head.size(), with no_types said); false, with the fatal problem, when a
// quantity is missing.
bool find_columns(const layout& l, const std::vector<std::string>& head, size_t* col, size_t& type, contents& c)
{
    for (int q = 0; q < NQ; q++) {
        col[q] = column(l, head, l.names[q]);
        if (col[q] == head.size()) {
            c.problems.push_back(
                {1, std::string("the ") + l.form + " header names no " + quoted(l.names[q]) + " column"});
            return false;
        }
    }
    type = column(l, head, l.type);
    if (type == head.size())
        c.no_types = std::string("the ") + l.form + " header names no " + quoted(l.type) + " column";
    return true;
}

// Reads the rows under a header of the given fields; false when the header
// lacks a column.
bool read_delimited(const layout& l, const std::vector<std::string>& head, lines& in, contents& c)
{
    size_t col[NQ], type;
    if (!find_columns(l, head, col, type, c))
        return false;
    const size_t nfields = head.size();
    type_numbers types(c);

    std::vector<std::string> f;
    std::string why;
    std::string_view line;
    while (in.next(line)) {
        const long n = in.number();
        if (trim(line).empty() || (!l.csv && line[0] == '#'))
            continue;
        if (l.csv) {
            if (!split_csv(line, f, why)) {
                c.problems.push_back({n, why});
                continue;
            }
        } else {
            split_pipes(line, f);
        }
        if (f.size() != nfields) {
            c.problems.push_back({n, std::string(f.size() < nfields ? "too few" : "too many") +
                                         " fields: " + std::to_string(f.size()) + " where the header names " +
                                         std::to_string(nfields)});
            continue;
        }
        if (trim(f[col[MAG]]).empty())
            continue;  // no magnitude determined: not an event to select
        event e{};
        if (!parse_iso_time(f[col[TIME]], e.time)) {
            c.problems.push_back({n, "bad time " + quoted(trim(f[col[TIME]]))});
            continue;
        }
        double east;
        if (real_field(c, n, LAT, f[col[LAT]], e.lat) && real_field(c, n, LON, f[col[LON]], east) &&
            real_field(c, n, DEP, f[col[DEP]], e.dep) && real_field(c, n, MAG, f[col[MAG]], e.mag)) {
            e.lonw = -east;
            if (type < nfields)
                e.type = types.of(trim(f[type]));
            c.events.push_back(e);
        }
    }
    return true;
}

// A ComCat header is a CSV line, not a comment, naming a time column.
bool comcat_header(std::string_view line, std::vector<std::string>& f)
{
    std::string why;
    if (line.empty() || line[0] == '#' || line.find(',') == std::string_view::npos || !split_csv(line, f, why))
        return false;
    for (const std::string& h : f)
        if (trim(h) == "time")
            return true;
    return false;
}

// The zone designator of an ISO time: none or Z for UTC, or an offset
// +hh:mm, +hhmm or +hh (or with a minus), in seconds east of UTC.
bool utc_offset(std::string_view z, double& east)
{
    east = 0;
    if (z.empty() || z == "Z")
        return true;
    if (z[0] != '+' && z[0] != '-')
        return false;
    const std::string_view d = z.substr(1);
    const bool colon = d.size() == 5 && d[2] == ':';
    if (!(d.size() == 2 || d.size() == 4 || colon) || !all_digits(d.substr(0, 2)) ||
        !all_digits(d.size() == 2 ? "0" : d.substr(colon ? 3 : 2)))
        return false;
    const int hh = number(d.substr(0, 2)), mm = d.size() == 2 ? 0 : number(d.substr(colon ? 3 : 2));
    if (hh > 23 || mm > 59)
        return false;
    east = (z[0] == '-' ? -1 : 1) * (hh * 3600.0 + mm * 60.0);
    return true;
}

}  // namespace

std::string printable(std::string_view s)
{
    std::string out;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f) {
            char b[8];
            snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string quoted(std::string_view s)
{
    constexpr size_t most = 40;
    return "\"" + printable(s.substr(0, most)) + (s.size() > most ? "...\"" : "\"");
}

bool same_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (low(a[i]) != low(b[i]))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) { return trim(s); }

int type_numbers::of(std::string_view name)
{
    if (name.empty())
        return -1;
    const auto [it, added] = seen_.try_emplace(std::string(name), static_cast<int>(c_.types.size()));
    if (added)
        c_.types.push_back(it->first);
    return it->second;
}

bool parse_real(std::string_view s, double& v)
{
    s = trim(s);
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

bool date_text_ok(std::string_view s)
{
    // The compact forms a date is typed in, checked by the time library; the
    // ISO forms are not among the texts a catalogue row or bound holds.
    const std::string text(s);
    double t = 0;
    if (text.find('-') == std::string::npos && date_arg(text.c_str(), &t))
        return true;
    // Also the year alone and the year and month, which atod reads as day 0
    // of January or of the month.
    const size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    if (dot != std::string_view::npos && !all_digits(s.substr(dot + 1)))
        return false;
    if ((whole.size() != 2 && whole.size() != 4) || !all_digits(whole))
        return false;
    return whole.size() == 2 || (number(whole.substr(2, 2)) >= 1 && number(whole.substr(2, 2)) <= 12);
}

bool parse_iso_time(std::string_view s, double& t)
{
    s = trim(s);
    if (s.size() < 19)
        return false;
    for (size_t i = 0; i < 19; i++) {
        const char c = s[i];
        const bool ok = i == 4 || i == 7     ? c == '-'
                        : i == 10            ? c == 'T' || c == ' '
                        : i == 13 || i == 16 ? c == ':'
                                             : digit(c);
        if (!ok)
            return false;
    }
    // A fraction of digits after a point, then the zone designator.
    std::string_view frac = s.substr(19);
    size_t n = 0;
    if (!frac.empty() && frac[0] == '.')
        for (n = 1; n < frac.size() && digit(frac[n]);)
            n++;
    double east = 0;
    if (n == 1 || !utc_offset(frac.substr(n), east))
        return false;
    frac = frac.substr(0, n);

    calrec r{};
    r.yr = number(s.substr(0, 4));
    r.mo = number(s.substr(5, 2));
    r.dm = number(s.substr(8, 2));
    r.hr = number(s.substr(11, 2));
    r.mn = number(s.substr(14, 2));
    r.se = number(s.substr(17, 2));
    if (r.mo < 1 || r.mo > 12 || r.dm < 1 || r.dm > msize(r.mo, r.yr) || r.hr > 23 || r.mn > 59 || r.se > 59)
        return false;
    double f = 0, scale = 1;
    for (size_t i = 1; i < frac.size(); i++)
        f += (frac[i] - '0') * (scale /= 10);
    const gmt in_gmt;
    t = vtod(&r) + f - east;
    return true;
}

contents read(std::string_view text)
{
    const gmt in_gmt;
    contents c;
    if (starts(text, "\xef\xbb\xbf"))  // a byte order mark some tools put first
        text.remove_prefix(3);
    if (trim(text).empty()) {
        c.problems.push_back({0, "empty catalogue"});
        c.fatal = true;
        return c;
    }
    if (trim(text)[0] == '{') {
        read_geojson(text, c);
        return c;
    }
    lines in(text);
    std::string_view first;
    in.next(first);
    std::vector<std::string> head;
    if (!first.empty() && first[0] == '#' && first.find('|') != std::string_view::npos) {
        split_pipes(first.substr(1), head);
        c.fatal = !read_delimited(fdsn, head, in, c);
    } else if (comcat_header(first, head)) {
        c.fatal = !read_delimited(comcat, head, in, c);
    } else if (own_first_line(first)) {
        lines again(text);  // the first line is an event or opens the station block
        read_own(again, c);
        c.no_types = "the toolkit's catalogue form has no event types";
    } else {
        c.problems.push_back({1, "unrecognised first line " + quoted(first) +
                                     ": neither an event of the toolkit's form, a ComCat CSV header,"
                                     " an FDSN event text header nor the \"{\" of GeoJSON"});
        c.fatal = true;
    }
    return c;
}

}  // namespace catalog
