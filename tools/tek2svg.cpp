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
// terminal characters as text. An -o file named *.png or *.pdf gets the
// picture as PNG or PDF, where the build has cairo. With -d the output is
// instead a listing of the decoded stream, one operation a line ("move X
// Y", "draw X Y", "text X Y "string"", "erase", "copy").
//
// The options are read by getopt: they may come in any order and among the
// operand, an option's argument may be joined to it (-oout.svg), and "--"
// ends the options.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "about.h"
#include "tekdecode.h"
#include "tekpicture.h"

namespace {

const char usage[] = "usage: tek2svg [-d] [-D device] [-o out.svg] [stream]\n";
// A lone --help: the usage, then this and the note on PNG and PDF.
const char help[] =
    "Writes the picture of the terminal's screen that a plot stream of kivo\n"
    "leaves, as SVG, on standard output or into the file of -o; with -d a\n"
    "listing of the decoded stream instead. The stream is read from the file\n"
    "named, or from standard input when none is named or the name is \"-\".\n"
    "The picture is the screen of the terminal type -D names (tek4014 unless\n"
    "given), as the plot program's KIVODEV does.\n";
const char cairo_note[] = "An -o file whose name ends in .png or .pdf gets the picture as PNG or PDF.\n";

// Why a PNG or PDF picture cannot be made where the build has no cairo.
std::string not_built(tekformat f)
{
    return tek_format_label(f) + std::string(" pictures are not available: this tek2svg was built without cairo");
}

// The help's note on PNG and PDF pictures, or what they need.
std::string format_note()
{
    if (tek_format_built(tekformat::png))
        return cairo_note;
    return not_built(tekformat::png) + ".\n" + not_built(tekformat::pdf) + ".\n";
}

// The command line.
struct options {
    bool listing = false;
    const char* out = nullptr;
    const char* in = nullptr;
    const char* device = nullptr;
};

// Reads the options and the operand; false for a command line that is not
// tek2svg's: an unknown option, one without its argument, -o or -D twice,
// more than one operand.
bool read_options(int argc, char** argv, options& o)
{
    opterr = 0;  // the usage says what is wrong
    for (int c; (c = getopt(argc, argv, "dD:o:")) != -1;) {
        switch (c) {
        case 'd': o.listing = true; break;
        case 'D':
            if (o.device)
                return false;
            o.device = optarg;
            break;
        case 'o':
            if (o.out)
                return false;
            o.out = optarg;
            break;
        default: return false;
        }
    }
    if (argc - optind > 1)
        return false;
    o.in = optind < argc ? argv[optind] : nullptr;
    return true;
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
    case lone::help: return show_usage("tek2svg", (std::string(usage) + help + format_note()).c_str());
    case lone::version: return show_version("tek2svg");
    case lone::none: break;
    }
    options o;
    if (!read_options(argc, argv, o)) {
        fputs(usage, stderr);
        return 1;
    }
    const char *out = o.out, *in = o.in;

    const int32_t screen = tek_screen_index(o.device ? o.device : "tek4014");
    if (screen < 0) {
        fprintf(stderr, "tek2svg: unknown device %s\n", o.device);
        return 1;
    }

    // The picture in the format -o's name asks for: SVG for any name but
    // *.png and *.pdf.
    const tekformat asked = out ? tek_format(out) : tekformat::none;
    const tekformat format = asked == tekformat::none ? tekformat::svg : asked;
    if (!o.listing && !tek_format_built(format)) {
        fprintf(stderr, "tek2svg: %s\n", not_built(format).c_str());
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
    const std::string text = o.listing ? tek_listing(ops) : tek_picture(format, ops, rows);
    if (!o.listing && text.empty()) {
        fprintf(stderr, "tek2svg: cannot make the %s picture\n", tek_format_label(format));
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
