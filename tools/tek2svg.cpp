// tek2svg: a plot stream as written by kivo (Tektronix 4014 bytes) into an
// SVG picture of the terminal's screen.
//
//     tek2svg [-d] [-o out.svg] [stream]
//
// Reads the stream from the named file, or from standard input when none is
// named or the name is "-", and writes the SVG on standard output or into
// the file of -o. The picture is the 4096 x 3120 screen, white, with what
// was drawn after the last erase: vectors as lines, points as dots,
// terminal characters as text. With -d the output is instead a listing of
// the decoded stream, one operation a line ("move X Y", "draw X Y",
// "text X Y "string"", "erase", "copy").
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tekdecode.h"

namespace {

const char usage[] = "usage: tek2svg [-d] [-o out.svg] [stream]\n";

// Terminal y grows upwards; SVG y downwards.
int32_t flip(int32_t y) { return tek_height - 1 - y; }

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

std::string svg(const std::vector<tekop>& ops)
{
    // The screen shows only what came after the last erase.
    size_t first = 0;
    for (size_t i = 0; i < ops.size(); i++)
        if (ops[i].kind == tekkind::erase)
            first = i + 1;

    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"780\" viewBox=\"0 0 4096 3120\">\n"
        "<style>line{stroke:#000;stroke-width:4;stroke-linecap:round}circle{fill:#000}"
        "text{font-family:monospace;font-size:54px;fill:#000;white-space:pre}</style>\n"
        "<rect width=\"4096\" height=\"3120\" fill=\"#fff\"/>\n";
    int32_t x = 0, y = tek_home_y;
    for (size_t i = first; i < ops.size(); i++) {
        const tekop& op = ops[i];
        const std::string to_x = std::to_string(op.x), to_y = std::to_string(flip(op.y));
        switch (op.kind) {
        case tekkind::draw:
            if (op.x == x && op.y == y)
                s += "<circle cx=\"" + to_x + "\" cy=\"" + to_y + "\" r=\"4\"/>\n";
            else
                s += "<line x1=\"" + std::to_string(x) + "\" y1=\"" + std::to_string(flip(y)) + "\" x2=\"" + to_x +
                     "\" y2=\"" + to_y + "\"/>\n";
            break;
        case tekkind::text:
            // The baseline sits above the cell's bottom, leaving room for
            // descenders; each character takes one cell.
            s += "<text x=\"" + to_x + "\" y=\"" + std::to_string(flip(op.y + 12)) + "\" textLength=\"" +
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

bool read_all(FILE* f, std::string& bytes)
{
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    return !ferror(f);
}

}  // namespace

int main(int argc, char** argv)
{
    bool listing = false;
    const char* out = nullptr;
    const char* in = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (strcmp(a, "-d") == 0) {
            listing = true;
        } else if (strcmp(a, "-o") == 0 && i + 1 < argc && !out) {
            out = argv[++i];
        } else if ((a[0] != '-' || strcmp(a, "-") == 0) && !in) {
            in = a;
        } else {
            fputs(usage, stderr);
            return 1;
        }
    }

    const bool named = in && strcmp(in, "-") != 0;
    FILE* inf = named ? fopen(in, "rb") : stdin;
    if (!inf) {
        fprintf(stderr, "tek2svg: cannot open %s\n", in);
        return 1;
    }
    std::string bytes;
    const bool read_ok = read_all(inf, bytes);
    if (named)
        fclose(inf);
    if (!read_ok) {
        fprintf(stderr, "tek2svg: cannot read %s\n", named ? in : "standard input");
        return 1;
    }

    const std::vector<tekop> ops = tek_decode(bytes);
    const std::string text = listing ? tek_listing(ops) : svg(ops);

    FILE* outf = out ? fopen(out, "w") : stdout;
    const bool written = outf && fwrite(text.data(), 1, text.size(), outf) == text.size() &&
                         (outf == stdout ? fflush(outf) : fclose(outf)) == 0;
    if (!written) {
        fprintf(stderr, "tek2svg: cannot write %s\n", out ? out : "standard output");
        return 1;
    }
    return 0;
}
