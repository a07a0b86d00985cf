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
// terminal characters as text. An -o file named *.png gets the picture as
// PNG, where the build has cairo. With -d the output is instead a listing
// of the decoded stream, one operation a line ("move X Y", "draw X Y",
// "text X Y "string"", "erase", "copy").
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "about.h"
#include "tekdecode.h"
#include "teksvg.h"
#if KIVO_HAVE_CAIRO
#include "tekpng.h"
#endif

namespace {

const char usage[] = "usage: tek2svg [-d] [-D device] [-o out.svg] [stream]\n";
const char no_png[] = "PNG pictures are not available: this tek2svg was built without cairo";
// A lone --help: the usage, then this and the note on PNG.
const char help[] =
    "Writes the picture of the terminal's screen that a plot stream of kivo\n"
    "leaves, as SVG, on standard output or into the file of -o; with -d a\n"
    "listing of the decoded stream instead. The stream is read from the file\n"
    "named, or from standard input when none is named or the name is \"-\".\n"
    "The picture is the screen of the terminal type -D names (tek4014 unless\n"
    "given), as the plot program's KIVODEV does.\n";
const char png_note[] = "An -o file whose name ends in .png gets the picture as PNG.\n";

// The picture as PNG; empty when it could not be made.
std::string png_picture([[maybe_unused]] const std::vector<tekop>& ops, [[maybe_unused]] int32_t rows)
{
#if KIVO_HAVE_CAIRO
    return tek_png(ops, rows);
#else
    return {};
#endif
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
    check_output_at_exit("tek2svg");
    switch (lone_word(argc, argv)) {
    case lone::help:
        return show_usage(
            "tek2svg",
            (std::string(usage) + help + (KIVO_HAVE_CAIRO ? png_note : std::string(no_png) + ".\n")).c_str());
    case lone::version: return show_version("tek2svg");
    case lone::none: break;
    }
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

    const int32_t screen = tek_screen_index(device ? device : "tek4014");
    if (screen < 0) {
        fprintf(stderr, "tek2svg: unknown device %s\n", device);
        return 1;
    }

    const bool png = !listing && out && tek_picture_name(out, ".png");
    if (png && !KIVO_HAVE_CAIRO) {
        fprintf(stderr, "tek2svg: %s\n", no_png);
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
    const int32_t rows = tek_rows(tek_screens[screen].yres);
    const std::string text = listing ? tek_listing(ops) : png ? png_picture(ops, rows) : tek_svg(ops, rows);
    if (png && text.empty()) {
        fprintf(stderr, "tek2svg: cannot make the PNG picture\n");
        return 1;
    }

    FILE* outf = out ? fopen(out, "w") : stdout;
    bool written = outf && fwrite(text.data(), 1, text.size(), outf) == text.size();
    if (outf == stdout) {
        written = written && fflush(outf) == 0;
    } else if (outf) {
        // A truncated picture would pass for a whole one, so it goes; only
        // a regular file, not a device or FIFO named by -o.
        struct stat st {};
        const bool regular = fstat(fileno(outf), &st) == 0 && S_ISREG(st.st_mode);
        written = fclose(outf) == 0 && written;
        if (!written && regular)
            unlink(out);
    }
    if (!written) {
        fprintf(stderr, "tek2svg: cannot write %s\n", out ? out : "standard output");
        if (!out)
            output_reported();
        return 1;
    }
    return 0;
}
