// The GeoJSON catalogue form, as ComCat's event service writes it: a
// FeatureCollection whose features hold properties.mag, properties.time (ms
// since 1970 UTC), properties.type and geometry.coordinates (longitude east,
// latitude, depth in km). The text is read through the JSON library's SAX
// interface, one value at a time: no document tree is built, so a catalogue
// of a million events costs its text and its events, not a tree many times
// its size, and the library's parser keeps its nesting on the heap.
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "forms.h"

namespace catalog {
namespace {

using json = nlohmann::json;

// A byte iterator over the text that keeps the reader's cursor at the next
// byte to read, so that the SAX handler knows where the parser stands.
class tracked {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    tracked(const char* p, const char** cursor) : p_(p), cursor_(cursor) {}
    reference operator*() const { return *p_; }
    tracked& operator++()
    {
        *cursor_ = ++p_;
        return *this;
    }
    tracked operator++(int)
    {
        tracked was = *this;
        ++*this;
        return was;
    }
    bool operator==(const tracked& o) const { return p_ == o.p_; }

private:
    const char* p_;
    const char** cursor_;
};

// Line and byte column (both from 1) of offsets into the text, given in
// increasing order: each call counts only the lines since the last.
class locator {
public:
    explicit locator(std::string_view text) : text_(text) {}
    void at(size_t offset, long& line, long& column)
    {
        offset = std::min(offset, text_.size());
        if (offset < done_)
            done_ = line_start_ = 0, line_ = 1;
        for (; done_ < offset; done_++)
            if (text_[done_] == '\n')
                line_++, line_start_ = done_ + 1;
        line = line_;
        column = static_cast<long>(offset - line_start_) + 1;
    }

private:
    std::string_view text_;
    size_t done_ = 0, line_start_ = 0;
    long line_ = 1;
};

// A property's value as far as the reader needs it.
struct value {
    enum { missing, number, null, other } kind = missing;
    double x = 0;
    std::string shown;  // other: how it reads in a message
};

// What one feature said, gathered until its object closes.
struct feature {
    size_t at = 0;  // offset of its "{"
    std::string name;
    bool properties = false, geometry = false, coordinates = false, bad_coordinates = false;
    value mag, time;
    int type = -1;
    double xyz[3] = {};
    int n = 0;  // numbers in the coordinates
};

// Where a container stands in the document.
enum role { ROOT, FEATURES, FEATURE, PROPERTIES, GEOMETRY, COORDINATES, SKIP };

class reader : public json::json_sax_t {
public:
    reader(std::string_view text, contents& c) : text_(text), where_(text), c_(c), types_(c) {}

    const char* cursor = nullptr;  // the next byte the parser reads

    bool null() override { return scalar({value::null, 0, "null"}); }
    bool boolean(bool b) override { return scalar({value::other, 0, b ? "true" : "false"}); }
    bool number_integer(number_integer_t v) override { return scalar({value::number, static_cast<double>(v), ""}); }
    bool number_unsigned(number_unsigned_t v) override { return scalar({value::number, static_cast<double>(v), ""}); }
    bool number_float(number_float_t v, const string_t&) override { return scalar({value::number, v, ""}); }
    bool string(string_t& s) override
    {
        if (top() == PROPERTIES && key_ == "type")
            owner().type = types_.of(s), typed_ = true;
        else if (top() == ROOT && key_ == "type")
            root_type_ = s;
        const bool told = top() == PROPERTIES && (key_ == "mag" || key_ == "time");  // in a message
        return scalar({value::other, 0, told ? catalog::quoted(s) : std::string()});
    }
    bool binary(binary_t&) override { return true; }  // never in JSON text
    bool key(string_t& k) override
    {
        key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // position counts the bytes read, the offending one last (one past
        // the end at the end of the text). The problems of the features
        // before are dropped: the catalogue is not read at all.
        problem p{0, "malformed JSON: " + explanation(ex.what())};
        where_.at(position > 0 ? position - 1 : 0, p.line, p.column);
        c_.problems.assign(1, std::move(p));
        c_.fatal = true;
        return false;
    }

    // After the parse: what the document as a whole lacked.
    void finish()
    {
        if (c_.fatal) {
            c_.events.clear();
            return;
        }
        if (nfeatures_ > 0 && !typed_)
            c_.no_types = "no feature has a \"type\" property";
    }

private:
    std::string_view text_;
    locator where_;
    contents& c_;
    type_numbers types_;
    std::vector<role> stack_;
    std::string key_;          // the last key read, which names the value that follows
    feature root_, feature_;   // the root object as a lone Feature; the feature being read
    std::string root_type_;    // the root's "type"
    bool features_ = false;    // the root has a "features" value
    bool collection_ = false;  // ... and it is an array
    long nfeatures_ = 0;
    bool typed_ = false;  // some feature names its type

    role top() const { return stack_.empty() ? SKIP : stack_.back(); }
    size_t offset() const { return static_cast<size_t>(cursor - text_.data()); }

    // The feature a properties or geometry object belongs to.
    feature& owner() { return stack_.size() > 2 && stack_[2] == FEATURE ? feature_ : root_; }

    std::string next_name() { return "features[" + std::to_string(nfeatures_++) + "]"; }

