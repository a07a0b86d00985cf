// The fix-it interpreter: one line per input applied to a small bottle. The
// first byte chooses the command word (always a valid one: an unknown word
// ends the process by design) and the bottle's sample type; the rest of the
// input, up to its first line end, is the rest of the line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixit.h"
#include "zaruri.h"

namespace {

const char* const names[ncmmd] = {"delete", "add", "multiply", "bothma"};

bool write_bottle(const std::string& name, int32_t type)
{
    // 200 samples, one a second from 1987-01-01 00:00:00 GMT.
    bheader h;
    sethead(&h, 536457600.0, 1.0, 200, type);
    unsigned char head[BHLEN];
    bhead_encode(&h, head);
    std::vector<unsigned char> body(200 * static_cast<size_t>(bwidth[type]));
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<unsigned char>(i * 37 % 251);
    FILE* f = fopen(name.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(head, 1, BHLEN, f) == BHLEN && fwrite(body.data(), 1, body.size(), f) == body.size();
    return fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::string in = "/tmp/kivo-fuzz-fixit-in-" + std::to_string(getpid()) + ".bot";
    static const std::string out = "/tmp/kivo-fuzz-fixit-out-" + std::to_string(getpid()) + ".bot";
    const int32_t type = (data[0] >> 2) % 3;  // int, long, float
    if (!write_bottle(in, type) || !write_bottle(out, type))
        return 0;

    std::string line = names[data[0] & 3];
    line += ' ';
    for (size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' || c == '\0')
            break;
        line += c;
    }
    if (line.size() > static_cast<size_t>(max_fixline))
        line.resize(max_fixline);
    xhfixit(in.c_str(), out.c_str(), line.c_str());
    unlink(in.c_str());
    unlink(out.c_str());
    return 0;
}
