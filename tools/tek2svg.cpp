// tek2svg: a plot stream as written by kivo (Tektronix 4014 bytes) into an
// SVG picture of the terminal's screen.
//
//     tek2svg [-d] [-D device] [-o out.svg] [stream]
//
// Reads the stream from the named file, or from standard input when none is
// named or the name is "-", and writes the SVG on standard output or into
// the file of -o. The picture is the screen of the terminal type named by
// -D (a name of the plot program's device table, matched over its first 7
// characters as the plot program does; tek4014 unless given): 4096 units
// wide and 3120 high on the tek4014, 2004 on the tek4025; white, with what
// was drawn after the last erase: vectors as lines, points as dots,
// terminal characters as text. With -d the output is instead a listing of
// the decoded stream, one operation a line ("move X Y", "draw X Y",
// "text X Y "string"", "erase", "copy").
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tekdecode.h"
#include "teksvg.h"

namespace {

const char usage[] = "usage: tek2svg [-d] [-D device] [-o out.svg] [stream]\n";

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
    const char* device = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (strcmp(a, "-d") == 0) {
            listing = true;
        } else if (strcmp(a, "-D") == 0 && i + 1 < argc && !device) {
            device = argv[++i];
        } else if (strcmp(a, "-o") == 0 && i + 1 < argc && !out) {
            out = argv[++i];
        } else if ((a[0] != '-' || strcmp(a, "-") == 0) && !in) {
            in = a;
        } else {
            fputs(usage, stderr);
            return 1;
        }
    }

    const int32_t screen = device ? tek_screen_index(device) : 0;
    if (screen < 0) {
        fprintf(stderr, "tek2svg: unknown device %s\n", device);
        return 1;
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
    const std::string text = listing ? tek_listing(ops) : tek_svg(ops, tek_rows(tek_screens[screen]));

    FILE* outf = out ? fopen(out, "w") : stdout;
    const bool written = outf && fwrite(text.data(), 1, text.size(), outf) == text.size() &&
                         (outf == stdout ? fflush(outf) : fclose(outf)) == 0;
    if (!written) {
        fprintf(stderr, "tek2svg: cannot write %s\n", out ? out : "standard output");
        return 1;
    }
    return 0;
}
