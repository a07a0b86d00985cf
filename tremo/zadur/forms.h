// What the readers of the catalogue forms share inside the catalog library:
// the numbering of event types.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "catalog.h"

namespace catalog {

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

}  // namespace catalog
