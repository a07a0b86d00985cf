// f2ibot: copies a float bottle into a new 16-bit integer bottle.
#include <cmath>

#include "bigend.h"
#include "convert.h"

namespace {

// Truncates toward zero. A value whose integer has no 16-bit value of its
// own becomes missing rather than a wrapped, plausible-looking number: one
// outside -32768..32766 (32767 means missing in an int bottle), an infinity
// or not-a-number.
bool to_int(const unsigned char* in, unsigned char* out, int32_t u)
{
    const float v = std::bit_cast<float>(be_get32(in));
    if (v == static_cast<float>(u)) {
        be_put16(out, 32767);
        return true;
    }
    const double t = std::trunc(static_cast<double>(v));
    const bool fits = t >= -32768.0 && t <= 32766.0;  // false for not-a-number
    be_put16(out, static_cast<uint16_t>(fits ? static_cast<int16_t>(t) : int16_t{32767}));
    return fits;
}

constexpr conversion f2i{4, 2, BINT, 32767, to_int};

}  // namespace

int main(int argc, char** argv) { return convert_main("f2ibot", argc, argv, float_only<f2i>); }
