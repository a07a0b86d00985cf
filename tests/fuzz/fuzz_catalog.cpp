// zadur's catalogue reader (all four forms: the first byte "{" leads to
// GeoJSON) and its field parsers. None may throw; a catalogue that cannot
// be read gives no events, and every event's type is one the reader named.
#include <cstdint>
#include <string_view>

#include "catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const catalog::contents c = catalog::read(text);
    if (c.fatal && !c.events.empty())
        __builtin_trap();
    for (const catalog::event& e : c.events)
        if (e.type < -1 || e.type >= static_cast<int>(c.types.size()))
            __builtin_trap();
    (void)catalog::date_text_ok(text);
    double v;
    (void)catalog::parse_real(text, v);
    (void)catalog::parse_iso_time(text, v);
    return 0;
}
