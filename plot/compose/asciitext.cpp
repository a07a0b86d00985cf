// Letters outside ASCII as their ASCII base letters, for the lettering.
#include "asciitext.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "program.h"

namespace {

// U+00A0 to U+00FF, one entry each: "" drops the sign.
constexpr const char* latin1[96] = {
    " ", "!", "c", "L", " ", "Y", "|",  "S", " ", "C", "a", "<", "-",   "-",   "R",   "-",   // A0..AF
    " ", "+", "2", "3", "'", "u", "P",  ".", ",", "1", "o", ">", "1/4", "1/2", "3/4", "?",   // B0..BF
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I",   "I",   "I",   "I",   // C0..CF
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U",   "Y",   "TH",  "ss",  // D0..DF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i",   "i",   "i",   "i",   // E0..EF
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u",   "y",   "th",  "y",   // F0..FF
};

// U+0100 to U+017F, the base letter of each; '2' marks the two ligatures.
constexpr char extended_a[] =
    "AaAaAa"
    "CcCcCcCc"
    "DdDd"
    "EeEeEeEeEe"
    "GgGgGgGg"
    "HhHh"
    "IiIiIiIiIi"
    "22"
    "Jj"
    "Kkk"
    "LlLlLlLlLl"
    "NnNnNnnNn"
    "OoOoOo"
    "22"
    "RrRrRr"
    "SsSsSsSs"
    "TtTtTt"
    "UuUuUuUuUuUu"
    "Ww"
    "YyY"
    "ZzZzZz"
    "s";
static_assert(sizeof extended_a - 1 == 0x80);

// Signs of general punctuation and a few others that have a plain form.
struct sign {
    uint32_t code;
    const char* ascii;
};
constexpr sign signs[] = {
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},  {0x2014, "-"}, {0x2018, "'"},   {0x2019, "'"},
    {0x201A, ","},  {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x2022, "."}, {0x2026, "..."}, {0x2032, "'"},
    {0x2033, "\""}, {0x2212, "-"},  {0x03BC, "u"},  {0x2009, " "},  {0x202F, " "}, {0x2030, "%"},
};

void put(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c >= 0xA0 && c <= 0xFF) {
        out += latin1[c - 0xA0];
    } else if (c >= 0x100 && c <= 0x17F) {
        const char b = extended_a[c - 0x100];
        if (b != '2')
            out += b;
        else
            out += c == 0x132 ? "IJ" : c == 0x133 ? "ij" : c == 0x152 ? "OE" : "oe";
    } else {
        for (const sign& s : signs)
            if (s.code == c) {
                out += s.ascii;
                return;
            }
        out += '?';
    }
}

// The length of the UTF-8 sequence at s (of n bytes) and its code point;
// 0 when it is not one.
int utf8_at(const unsigned char* s, size_t n, uint32_t* c)
{
    const unsigned char b = s[0];
    const int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (len == 0 || static_cast<size_t>(len) > n)
        return 0;
    uint32_t v = b & (0x7F >> len);
    for (int k = 1; k < len; k++) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        v = v << 6 | (s[k] & 0x3F);
    }
    // Overlong forms, surrogates and what lies past the last code point.
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *c = v;
    return len;
}

bool noted = false;

}  // namespace

std::string ascii_text(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        uint32_t c = p[i];
        int len = 1;
        if (c >= 0x80) {
            len = utf8_at(p + i, s.size() - i, &c);
            if (len == 0) {  // not UTF-8: the byte as Latin-1
                c = p[i];
                len = 1;
            }
        }
        put(out, c);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string ascii_letters(const char* s)
{
    std::string out = ascii_text(s);
    if (!noted && out != s) {
        noted = true;
        fprintf(stderr, "%s: text outside ASCII written in ASCII letters: \"%s\" as \"%s\"\n", this_program.name, s,
                out.c_str());
    }
    return out;
}
