// Earthquake catalogue readers of the selection program zadur. Four forms
// are told apart by how the text begins:
// - the toolkit's own: one event per line, "date latitude longitude depth
//   magnitude", the date a compact date text (eight digits are CCYYMMDD),
//   the longitude in degrees west, further words ignored; a station block
//   from a line starting "bbbb" to one starting "eeee" is skipped;
// - ComCat CSV: a header naming time, latitude, longitude, depth and mag
//   (columns found by name), ISO 8601 times, longitude east-positive,
//   fields quoted when they hold commas ("" for a quote inside; a quoted
//   field ends on its own line); every row as many fields as the header;
// - FDSN event text: a "#" header "EventID|Time|Latitude|Longitude|
//   Depth/km|...|Magnitude|..." with names in any case, "|"-separated rows,
//   further "#" lines comments, longitude east-positive, every row as many
//   fields as the header;
// - ComCat GeoJSON, a text whose first non-blank byte is "{": a
//   FeatureCollection whose features[] each carry properties.mag,
//   properties.time (milliseconds since 1970 UTC), properties.type and
//   geometry.coordinates [longitude east, latitude, depth]; a lone Feature
//   is read as a collection of one.
// In the three outside forms an event with an empty (or null) magnitude is
// skipped. Blank lines are skipped in every form; lines may end in CR LF.
// ComCat CSV (a "type" column), FDSN text (an "EventType" column) and
// GeoJSON carry each event's type, the toolkit's own form none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catalog {

struct event {
    double time;  // seconds since 1970 GMT
    double lat;   // degrees north
    double lonw;  // degrees west
    double dep;   // km
    double mag;
    int type = -1;  // index into contents::types; -1 when the event names none
};

struct problem {
    long line;  // 1-based; 0 when the catalogue as a whole is at fault
    std::string text;
    long column = 0;  // 1-based byte column where it helps (JSON); 0 when not given
};

struct contents {
    std::vector<event> events;       // the good rows, in file order
    std::vector<problem> problems;   // one per bad row, which is skipped
    bool fatal = false;              // the catalogue could not be read at all (then no events)
    std::vector<std::string> types;  // the distinct event types named, as written
    std::string no_types;            // why no event can carry a type; empty when they can
};

// Reads a whole catalogue. Never throws on bad input: everything wrong with
// it ends up in problems. Dates are read as GMT.
contents read(std::string_view text);

// The compact date texts of the time library's atod, with the fields in
// range: YY[MM[DD[hh[mm[ss]]]]], YYjDDD[hh[mm[ss]]], CCYYMMDDhhmmss and
// CCYYjDDDhhmmss, each with an optional fraction of at least one digit.
bool date_text_ok(std::string_view s);

// A finite decimal real, blanks around it allowed, nothing else.
bool parse_real(std::string_view s, double& v);

// The text without the blanks around it.
std::string_view trimmed(std::string_view s);

// Whether two texts are equal but for the case of ASCII letters.
bool same_nocase(std::string_view a, std::string_view b);

// YYYY-MM-DDThh:mm:ss with an optional fraction (a blank may stand for the
// T), in UTC, or followed by Z, or by an offset from UTC (+hh:mm, +hhmm or
// +hh, or with a minus) for a time that much east of UTC.
bool parse_iso_time(std::string_view s, double& t);

}  // namespace catalog
