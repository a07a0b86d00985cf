// The Tektronix address bytes of the plot stream: each address with the
// bytes the terminal already holds left out and its NUL padding, and runs
// of conts encoded away from the stream, on any thread, for the stream's
// thread to send in order. The stream (stream.cpp) owns what the terminal
// holds; the encoding is a function of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What the terminal holds (-1 when unknown), and the previous address,
// for the travel-dependent padding.
struct held_bytes {
    int32_t hiy = -1, hix = -1, loy = -1, extra = -1;
    int32_t x = 0, y = 0;
};
// The padding after each address: none, NULs by the travel of the high
// bytes (padding 1), or by the device's second kind (padding 2).
enum class padmode { none, hibytes, three, travel };

// NULs a slow terminal needs after an address; h is the state before the
// address is sent.
[[gnu::always_inline]] inline int32_t pad_count(padmode m, const held_bytes& h, int32_t x, int32_t y, int32_t hix,
                                                int32_t hiy)
{
    switch (m) {
    case padmode::hibytes: return (std::abs(hix - h.hix) + std::abs(hiy - h.hiy) + 6) / 12;
    case padmode::three: return 3;
    case padmode::travel: return (std::abs(x - h.x) + std::abs(y - h.y)) / 2048 + 1;
    case padmode::none: return 0;
    }
    return 0;
}

// The longest address with its padding.
constexpr int32_t max_address = 10;

// Writes at o the address of (x, y) with the bytes the terminal holds (h)
// left out, and brings h up to date; exact sends the low bits even where
// `fast` would leave them out. Returns the end of the bytes.
[[gnu::always_inline]] inline char* encode(char* o, held_bytes& h, padmode m, bool fast4, int32_t x, int32_t y,
                                           bool exact)
{
    // Only the twelve address bits reach the terminal; the rest wraps.
    x &= 4095;
    y &= 4095;
    const int32_t hix = x >> 7, hiy = y >> 7;
    const int32_t lox = (x >> 2) & 31, loy = (y >> 2) & 31;
    const int32_t extra = (x & 3) + 4 * (y & 3);
    const int32_t n = m == padmode::none ? 0 : pad_count(m, h, x, y, hix, hiy);

    // Each byte is stored, and kept by moving past it where it is sent: the
    // low bits change from one point to the next at random, which a branch
    // would guess wrong half the time.
    *o = static_cast<char>(0x20 + hiy);
    o += hiy != h.hiy;
    h.hiy = hiy;
    if (hix == h.hix) {
        const bool with_extra = (!fast4 || exact) && extra != h.extra;
        *o = static_cast<char>(0x60 + extra);
        o += with_extra;
        *o = static_cast<char>(0x60 + loy);
        o += with_extra || loy != h.loy;
        h.extra = with_extra ? extra : h.extra;
    } else {
        *o = static_cast<char>(0x60 + extra);
        o += extra != h.extra;
        h.extra = extra;
        // HiX is taken as HiX only right after a LoY.
        *o++ = static_cast<char>(0x60 + loy);
        *o++ = static_cast<char>(0x20 + hix);
        h.hix = hix;
    }
    // Whether sent or not, the terminal now holds this LoY.
    h.loy = loy;
    *o++ = static_cast<char>(0x40 + lox);
    for (int32_t i = 0; i < n; i++)
        *o++ = 0;
    h.x = x;
    h.y = y;
    return o;
}

// What the stream's encoding depends on besides what the terminal holds.
struct tekline {
    padmode mode = padmode::none;
    bool fast4 = true;  // `fast` 4 and up: the two lowest bits go out only with a new HiX
};
// The stream's encoding now.
tekline tek_line();

// A run of conts encoded away from the stream, from the terminal state a
// cont to the address before the run leaves. That state is known but for
// its extra byte (the two lowest bits of each coordinate), which depends on
// the addresses before; only the bytes of one point depend on it (`dep`):
// the first with a new HiX under `fast` 4, else the first.
struct tekrun {
    held_bytes from;                    // held before the run, but for extra
    int32_t dep = -1;                   // the point whose bytes depend on the extra, or -1
    held_bytes at_dep;                  // held before that point, but for extra
    size_t dep_begin = 0, dep_end = 0;  // its bytes
    held_bytes end;                     // held after the run; with dep < 0, but for extra
    size_t size = 0;                    // the bytes
};

// Encodes into out (room for n * max_address bytes) the conts to the n
// addresses (x[k], y[k]) after a cont to (px, py).
void tek_encode_run(const tekline& line, int32_t px, int32_t py, const int32_t* x, const int32_t* y, int32_t n,
                    char* out, tekrun& r);

// On the stream's thread: sends the run's conts as cont_run sends them,
// byte for byte: the bytes encoded where the terminal holds what they
// assume, else the addresses encoded anew.
void tek_send_run(const tekrun& r, const char* bytes, const int32_t* x, const int32_t* y, int32_t n);
