// The plot stream decoder and its listing.
#include <cstdint>
#include <string>
#include <string_view>

#include "tekdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto ops = tek_decode(bytes);
    for (const auto& op : ops)
        (void)tek_line(op).size();
    const std::string listing = tek_listing(ops);
    (void)listing.size();
    return 0;
}