    void report(size_t at, std::string text)
    {
        problem p{0, std::move(text)};
        where_.at(at, p.line, p.column);
        c_.problems.push_back(std::move(p));
    }

    // A value that is not a container, in the container on top.
    bool scalar(const value& v)
    {
        switch (top()) {
        case ROOT:
            if (key_ == "features")
                features_ = true;
            break;
        case FEATURES: report(offset() - 1, next_name() + " is not an object"); break;
        case PROPERTIES:
            if (key_ == "mag")
                owner().mag = v;
            else if (key_ == "time")
                owner().time = v;
            break;
        case COORDINATES: {
            feature& f = owner();
            if (v.kind != value::number)
                f.bad_coordinates = true;
            else if (f.n < 3)
                f.xyz[f.n] = v.x;
            f.n++;
            break;
        }
        default: break;
        }
        return true;
    }

    // The role of a container that opens in the container on top.
    role role_of(bool object)
    {
        if (stack_.empty())
            return ROOT;
        switch (top()) {
        case ROOT:
            if (key_ == "features") {
                features_ = true;
                collection_ = collection_ || !object;
                return object ? SKIP : FEATURES;
            }
            [[fallthrough]];
        case FEATURE:
            if (object && key_ == "properties")
                return owner().properties = true, PROPERTIES;
            if (object && key_ == "geometry")
                return owner().geometry = true, GEOMETRY;
            return SKIP;
        case FEATURES:
            if (object) {
                feature_ = feature{};
                feature_.at = offset() - 1;
                feature_.name = next_name();
                return FEATURE;
            }
            report(offset() - 1, next_name() + " is not an object");
            return SKIP;
        case PROPERTIES: scalar({value::other, 0, object ? "{...}" : "[...]"}); return SKIP;
        case GEOMETRY:
            if (!object && key_ == "coordinates")
                return owner().coordinates = true, COORDINATES;
            return SKIP;
        case COORDINATES: owner().bad_coordinates = true; return SKIP;
        default: return SKIP;
        }
    }

    bool open(bool object)
    {
        const bool root = stack_.empty();
        stack_.push_back(role_of(object));
        if (root)
            root_.at = offset() - 1;
        return true;
    }

    bool close()
    {
        const role r = stack_.back();
        stack_.pop_back();
        if (r == FEATURE)
            add(feature_);
        else if (r == ROOT)
            end_of_root();
        return true;
    }

    void end_of_root()
    {
        if (features_ && !collection_) {
            c_.problems.push_back({0, "the GeoJSON \"features\" is not an array"});
            c_.fatal = true;
        } else if (!features_ && root_type_ == "Feature") {
            nfeatures_ = 1;
            add(root_);
        } else if (!features_) {
            c_.problems.push_back({0, "the GeoJSON object has no \"features\" array"});
            c_.fatal = true;
        }
    }

    // The event of a feature, or the problem with it; a feature whose
    // magnitude is null is no event to select.
    void add(const feature& f)
    {
        const std::string who = f.name.empty() ? "the feature" : f.name;
        const char* why = nullptr;
        std::string what;
        if (!f.properties)
            why = "no \"properties\" object";
        else if (f.mag.kind == value::missing)
            why = "no \"mag\" property";
        else if (f.mag.kind == value::null)
            return;
        else if (f.mag.kind != value::number)
            what = "magnitude " + f.mag.shown + " is not a number";
        else if (f.time.kind == value::missing)
            why = "no \"time\" property";
        else if (f.time.kind != value::number)
            what = "time " + f.time.shown + " is not a number of milliseconds";
        else if (!f.geometry)
            why = "no \"geometry\" object";
        else if (!f.coordinates)
            why = "the geometry has no \"coordinates\" array";
        else if (f.bad_coordinates || f.n != 3)
            why = "the coordinates are not three numbers: longitude, latitude, depth";
        if (why || !what.empty()) {
            report(f.at, who + ": " + (why ? std::string(why) : what));
            return;
        }
        event e{};
        e.time = f.time.x / 1000;
        e.lonw = -f.xyz[0];
        e.lat = f.xyz[1];
        e.dep = f.xyz[2];
        e.mag = f.mag.x;
        e.type = f.type;
        c_.events.push_back(e);
    }

    // The library's account of a parse error without its tag and position
    // (given apart), bytes that do not print as \xNN, a long one cut (its
    // "last read" may hold a whole long string).
    static std::string explanation(std::string_view what)
    {
        constexpr size_t most = 200;
        if (what.substr(0, 1) == "[") {
            const size_t tag = what.find("] ");
            what.remove_prefix(tag == std::string_view::npos ? 0 : tag + 2);
        }
        if (what.substr(0, 14) == "parse error at") {
            const size_t colon = what.find(": ");
            what.remove_prefix(colon == std::string_view::npos ? 0 : colon + 2);
        }
        return printable(what.substr(0, most)) + (what.size() > most ? "..." : "");
    }
};

}  // namespace

void read_geojson(std::string_view text, contents& c)
{
    reader r(text, c);
    r.cursor = text.data();
    const tracked first(text.data(), &r.cursor), last(text.data() + text.size(), &r.cursor);
    json::sax_parse(first, last, &r);
    r.finish();
}

}  // namespace catalog
