// What the readers of the catalogue forms share inside the catalog library:
// the quoting of texts in messages, the numbering of event types, and the
// GeoJSON reader, which lives apart since it alone needs the JSON library.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "catalog.h"

namespace catalog {

// A text as it goes into a message: bytes that do not print as \xNN.
std::string printable(std::string_view s);

// A field as it goes into a message: printable, quoted, long texts cut.
std::string quoted(std::string_view s);

// Numbers the event types of one catalogue in the order they first appear,
// keeping each distinct name once in contents::types.
class type_numbers {
public:
    explicit type_numbers(contents& c) : c_(c) {}
    // The number of a type name; -1 for an empty one.
    int of(std::string_view name);

private:
    contents& c_;
    std::unordered_map<std::string, int> seen_;
};

// Reads a GeoJSON catalogue (the text after any byte order mark).
void read_geojson(std::string_view text, contents& c);

}  // namespace catalog
