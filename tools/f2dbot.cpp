// f2dbot: copies a float bottle into a new double bottle.
#include "bigend.h"
#include "convert.h"

namespace {

bool to_double(const unsigned char* in, unsigned char* out, int32_t u)
{
    const float v = std::bit_cast<float>(be_get32(in));
    const double d = v == static_cast<float>(u) ? 9999999.0 : static_cast<double>(v);
    be_put64(out, std::bit_cast<uint64_t>(d));
    return true;
}

constexpr conversion f2d{4, 8, BDOUBLE, 9999999, to_double};

}  // namespace

int main(int argc, char** argv) { return convert_main("f2dbot", argc, argv, float_only<f2d>); }
