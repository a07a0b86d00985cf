// The plot stream decoder, its listing and the SVG converter. The picture
// must be well-formed text whatever the bytes: printable ASCII lines, one
// closing tag for every text element, and the document's frame.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tekdecode.h"
#include "teksvg.h"

namespace {

size_t count(const std::string& s, std::string_view what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        n++;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto ops = tek_decode(bytes);
    for (const auto& op : ops)
        (void)tek_line(op).size();
    const std::string listing = tek_listing(ops);
    (void)listing.size();

    const std::string svg = tek_svg(ops);
    for (char c : svg)
        if (c != '\n' && (c < 0x20 || c > 0x7e))
            abort();
    if (svg.rfind("<?xml", 0) != 0 || !svg.ends_with("</svg>\n"))
        abort();
    if (count(svg, "<text ") != count(svg, "</text>") || count(svg, "<svg ") != 1)
        abort();
    return 0;
}
