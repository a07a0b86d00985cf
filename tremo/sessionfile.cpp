// Session files: named answers turned into the dialogue's, and the answers
// of a dialogue written back as names.
#include "sessionfile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

#include "answers.h"
#include "century.h"
#include "fatal.h"

namespace {

// The names of the menus' choices, in the menus' order.
constexpr const char* kind_names[] = {"magnitude-time",    "depth-time",         "number-per-interval",
                                      "cumulative-number", "number-per-depth",   "printer-overlay",
                                      "cumulative-moment", "magnitude-frequency"};
constexpr int overlay_kind = 6;
constexpr const char* terminal_names[] = {"tektronix", "envision"};
constexpr const char* area_names[] = {"mammoth-region", "mammoth-caldera", "sierra-region", "bear-valley"};
constexpr int user_area = 5;
constexpr const char* screen_names[] = {"full", "top-half", "bottom-half", "top-third", "middle-third", "bottom-third"};
constexpr const char* projection_names[] = {"mercator", "lambert", "albers", "polyconic"};
constexpr const char* station_forms[] = {"none", "names", "triangles"};
// The plot program's keywords the dialogue keeps for them.
constexpr const char* screen_keywords[] = {"whole", "top", "bot", "top3", "mid3", "bot3"};
constexpr const char* projection_keywords[] = {"mercat", "lamb", "albers", "polyc"};

// Every key a plot may have.
constexpr const char* known_keys[] = {
    "terminal", "kind",  "catalogue", "magnitudes",  "depths",     "interval", "vertical", "depth-interval",
    "moment",   "title", "area",      "coordinates", "projection", "symbol",   "rotate",   "scale",
    "time",     "days",  "screen",    "erase",       "overlay",    "colour",   "stations", "station-colour",
};

constexpr double day = 86400;

const char* const blanks = " \t\r";

std::string trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(blanks);
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> w;
    for (size_t at = s.find_first_not_of(blanks); at != std::string::npos; at = s.find_first_not_of(blanks, at)) {
        const size_t end = s.find_first_of(blanks, at);
        w.push_back(s.substr(at, end - at));
        at = end;
    }
    return w;
}

// A whole number written with digits only; -1 otherwise.
int whole_number(const std::string& s)
{
    int v = -1;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && s[0] != '-' ? v : -1;
}

// The names, then what else a key takes: "a, b, c or d".
template <size_t N>
std::string listed(const char* const (&names)[N], const std::vector<std::string>& more = {})
{
    std::vector<std::string> all(std::begin(names), std::end(names));
    all.insert(all.end(), more.begin(), more.end());
    std::string t;
    for (size_t k = 0; k < all.size(); k++)
        t += (k == 0 ? "" : k + 1 == all.size() ? " or " : ", ") + all[k];
    return t;
}

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    throw fatal{file + ":" + std::to_string(line) + ": " + what + "\n"};
}

struct entry {
    std::string key, value;
    int line = 0;
    bool used = false;
};

// One plot's lines.
struct block {
    int first = 0;      // the line it begins on
    int separator = 0;  // the line "---" before it; 0 for the first plot
    std::map<std::string, entry> keys;
};

// The answers of one plot, in the dialogue's order.
class plot_answers {
public:
    plot_answers(script& s, block& b, int plot) : s_(s), b_(b), plot_(plot) {}

    entry* maybe(const char* key)
    {
        const auto at = b_.keys.find(key);
        if (at == b_.keys.end())
            return nullptr;
        at->second.used = true;
        return &at->second;
    }

    entry& need(const char* key)
    {
        entry* e = maybe(key);
        if (!e)
            fail(s_.file, b_.first, "this plot has no \"" + std::string(key) + "\"");
        return *e;
    }

    [[noreturn]] void bad(const entry& e, const std::string& takes) const
    {
        fail(s_.file, e.line, e.key + " \"" + e.value + "\": takes " + takes);
    }

    [[noreturn]] void fail_at(int line, const std::string& what) const { fail(s_.file, line, what); }

    // An answer from the entry; from none, one the session implies.
    void give(const std::string& text, const entry* from)
    {
        scripted_answer a{text, from ? from->line : b_.first, from ? from->key : "", from ? from->value : "", plot_};
        s_.answers.push_back(a);
    }

    // The value as the answer, when it has the number of words given.
    void give_words(const char* key, size_t n, const char* takes)
    {
        const entry& e = need(key);
        if (words(e.value).size() != n)
            bad(e, takes);
        give(e.value, &e);
    }

