// f2ibot: copies a float bottle into a new 16-bit integer bottle.
#include <cmath>

#include "convert.h"
#include "bigend.h"

namespace {

// Truncates toward zero and keeps the low 16 bits of the integer; values
// without an integer (infinities, not-a-number) become missing.
bool to_int(const unsigned char* in, unsigned char* out, int32_t u)
{
    const float v = std::bit_cast<float>(be_get32(in));
    uint16_t s = 32767;
    bool ok = true;
    if (v != static_cast<float>(u)) {
        if (std::isfinite(v)) {
            double low = std::fmod(std::trunc(static_cast<double>(v)), 65536.0);
            if (low < 0)
                low += 65536.0;
            s = static_cast<uint16_t>(low);
        } else {
            ok = false;
        }
    }
    be_put16(out, s);
    return ok;
}

constexpr conversion f2i{4, 2, BINT, 32767, to_int};

}  // namespace

int main(int argc, char** argv) { return convert_main(argc, argv, float_only<f2i>); }
