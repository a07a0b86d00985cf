#include "font.h"

namespace {

// Packs a glyph written as "x,y x,y ..." into its two words; the unused
// fields hold 7.
constexpr glyph pack(const char* v)
{
    uint32_t xw = 0, yw = 0;
    int k = 0;
    for (const char* p = v; *p; p++) {
        if (*p >= '0' && *p <= '9' && p[1] == ',') {
            xw |= static_cast<uint32_t>(p[0] - '0') << (3 * k);
            yw |= static_cast<uint32_t>(p[2] - '0') << (3 * k);
            k++;
            p += 2;
        }
    }
    for (; k < 10; k++) {
        xw |= 7u << (3 * k);
        yw |= 7u << (3 * k);
    }
    return {xw, yw};
}

}  // namespace

// Codes without strokes advance the pen but draw nothing.
const glyph font[font_last - font_first + 1] = {
    // clang-format off
    pack(""),                                 // (
    pack(""),                                 // )
    pack(""),                                 // *
    pack("4,2 0,2 2,2 2,0 2,4"),              // +
    pack(""),                                 // ,
    pack("4,2 0,2"),                          // -
    pack("0,0 1,0 1,1 0,1 0,0"),              // .
    pack(""),                                 // /
    pack("2,4 4,2 2,0 0,2 2,4"),              // 0
    pack("2,0 2,4"),                          // 1
    pack("4,0 0,0 4,3 2,4 0,3"),              // 2
    pack("0,0 4,0 2,2 4,4 0,4"),              // 3
    pack("3,0 3,4 0,2 4,2"),                  // 4
    pack("0,0 4,1 0,2 0,4 4,4"),              // 5
    pack("0,1 2,2 4,1 2,0 0,1 1,4"),          // 6
    pack("2,0 4,4 0,4"),                      // 7
    pack("2,4 4,3 0,1 2,0 4,1 0,3 2,4"),      // 8
    pack("3,0 4,3 2,4 0,3 2,2 4,3"),          // 9
    pack("1,0 2,0 1,1 2,2 1,2 1,0"),          // :
    pack(""),                                 // ;
    pack(""),                                 // <
    pack(""),                                 // =
    pack(""),                                 // >
    pack(""),                                 // ?
    pack(""),                                 // @
    pack("4,0 3,2 1,2 3,2 2,4 0,0"),          // A
    pack("0,0 4,1 0,2 4,3 0,4 0,0"),          // B
    pack("4,0 0,1 0,3 4,4"),                  // C
    pack("0,0 4,2 0,4 0,0"),                  // D
    pack("4,0 0,0 0,2 3,2 0,2 0,4 4,4"),      // E
    pack("0,0 0,2 3,2 0,2 0,4 4,4"),          // F
    pack("2,1 4,1 4,0 2,0 0,1 0,3 4,4"),      // G
    pack("4,0 4,4 4,2 0,2 0,0 0,4"),          // H
    pack("1,0 3,0 2,0 2,4 3,4 1,4"),          // I
    pack("0,1 2,0 4,1 4,4"),                  // J
    pack("4,0 2,2 4,3 0,1 0,0 0,4"),          // K
    pack("4,0 0,0 0,4"),                      // L
    pack("4,0 4,4 2,2 0,4 0,0"),              // M
    pack("4,4 4,0 0,4 0,0"),                  // N
    pack("0,0 4,0 4,4 0,4 0,0"),              // O
    pack("0,2 4,3 0,4 0,0"),                  // P
    pack("4,0 3,1 2,0 0,2 2,4 4,2 3,1"),      // Q
    pack("4,0 0,2 4,3 0,4 0,0"),              // R
    pack("0,0 4,1 0,3 4,4"),                  // S
    pack("2,0 2,4 4,4 0,4"),                  // T
    pack("4,4 4,1 2,0 0,1 0,4"),              // U
    pack("4,4 2,0 0,4"),                      // V
    pack("4,4 3,0 2,2 1,0 0,4"),              // W
    pack("4,4 0,0 2,2 4,0 0,4"),              // X
    pack("2,0 2,2 4,4 2,2 0,4"),              // Y
    pack("4,0 0,0 4,4 0,4"),                  // Z
    pack("0,0 0,4 4,4 4,0 0,0"),              // [  a square
    pack("2,0 0,2 2,4 4,2 2,0"),              // \  a diamond
    pack("1,0 0,2 1,4 3,4 4,2 3,0 1,0"),      // ]  an octagon
    pack("0,0 2,4 4,0 0,0"),                  // ^  a triangle
    // clang-format on
};