    // A menu's choice by its name or its number; or_else names what else
    // the key takes.
    template <size_t N>
    int choose(const entry& e, const char* const (&names)[N], const char* or_else = nullptr)
    {
        for (size_t k = 0; k < N; k++)
            if (e.value == names[k])
                return static_cast<int>(k) + 1;
        const int n = whole_number(e.value);
        if (n >= 1 && n <= static_cast<int>(N))
            return n;
        const std::string numbers = "1 to " + std::to_string(N);
        bad(e, or_else ? listed(names, {numbers, or_else}) : listed(names, {numbers}));
    }

    // "yes" or "no" as y or n; the answer when the key is left out.
    void yes_no(const char* key, const char* otherwise)
    {
        entry* e = maybe(key);
        if (!e)
            return give(otherwise, nullptr);
        if (e->value != "yes" && e->value != "no" && e->value != "y" && e->value != "n")
            bad(*e, "yes or no");
        give(e->value.substr(0, 1), e);
    }

    // Every key of the block has been asked for.
    void all_used() const
    {
        std::vector<const entry*> left;
        for (const auto& [k, e] : b_.keys)
            if (!e.used)
                left.push_back(&e);
        if (left.empty())
            return;
        const entry* e = *std::min_element(left.begin(), left.end(),
                                           [](const entry* x, const entry* y) { return x->line < y->line; });
        fail(s_.file, e->line, "\"" + e->key + "\" is not asked for this plot");
    }

private:
    script& s_;
    block& b_;
    int plot_;
};

void kind_answers(plot_answers& p, int kind)
{
    const char* const two = "two numbers";
    auto vertical = [&] {
        const entry* e = p.maybe("vertical");
        if (e && words(e->value).size() != 1)
            p.bad(*e, "one number");
        p.give(e ? e->value : "", e);
    };
    if (kind == 3)
        p.give_words("interval", 1, "one number of hours");
    if (kind == 2) {
        p.give_words("depths", 2, two);
        p.give_words("magnitudes", 2, two);
    } else {
        p.give_words("magnitudes", 2, two);
        p.give_words("depths", 2, two);
    }
    switch (kind) {
    case 3:
    case 4: vertical(); break;
    case 5: p.give_words("depth-interval", 1, "one number of km"); break;
    case 6: {
        const entry* e = p.maybe("title");
        p.give(e ? e->value : "", e);
        break;
    }
    case 7:
        vertical();
        p.give_words("moment", 2, two);
        break;
    default: break;
    }
}

void area_answers(plot_answers& p, int kind)
{
    const entry& a = p.need("area");
    const std::vector<std::string> bounds = words(a.value);
    if (bounds.size() != 4) {
        if (kind == overlay_kind)
            p.bad(a, "four bounds: south north west east");
        p.give(std::to_string(p.choose(a, area_names, "four bounds: south north west east")), &a);
        return;
    }
    if (kind != overlay_kind) {
        p.give(std::to_string(user_area), &a);
    } else {
        // A number is the dialogue's to check.
        const entry& prj = p.need("projection");
        const auto* named = std::find(std::begin(projection_names), std::end(projection_names), prj.value);
        if (named != std::end(projection_names))
            p.give(std::to_string(named - std::begin(projection_names) + 1), &prj);
        else if (whole_number(prj.value) >= 0)
            p.give(prj.value, &prj);
        else
            p.bad(prj, listed(projection_names, {"1 to 4"}));
        p.give_words("symbol", 1, "one word");
        p.yes_no("rotate", "n");
        p.give_words("scale", 1, "one number");
    }
    const entry* c = p.maybe("coordinates");
    if (c && c->value != "decimal" && c->value != "minutes")
        p.bad(*c, "decimal or minutes");
    p.give(c ? c->value.substr(0, 1) : "d", c);
    for (const std::string& b : bounds)
        p.give(b, &a);
    p.give("y", &a);  // the bounds are right
}

void span_answers(plot_answers& p)
{
    entry* t = p.maybe("time");
    entry* d = p.maybe("days");
    if (t && d)
        p.fail_at(std::max(t->line, d->line), "\"time\" and \"days\" both give the span");
    if (d) {
        if (words(d->value).size() != 1)
            p.bad(*d, "one number");
        p.give("1", d);
        p.give(d->value, d);
        return;
    }
    const entry& e = t ? *t : p.need("time");
    const std::vector<std::string> dates = words(e.value);
    if (dates.size() == 1 && dates[0] == "none") {
        p.give("3", &e);
        return;
    }
    if (dates.size() != 2)
        p.bad(e, "two dates or none");
    p.give("2", &e);
    p.give(dates[0], &e);
    p.give(dates[1], &e);
}

