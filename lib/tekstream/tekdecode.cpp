// The decoder follows the terminal: address bytes load the HiY, Extra,
// LoY, HiX and LoX registers, and LoX makes the terminal act with whatever
// the registers hold, so bytes left out of an address keep their old value.
#include "tekdecode.h"

#include <utility>

namespace {

constexpr unsigned char NUL = 0x00, BS = 0x08, HT = 0x09, LF = 0x0a, VT = 0x0b, FF = 0x0c, CR = 0x0d, ETB = 0x17,
                        ESC = 0x1b, GS = 0x1d, US = 0x1f;

struct term {
    bool graph = false;      // graph mode, else alpha
    bool dark = true;        // the next address is a dark move
    bool esc = false;        // an ESC waits for its second byte
    bool have_loy = false;   // this address had a LoY: 0x20-0x3F is HiX now
    bool after_loy = false;  // the last byte was LoY class: another one makes it Extra
    bool in_text = false;    // the last operation is text that goes on at the beam
    int32_t hiy = 0, extra = 0, loy = 0, hix = 0;
    int32_t x = 0, y = tek_home_y;
    std::vector<tekop> ops;
};

void new_line(term& t)
{
    t.x = 0;
    t.y -= tek_charh;
    if (t.y < 0)
        t.y = tek_home_y;
    t.in_text = false;
}

void put_char(term& t, char c)
{
    if (t.x + tek_charw > tek_width)
        new_line(t);
    if (!t.in_text) {
        t.ops.push_back({tekkind::text, t.x, t.y, {}});
        t.in_text = true;
    }
    t.ops.back().text += c;
    t.x += tek_charw;
}

void escape(term& t, unsigned char c)
{
    t.esc = false;
    switch (c) {
    case FF:
        t.ops.push_back({tekkind::erase, 0, 0, {}});
        t.graph = false;
        t.dark = true;
        t.x = 0;
        t.y = tek_home_y;
        break;
    case ETB: t.ops.push_back({tekkind::copy, 0, 0, {}}); break;
    default:  // SUB (crosshair) and the rest: nothing on paper
        break;
    }
}

void address(term& t, unsigned char c)
{
    if (c < 0x40) {
        if (t.have_loy)
            t.hix = c & 31;
        else
            t.hiy = c & 31;
        t.after_loy = false;
    } else if (c >= 0x60) {
        if (t.after_loy)
            t.extra = t.loy & 15;
        t.loy = c & 31;
        t.have_loy = t.after_loy = true;
    } else {
        t.x = (t.hix << 7) | ((c & 31) << 2) | (t.extra & 3);
        t.y = (t.hiy << 7) | (t.loy << 2) | ((t.extra >> 2) & 3);
        t.ops.push_back({t.dark ? tekkind::move : tekkind::draw, t.x, t.y, {}});
        t.dark = false;
        t.have_loy = t.after_loy = false;
    }
}

void control(term& t, unsigned char c)
{
    t.in_text = false;
    switch (c) {
    case GS:
        t.graph = true;
        t.dark = true;
        t.have_loy = t.after_loy = false;
        break;
    case US: t.graph = false; break;
    case ESC: t.esc = true; break;
    case CR:
        t.graph = false;
        t.x = 0;
        break;
    case LF:
        if (!t.graph) {
            t.y -= tek_charh;
            if (t.y < 0)
                t.y = tek_home_y;
        }
        break;
    case BS:
        if (!t.graph)
            t.x = t.x >= tek_charw ? t.x - tek_charw : 0;
        break;
    case HT:  // a blank cell, nothing printed
        if (!t.graph) {
            t.x += tek_charw;
            if (t.x + tek_charw > tek_width)
                new_line(t);
        }
        break;
    case VT:
        if (!t.graph && t.y + tek_charh <= tek_home_y)
            t.y += tek_charh;
        break;
    default: break;
    }
}

std::string quoted(const std::string& s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + '"';
}

}  // namespace

std::vector<tekop> tek_decode(std::string_view bytes)
{
    term t;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == NUL)
            continue;
        if (t.esc)
            escape(t, c);
        else if (c < 0x20)
            control(t, c);
        else if (t.graph)
            address(t, c);
        else if (c < 0x7f)
            put_char(t, ch);
    }
    return std::move(t.ops);
}

std::string tek_line(const tekop& op)
{
    const std::string at = std::to_string(op.x) + " " + std::to_string(op.y);
    switch (op.kind) {
    case tekkind::move: return "move " + at;
    case tekkind::draw: return "draw " + at;
    case tekkind::text: return "text " + at + " " + quoted(op.text);
    case tekkind::erase: return "erase";
    case tekkind::copy: return "copy";
    }
    return {};
}

std::string tek_listing(const std::vector<tekop>& ops)
{
    std::string s;
    for (const tekop& op : ops)
        s += tek_line(op) + "\n";
    return s;
}
