// The SVG picture of the terminal's screen after a decoded plot stream.
#include "teksvg.h"

#include <string>
#include <vector>

namespace {

// Terminal y grows upwards; SVG y downwards.
int32_t flip(int32_t rows, int32_t y) { return rows - 1 - y; }

std::string xml_text(const std::string& s)
{
    std::string e;
    for (char c : s) {
        switch (c) {
        case '&': e += "&amp;"; break;
        case '<': e += "&lt;"; break;
        case '>': e += "&gt;"; break;
        default: e += c;
        }
    }
    return e;
}

}  // namespace

std::string tek_svg(const std::vector<tekop>& ops, int32_t rows)
{
    // The screen shows only what came after the last erase.
    size_t first = 0;
    for (size_t i = 0; i < ops.size(); i++)
        if (ops[i].kind == tekkind::erase)
            first = i + 1;

    // Shown at a quarter of the screen's units.
    const std::string w = std::to_string(tek_width), h = std::to_string(rows);
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(tek_width / 4) + "\" height=\"" +
         std::to_string(rows / 4) + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    s += "<style>line{stroke:#000;stroke-width:4;stroke-linecap:round}circle{fill:#000}"
         "text{font-family:monospace;font-size:54px;fill:#000;white-space:pre}</style>\n";
    s += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";
    int32_t x = 0, y = tek_home_y;
    for (size_t i = first; i < ops.size(); i++) {
        const tekop& op = ops[i];
        const std::string to_x = std::to_string(op.x), to_y = std::to_string(flip(rows, op.y));
        switch (op.kind) {
        case tekkind::draw:
            if (op.x == x && op.y == y)
                s += "<circle cx=\"" + to_x + "\" cy=\"" + to_y + "\" r=\"4\"/>\n";
            else
                s += "<line x1=\"" + std::to_string(x) + "\" y1=\"" + std::to_string(flip(rows, y)) + "\" x2=\"" + to_x +
                     "\" y2=\"" + to_y + "\"/>\n";
            break;
        case tekkind::text:
            // The baseline sits above the cell's bottom, leaving room for
            // descenders; each character takes one cell.
            s += "<text x=\"" + to_x + "\" y=\"" + std::to_string(flip(rows, op.y + 12)) + "\" textLength=\"" +
                 std::to_string(tek_charw * static_cast<int32_t>(op.text.size())) +
                 "\" lengthAdjust=\"spacingAndGlyphs\">" + xml_text(op.text) + "</text>\n";
            break;
        default:
            break;
        }
        if (op.kind == tekkind::move || op.kind == tekkind::draw) {
            x = op.x;
            y = op.y;
        }
    }
    return s + "</svg>\n";
}