void output_answers(plot_answers& p, int kind)
{
    if (kind != overlay_kind) {
        const entry& e = p.need("screen");
        p.give(std::to_string(p.choose(e, screen_names)), &e);
        p.yes_no("erase", "n");
        return;
    }
    const entry& o = p.need("overlay");
    p.give(o.value, &o);
    p.give_words("colour", 1, "one number");
    // None, or the station names of the catalogue drawn as names or as
    // triangles.
    const entry* st = p.maybe("stations");
    const auto* form = st ? std::find(std::begin(station_forms), std::end(station_forms), st->value)
                          : std::begin(station_forms);
    if (form == std::end(station_forms))
        p.bad(*st, listed(station_forms));
    if (form == std::begin(station_forms))
        return p.give("1", st);
    p.give("2", st);
    p.give(std::to_string(form - std::begin(station_forms)), st);
    p.give_words("station-colour", 1, "one number");
}

std::vector<block> read_blocks(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw fatal{"Unable To Read Session File " + path + "\n"};
    std::vector<block> blocks(1);
    int n = 0;
    for (std::string raw; std::getline(in, raw);) {
        n++;
        const std::string l = trim(raw);
        if (l.empty() || l[0] == '#')
            continue;
        if (l == "---") {
            if (blocks.back().keys.empty())
                fail(path, n, blocks.size() == 1 ? "no plot before \"---\"" : "no plot between two \"---\"");
            blocks.push_back({});
            blocks.back().separator = n;
            continue;
        }
        const size_t colon = l.find(':');
        if (colon == std::string::npos)
            fail(path, n, "not a \"key: value\" line");
        entry e{trim(l.substr(0, colon)), trim(l.substr(colon + 1)), n};
        if (std::find(std::begin(known_keys), std::end(known_keys), e.key) == std::end(known_keys))
            fail(path, n, "unknown key \"" + e.key + "\"");
        block& b = blocks.back();
        if (b.keys.count(e.key))
            fail(path, n, "\"" + e.key + "\" given twice in this plot");
        if (b.keys.empty())
            b.first = n;
        b.keys[e.key] = e;
    }
    if (blocks.back().keys.empty()) {
        if (blocks.size() == 1)
            throw fatal{path + ": no plot in the session\n"};
        fail(path, blocks.back().separator, "no plot after \"---\"");
    }
    return blocks;
}

// The shortest decimals that read back as the same float.
std::string real(float v)
{
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
    return std::string(b, r.ptr);
}

template <size_t N>
std::string name_of(const char* const (&keywords)[N], const char* const (&names)[N], const std::string& keyword)
{
    for (size_t k = 0; k < N; k++)
        if (keyword == keywords[k])
            return names[k];
    return names[0];
}

void write_plot(std::string& t, const run_state& run, size_t i)
{
    const plot_params& p = run.plots[i];
    auto key = [&](const char* k, const std::string& v) { t += std::string(k) + ": " + v + "\n"; };
    auto pair = [&](const char* k, float a, float b) { key(k, real(a) + " " + real(b)); };
    if (i == 0)
        key("terminal", terminal_names[run.term == 2 ? 1 : 0]);
    key("kind", kind_names[p.plotno - 1]);
    key("catalogue", p.fname);
    if (p.plotno == 3)
        key("interval", std::to_string(p.mintim));
    pair(p.plotno == 2 ? "depths" : "magnitudes", p.plotno == 2 ? p.mindep : p.minmag,
         p.plotno == 2 ? p.maxdep : p.maxmag);
    pair(p.plotno == 2 ? "magnitudes" : "depths", p.plotno == 2 ? p.minmag : p.mindep,
         p.plotno == 2 ? p.maxmag : p.maxdep);
    if ((p.plotno == 3 || p.plotno == 4 || p.plotno == 7) && !p.maxvert.empty())
        key("vertical", p.maxvert);
    if (p.plotno == 5)
        key("depth-interval", std::to_string(p.div));
    if (p.plotno == overlay_kind)
        key("title", run.title);
    if (p.plotno == 7)
        pair("moment", p.momfac1, p.momfac2);
    if (p.plotno == overlay_kind) {
        key("projection", name_of(projection_keywords, projection_names, p.project));
        key("symbol", p.psym);
        key("rotate", p.prot ? "yes" : "no");
        key("scale", real(p.poscale));
    }
    // The bounds as decimal degrees, however they were typed.
    if (p.area >= 1 && p.area < user_area)
        key("area", area_names[p.area - 1]);
    else
        key("area", real(p.minlat) + " " + real(p.maxlat) + " " + real(p.maxlon) + " " + real(p.minlon));
    if (!p.span)
        key("time", "none");
    else if (p.days > 0)
        key("days", std::to_string(p.days));
    else
        key("time", century_date(p.begdate) + " " + century_date(p.enddate - day));
    if (p.plotno != overlay_kind) {
        key("screen", name_of(screen_keywords, screen_names, p.spos));
        key("erase", p.erase == "erase" ? "yes" : "no");
        return;
    }
    key("overlay", p.overlay);
    key("colour", std::to_string(p.povcol));
    // Another representation draws no stations.
    const bool drawn = p.stations && (p.station_form == 1 || p.station_form == 2);
    key("stations", station_forms[drawn ? p.station_form : 0]);
    if (drawn)
        key("station-colour", std::to_string(p.station_colour));
}

