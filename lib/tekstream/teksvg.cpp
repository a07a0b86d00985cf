// The SVG picture of the terminal's screen after a decoded plot stream.
#include "teksvg.h"

#include <string>
#include <vector>

namespace {

// Terminal y grows upwards; picture y downwards.
int32_t flip(int32_t rows, int32_t y) { return rows - 1 - y; }

// Meant for text between tags: quotes pass through unescaped, so the result does not belong inside
// an attribute. Going character by character keeps an added & from being escaped again.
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

std::string num(int32_t v) { return std::to_string(v); }

}  // namespace

std::vector<tekmark> tek_marks(const std::vector<tekop>& ops, int32_t rows)
{
    // The screen shows only what came after the last erase.
    size_t first = 0;
    for (size_t i = 0; i < ops.size(); i++)
        if (ops[i].kind == tekkind::erase)
            first = i + 1;

    std::vector<tekmark> marks;
    int32_t x = 0, y = tek_home_y;
    for (size_t i = first; i < ops.size(); i++) {
        const tekop& op = ops[i];
        switch (op.kind) {
        case tekkind::draw:
            if (op.x == x && op.y == y)
                marks.push_back({markkind::dot, op.x, flip(rows, op.y), 0, 0, {}});
            else
                marks.push_back({markkind::line, x, flip(rows, y), op.x, flip(rows, op.y), {}});
            break;
        case tekkind::text:
            // The baseline sits above the cell's bottom, leaving room for
            // descenders; each character takes one cell.
            marks.push_back({markkind::text, op.x, flip(rows, op.y + 12),
                             tek_charw * static_cast<int32_t>(op.text.size()), 0, op.text});
            break;
        default: break;
        }
        if (op.kind == tekkind::move || op.kind == tekkind::draw) {
            x = op.x;
            y = op.y;
        }
    }
    return marks;
}

std::string tek_svg(const std::vector<tekop>& ops, int32_t rows)
{
    // Connected vectors go out as one polyline, and all dots as one path
    // of circles: with round caps and joins the strokes cover what the
    // separate lines did, in a fraction of the bytes. Everything is black
    // on white, so the order the marks are painted in does not matter.
    // clang-format off
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(tek_pixels_x) + "\" height=\"" +
                    num(tek_pixels(rows)) + "\" viewBox=\"0 0 " + num(tek_width) + " " + num(rows) + "\">\n"
                    "<style>line,polyline{fill:none;stroke:#000;stroke-width:" + num(tek_pen) +
                    ";stroke-linecap:round;stroke-linejoin:round}path{fill:#000}"
                    "text{font-family:monospace;font-size:" + num(tek_font_size) + "px;fill:#000;white-space:pre}</style>\n"
        // clang-format on
        "<rect width=\"" +
        num(tek_width) + "\" height=\"" + num(rows) + "\" fill=\"#fff\"/>\n";
    const std::vector<tekmark> marks = tek_marks(ops, rows);
    const std::string r = num(tek_dot_radius), d = num(2 * tek_dot_radius);
    std::string dots;
    for (size_t i = 0; i < marks.size(); i++) {
        const tekmark& m = marks[i];
        switch (m.kind) {
        case markkind::line: {
            size_t j = i;  // the last vector of the run that starts here
            while (j + 1 < marks.size() && marks[j + 1].kind == markkind::line && marks[j + 1].x1 == marks[j].x2 &&
                   marks[j + 1].y1 == marks[j].y2)
                j++;
            if (j == i) {
                s += "<line x1=\"" + num(m.x1) + "\" y1=\"" + num(m.y1) + "\" x2=\"" + num(m.x2) + "\" y2=\"" +
                     num(m.y2) + "\"/>\n";
                break;
            }
            s += "<polyline points=\"" + num(m.x1) + "," + num(m.y1);
            for (; i <= j; i++)
                s += " " + num(marks[i].x2) + "," + num(marks[i].y2);
            s += "\"/>\n";
            i = j;
            break;
        }
        case markkind::dot:
            dots += "M" + num(m.x1 - tek_dot_radius) + "," + num(m.y1) + "a" + r + "," + r + " 0 1,0 " + d + ",0a" + r +
                    "," + r + " 0 1,0 -" + d + ",0";
            break;
        case markkind::text:
            s += "<text x=\"" + num(m.x1) + "\" y=\"" + num(m.y1) + "\" textLength=\"" + num(m.x2) +
                 "\" lengthAdjust=\"spacingAndGlyphs\">" + xml_text(m.text) + "</text>\n";
            break;
        }
    }
    if (!dots.empty())
        s += "<path d=\"" + dots + "\"/>\n";
    return s + "</svg>\n";
}
