// The sixel image is written by libsixel from a palette of our own, one
// register for each colour a sixel can carry; the kitty image is the PNG of
// tekpng.cpp in base64.
#include "tekimage.h"

#include <algorithm>
#include <map>
#include <sixel.h>
#include <vector>

namespace {

bool valid(const tekimage& image)
{
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// A channel of 0..255 as the nearest whole percent, and back as a terminal
// reads it.
uint32_t percent(uint32_t v) { return (v * 100 + 127) / 255; }
uint32_t channel(uint32_t p) { return (p * 255 + 50) / 100; }

int append(char* data, int size, void* out)
{
    static_cast<std::string*>(out)->append(data, static_cast<size_t>(size));
    return size;
}

}  // namespace

std::string tek_sixel(const tekimage& image)
{
    if (!valid(image))
        return {};
    // Pixels become register numbers; colours that round to the same
    // percents share a register, as a terminal could not tell them apart.
    std::map<uint32_t, unsigned char> registers;
    std::vector<unsigned char> palette;  // r, g, b of each register
    std::vector<unsigned char> index(image.pixels.size());
    uint32_t last = ~0u;
    unsigned char reg = 0;
    for (size_t i = 0; i < image.pixels.size(); i++) {
        const uint32_t px = image.pixels[i];
        if (px != last) {
            const uint32_t key = percent(px >> 16 & 255) << 16 | percent(px >> 8 & 255) << 8 | percent(px & 255);
            auto found = registers.find(key);
            if (found == registers.end()) {
                if (registers.size() == SIXEL_PALETTE_MAX)
                    return {};
                found = registers.emplace(key, static_cast<unsigned char>(registers.size())).first;
                for (int shift : {16, 8, 0})
                    palette.push_back(static_cast<unsigned char>(channel(key >> shift & 255)));
            }
            reg = found->second;
            last = px;
        }
        index[i] = reg;
    }
    // libsixel wants two registers at least.
    const int colours = std::max<int>(static_cast<int>(registers.size()), SIXEL_PALETTE_MIN);
    palette.resize(3 * static_cast<size_t>(colours));

    std::string out;
    sixel_dither_t* dither = nullptr;
    sixel_output_t* output = nullptr;
    bool ok = SIXEL_SUCCEEDED(sixel_dither_new(&dither, colours, nullptr)) &&
              SIXEL_SUCCEEDED(sixel_output_new(&output, append, &out, nullptr));
    if (ok) {
        sixel_dither_set_palette(dither, palette.data());
        sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
        sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
        sixel_output_set_palette_type(output, SIXEL_PALETTETYPE_RGB);
        // About 12% less output for a plot than the default policy, in the
        // same time.
        sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
        ok = SIXEL_SUCCEEDED(sixel_encode(index.data(), image.width, image.height, 8, dither, output));
    }
    if (output)
        sixel_output_unref(output);
    if (dither)
        sixel_dither_unref(dither);
    if (!ok)
        return {};
    // libsixel 1.10 starts an image of fewer than 6 rows with a graphics
    // new line, after the palette, which would draw it a band too low.
    if (image.height < 6) {
        const size_t body = out.find_first_not_of("\"#;0123456789", out.find('q') + 1);
        if (body != std::string::npos && out[body] == '-')
            out.erase(body, 1);
    }
    return out;
}

std::string tek_kitty(const tekimage& image, uint32_t id)
{
    const std::string png = id == 0 ? std::string() : tek_png(image);
    if (png.empty())
        return {};
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string data;
    data.reserve((png.size() + 2) / 3 * 4);
    for (size_t i = 0; i < png.size(); i += 3) {
        const size_t n = std::min<size_t>(3, png.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; k++)
            v = v << 8 | (k < n ? static_cast<unsigned char>(png[i + k]) : 0u);
        for (size_t k = 0; k < 4; k++)
            data += k <= n ? digits[v >> (18 - 6 * k) & 63] : '=';
    }
    // The first chunk says what to do, the others only whether more follow;
    // each asks for no replies, as terminals differ in which chunk's q counts.
    constexpr size_t chunk = 4096;
    std::string out;
    for (size_t at = 0; at < data.size(); at += chunk) {
        const bool more = at + chunk < data.size();
        out += "\x1b_G";
        if (at == 0)
            out += "a=T,f=100,i=" + std::to_string(id) + ",";
        out += more ? "q=2,m=1;" : "q=2,m=0;";
        out.append(data, at, chunk);
        out += "\x1b\\";
    }
    return out;
}