// The first line the dialogue printed after the question of the answer it
// refused: the reason it gives.
std::string reason_since(const script& s)
{
    const std::string said(s.said + s.mark, s.said_size - s.mark);
    for (size_t at = 0; at < said.size();) {
        const size_t end = std::min(said.find('\n', at), said.size());
        const std::string t = trim(said.substr(at, end - at));
        if (!t.empty())
            return t;
        at = end + 1;
    }
    return "asked again";
}

}  // namespace

script::~script()
{
    if (out)
        fclose(out);
    free(said);
}

void read_session(const std::string& path, script& s)
{
    s.file = path;
    std::vector<block> blocks = read_blocks(path);
    int first_kind = 0;
    for (size_t i = 0; i < blocks.size(); i++) {
        block& b = blocks[i];
        if (i == 3)
            fail(path, b.separator, "a fourth plot: the dialogue takes three");
        if (i > 0 && first_kind == overlay_kind)
            fail(path, b.separator, "a plot after a first plot of kind printer-overlay, which is the only one");
        plot_answers p(s, b, static_cast<int>(i));
        if (i == 0) {
            const entry* t = p.maybe("terminal");
            p.give(t ? std::to_string(p.choose(*t, terminal_names)) : "1", t);
        }
        const entry& c = p.need("catalogue");
        p.give(c.value, &c);
        const entry& k = p.need("kind");
        const int kind = p.choose(k, kind_names);
        p.give(std::to_string(kind), &k);
        if (i == 0)
            first_kind = kind;
        kind_answers(p, kind);
        area_answers(p, kind);
        span_answers(p);
        output_answers(p, kind);
        if (first_kind != overlay_kind && i < 2)
            p.give(i + 1 < blocks.size() ? "y" : "n", nullptr);  // another plot
        p.all_used();
    }
    for (const scripted_answer& a : s.answers)
        s.input += a.text + "\n";
    s.out = open_memstream(&s.said, &s.said_size);
    if (!s.out)
        throw fatal{"Unable To Read Session File " + path + "\n"};
}

void ask_scripted(script& s, const char* question)
{
    fflush(s.out);
    if (s.next > 0 && s.next < s.answers.size() && s.answers[s.next].plot != s.answers[s.next - 1].plot)
        s.asked.clear();
    if (s.asked.count(question)) {
        const scripted_answer& a = s.answers[s.next - 1];
        fail(s.file, a.line, a.key + " \"" + a.value + "\": " + reason_since(s));
    }
    if (s.next >= s.answers.size())
        fail(s.file, s.answers.back().line, "the dialogue asks for more: " + trim(question));
    s.asked.insert(question);
    s.next++;
    fputs(question, s.out);
    fflush(s.out);
    s.mark = s.said_size;
}

void script_finished(const script& s)
{
    if (s.next < s.answers.size()) {
        const scripted_answer& a = s.answers[s.next];
        fail(s.file, a.line, a.key + " \"" + a.value + "\": not asked for");
    }
}

std::string session_text(const run_state& run)
{
    std::string t;
    for (size_t i = 0; i < run.plots.size(); i++) {
        if (i > 0)
            t += "---\n";
        write_plot(t, run, i);
    }
    return t;
}

std::FILE* open_session(const std::string& name, std::FILE* out)
{
    FILE* f = open_new_file(name, "The Session", "Session");
    fprintf(out, "The Session Will Be Kept In: %s\n", name.c_str());
    return f;
}
