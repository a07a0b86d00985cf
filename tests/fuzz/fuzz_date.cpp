// Date text: the compact forms of atod, the program-argument forms of
// date_arg, and dtoa in each of its forms for what they return, under a
// zone taken from the input.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32_t saved_zone = zone, saved_fmt = dtoa_fmt;
    zone = static_cast<int32_t>(data[0] % 25) - 12;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* s = text.c_str();

    double vals[3];
    int nv = 0;
    vals[nv++] = atod(s);
    double t;
    if (date_arg(s, &t))
        vals[nv++] = t;
    // Any time a bottle can hold, from the raw bytes.
    if (size >= 9) {
        double raw;
        std::memcpy(&raw, data + 1, sizeof raw);
        if (std::isfinite(raw) && std::fabs(raw) <= 1e16)
            vals[nv++] = raw;
    }
    char buf[64];
    for (int i = 0; i < nv; ++i) {
        if (!std::isfinite(vals[i]) || std::fabs(vals[i]) > 1e16)
            continue;
        for (int32_t f = 0; f <= 4; ++f) {
            dtoa_fmt = f;
            dtoa(vals[i], buf);
            (void)strlen(buf);
            (void)strlen(dtoa(vals[i], nullptr));
        }
        calrec r;
        dtov(vals[i], &r);
        (void)znam(&r);
    }
    zone = saved_zone;
    dtoa_fmt = saved_fmt;
    return 0;
}
