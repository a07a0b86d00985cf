// Earthquake catalogue readers of the selection program zadur. Three forms
// are told apart by their first line:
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
//   fields as the header.
// In the two outside forms an event with an empty magnitude is skipped.
// Blank lines are skipped in every form; lines may end in CR LF.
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
};

struct problem {
    long line;  // 1-based; 0 when the catalogue as a whole is at fault
    std::string text;
};

struct contents {
    std::vector<event> events;      // the good rows, in file order
    std::vector<problem> problems;  // one per bad row, which is skipped
    bool fatal = false;             // the catalogue could not be read at all (then no events)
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

// YYYY-MM-DDThh:mm:ss with an optional fraction (a blank may stand for the
// T), in UTC, or followed by Z, or by an offset from UTC (+hh:mm, +hhmm or
// +hh, or with a minus) for a time that much east of UTC.
bool parse_iso_time(std::string_view s, double& t);

}  // namespace catalog
