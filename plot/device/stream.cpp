// The terminal plot stream: device coordinates and text as Tektronix 4014
// twelve-bit address bytes, leaving out every byte the terminal already
// holds, with optional NUL padding after each address.
//
// All plot bytes go through one buffered stream, dev_fp: standard output,
// or the plot record's outfile, which every openpl opens anew, empty.
// Erase, repro and closepl flush dev_fp and standard output, so a file
// written by a plot is complete at each of them and bytes that go straight
// to standard output (the crosshair exchange) follow the plot bytes in
// order.
//
// An outfile named *.svg, *.png or *.pdf gets the picture of the stream
// instead of its bytes: the SVG, PNG or PDF picture that tek2svg makes of
// the bytes the file would hold. The bytes then collect in memory and each
// flush writes their picture over the file's contents, so the picture too
// is complete at each flush and shows what was drawn after the last erase.
// A file that cannot be rewritten in place (a pipe, a device) gets the
// picture once, when the stream is closed, even across an erase, which
// reopens any other outfile. PNG and PDF pictures are drawn by cairo; a
// build without it refuses their names.
//
// An outfile that cannot be opened, and a write, flush or close of the
// stream that fails, end the program with a message on standard error and
// status 1; a plot is never sent elsewhere or cut short without a word. A
// file cut short that way would pass for a whole plot, so it is removed.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "about.h"
#include "device.h"
#include "mousepick.h"
#include "tekdecode.h"
#include "tekencode.h"
#include "tekpicture.h"
#include "termimage.h"
#include "ttyin.h"

devopts devopt;

namespace {

constexpr int GS = 0x1d, US = 0x1f, ESC = 0x1b, FF = 0x0c, ETB = 0x17, SUB = 0x1a, ETX = 0x03;

FILE* dev_fp = stdout;
// The outfile dev_fp writes to; empty on standard output.
std::string dev_name;
// The regular file opened as dev_name; not regular for a device or FIFO,
// which is never removed.
struct file_id {
    bool regular = false;
    dev_t dev = 0;
    ino_t ino = 0;
};
file_id dev_file;
held_bytes held;

padmode pad_mode()
{
    switch (devopt.padding) {
    case 1: return padmode::hibytes;
    case 2:
        switch (dev_table()[dev_type].padding2) {
        case pad2::three: return padmode::three;
        case pad2::travel: return padmode::travel;
        case pad2::none: return padmode::none;
        }
        return padmode::none;
    default: return padmode::none;
    }
}

// A picture outfile; dev_fp is then a memory stream of the bytes.
struct picture_file {
    FILE* file = nullptr;
    tekformat format = tekformat::none;
    char* bytes = nullptr;  // the memory stream's buffer, current after a flush
    size_t size = 0;
    bool in_place = false;  // a regular file, rewritten at every flush
};
picture_file pic;

// Removes the outfile, when its name still leads straight to the file that
// was opened (a symbolic link is left alone, and so is the file it leads to).
void remove_outfile()
{
    struct stat st {};
    if (dev_file.regular && lstat(dev_name.c_str(), &st) == 0 && st.st_dev == dev_file.dev && st.st_ino == dev_file.ino)
        unlink(dev_name.c_str());
}

[[noreturn]] void write_failed(int e)
{
    if (dev_fp != stdout || !dev_name.empty()) {
        fprintf(stderr, "kivo: can't write outfile \"%s\": %s\n", dev_name.c_str(), strerror(e));
        remove_outfile();
    } else {
        fprintf(stderr, "kivo: can't write the plot to standard output: %s\n", strerror(e));
        output_reported();
    }
    exit(1);
}

void write_picture()
{
    // The picture of the selected terminal type's screen.
    const std::string picture = tek_picture(pic.format, tek_decode(std::string_view(pic.bytes, pic.size)),
                                            tek_rows(dev_dim[dev_type].yres));
    if (picture.empty()) {
        fprintf(stderr, "kivo: can't make the %s picture for outfile \"%s\"\n", tek_format_label(pic.format),
                dev_name.c_str());
        remove_outfile();
        exit(1);
    }
    errno = 0;
    if (pic.in_place && (fseek(pic.file, 0, SEEK_SET) != 0 || ftruncate(fileno(pic.file), 0) != 0))
        write_failed(errno ? errno : EIO);
    if (fwrite(picture.data(), 1, picture.size(), pic.file) != picture.size() || fflush(pic.file) != 0)
        write_failed(errno ? errno : EIO);
}

// The program has one thread: the stream needs no lock per byte.
void put(int c)
{
    if (putc_unlocked(c, dev_fp) == EOF)
        write_failed(errno);
}

// An outfile is opened empty. Truncating a long plot's file (the usual
// round of a user's work: the same plot made again) holds the plot up
// while the file system frees its pages, some milliseconds for each ten
// megabytes. So a regular file of a megabyte or more that is the user's
// own and has no other name is replaced by a new file of its mode, and the
// old one is let go of on a thread of its own, which the next open or the
// program's end waits for. Elsewhere, and where replacing fails, the file
// is truncated.
constexpr off_t replaced_from = off_t{1} << 20;
std::jthread letting_go;

void let_go(int fd)
{
    letting_go = {};
    try {
        letting_go = std::jthread([fd] { close(fd); });
    } catch (const std::system_error&) {
        close(fd);
    }
}

FILE* replace_outfile(const char* name)
{
    struct stat st {};
    // A file that may not be written is refused by the truncating open.
    if (lstat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid() ||
        st.st_size < replaced_from || access(name, W_OK) != 0)
        return nullptr;
    // The old file stays open, so that its pages are freed at its close.
    const int old = open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (old < 0)
        return nullptr;
    struct stat os {};
    std::string tmp = std::string(name) + ".XXXXXX";
    const int fd = fstat(old, &os) == 0 && os.st_dev == st.st_dev && os.st_ino == st.st_ino
                       ? mkostemp(tmp.data(), O_CLOEXEC)
                       : -1;
    if (fd < 0) {
        close(old);
        return nullptr;
    }
    FILE* f = nullptr;
    if (fchmod(fd, st.st_mode & 0777) == 0 && rename(tmp.c_str(), name) == 0)
        f = fdopen(fd, "w");
    else
        unlink(tmp.c_str());
    if (!f)
        close(fd);
    let_go(old);
    return f;
}

FILE* open_outfile(const char* name)
{
    if (FILE* f = replace_outfile(name))
        return f;
    return fopen(name, "w");
}

// Flushes the stream, and brings a picture outfile up to date; a
// write that failed earlier is caught here as well.
void flush_dev()
{
    errno = 0;
    if (fflush(dev_fp) != 0 || ferror(dev_fp))
        write_failed(errno ? errno : EIO);
    if (pic.file && pic.in_place)
        write_picture();
    image_show();
}

// Standard output beside an outfile holds the program's other text (a
// dump, the scale); its failure is reported as such.
void flush_all()
{
    flush_dev();
    if (dev_fp == stdout)
        return;
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout))
        exit(output_failed("kivo", errno));
}

void put_bytes(const char* b, size_t n)
{
    if (fwrite_unlocked(b, 1, n, dev_fp) != n)
        write_failed(errno);
}

// xterm's Tek window: entered (DECSET 38) when a plot opens on standard
// output, left (ESC ETX) when the stream closes or the program ends, so
// that the terminal is back in its text window.
bool in_tek_window = false;

void leave_tek_window()
{
    if (!in_tek_window)
        return;
    in_tek_window = false;
    putc(ESC, stdout);
    putc(ETX, stdout);
    fflush(stdout);
}

void enter_tek_window();

// The plot on the terminal: in xterm's Tek window, as an image kept from the
// stream (an erase starts it anew), or as it is.
void open_terminal()
{
    const delivery how = dev_table()[dev_type].how;
    if (image_active()) {
        image_restart();
        return;
    }
    if ((how == delivery::sixel || how == delivery::kitty) && dev_fp == stdout) {
        if (FILE* f = image_open(how)) {
            dev_fp = f;
            return;
        }
    }
    enter_tek_window();
}

void enter_tek_window()
{
    if (in_tek_window || dev_fp != stdout || dev_table()[dev_type].how != delivery::tek_window)
        return;
    static const bool registered = atexit(leave_tek_window) == 0;
    (void)registered;
    fputs("\033[?38h", stdout);
    in_tek_window = true;
}

}  // namespace

FILE* dev_stream() { return dev_fp; }

void openpl()
{
    held.hiy = held.hix = held.extra = -1;
    const char* name = plot_glob ? plot_glob->outfile : nullptr;
    if (!name) {
        open_terminal();
        return;
    }
    // A picture that cannot be rewritten in place is written once, at the
    // close: an erase that reopens its outfile keeps collecting the bytes,
    // whose picture shows what came after the erase.
    if (pic.file && !pic.in_place && dev_name == name)
        return;
    dev_close();
    const tekformat format = tek_format(name);
    if (format != tekformat::none && !tek_format_built(format)) {
        fprintf(stderr,
                "kivo: can't write outfile \"%s\": %s pictures are not available: this kivo was built without "
                "cairo\n",
                name, tek_format_label(format));
        exit(1);
    }
    FILE* f = open_outfile(name);
    if (!f) {
        fprintf(stderr, "kivo: can't open outfile \"%s\": %s\n", name, strerror(errno));
        exit(1);
    }
    dev_name = name;
    struct stat st {};
    dev_file = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? file_id{true, st.st_dev, st.st_ino} : file_id{};
    if (format == tekformat::none) {
        dev_fp = f;
        return;
    }
    pic.file = f;
    pic.format = format;
    pic.in_place = dev_file.regular;
    dev_fp = open_memstream(&pic.bytes, &pic.size);
    if (!dev_fp) {
        dev_fp = stdout;
        write_failed(errno);
    }
}

void dev_close()
{
    leave_tek_window();
    if (image_active()) {
        flush_dev();
        image_close();
        dev_fp = stdout;
    }
    flush_dev();
    if (dev_fp != stdout) {
        FILE* f = dev_fp;
        dev_fp = stdout;
        errno = 0;
        if (fclose(f) != 0)
            write_failed(errno ? errno : EIO);
    }
    if (pic.file) {
        if (!pic.in_place)
            write_picture();
        FILE* p = pic.file;
        free(pic.bytes);
        pic = {};
        errno = 0;
        if (fclose(p) != 0)
            write_failed(errno ? errno : EIO);
    }
    dev_name.clear();
    dev_file = {};
}

void erase()
{
    put(ESC);
    put(FF);
    flush_all();
    dev_wait(&devwaits::erase);
    openpl();
}

void repro()
{
    put(ESC);
    put(ETB);
    flush_all();
    dev_wait(&devwaits::repro);
}

void closepl()
{
    move(0, 0);
    put(US);
    flush_all();
}

namespace {

// The address of (x, y) with the bytes the terminal holds left out; exact
// sends the low bits even where `fast` would leave them out.
void address(int32_t x, int32_t y, bool exact)
{
    char b[max_address];
    const char* e = encode(b, held, pad_mode(), devopt.fast >= 4, x, y, exact);
    for (const char* c = b; c < e; c++)
        put(*c);
}

}  // namespace

void move(int32_t x, int32_t y)
{
    put(GS);
    address(x, y, false);
}

void move_exact(int32_t x, int32_t y)
{
    put(GS);
    address(x, y, true);
}

void cont(int32_t x, int32_t y) { address(x, y, false); }

void cont_run(const int32_t* x, const int32_t* y, int32_t n)
{
    // The state stays in locals for the loop: the bytes written cannot
    // reach it.
    constexpr int32_t chunk = 256;
    char b[chunk * max_address];
    held_bytes h = held;
    const padmode m = pad_mode();
    const bool fast4 = devopt.fast >= 4;
    for (int32_t k0 = 0; k0 < n; k0 += chunk) {
        const int32_t kz = n - k0 < chunk ? n : k0 + chunk;
        char* o = b;
        for (int32_t k = k0; k < kz; k++)
            o = encode(o, h, m, fast4, x[k], y[k], false);
        put_bytes(b, static_cast<size_t>(o - b));
    }
    held = h;
}

tekline tek_line() { return {pad_mode(), devopt.fast >= 4}; }

void tek_encode_run(const tekline& line, int32_t px, int32_t py, const int32_t* x, const int32_t* y, int32_t n,
                    char* out, tekrun& r)
{
    // What a cont to (px, py) leaves, whatever the terminal held before.
    px &= 4095;
    py &= 4095;
    held_bytes h;
    h.hiy = py >> 7;
    h.hix = px >> 7;
    h.loy = (py >> 2) & 31;
    h.x = px;
    h.y = py;
    r = {};
    r.from = h;
    char* o = out;
    int32_t k = 0;
    for (; k < n && line.fast4 && (x[k] & 4095) >> 7 == h.hix; k++)
        o = encode(o, h, line.mode, line.fast4, x[k], y[k], false);
    if (k < n) {
        r.dep = k;
        r.at_dep = h;
        r.dep_begin = static_cast<size_t>(o - out);
        o = encode(o, h, line.mode, line.fast4, x[k], y[k], false);
        r.dep_end = static_cast<size_t>(o - out);
        for (k++; k < n; k++)
            o = encode(o, h, line.mode, line.fast4, x[k], y[k], false);
    }
    r.end = h;
    r.size = static_cast<size_t>(o - out);
}

void tek_send_run(const tekrun& r, const char* bytes, const int32_t* x, const int32_t* y, int32_t n)
{
    const held_bytes& f = r.from;
    if (held.hiy != f.hiy || held.hix != f.hix || held.loy != f.loy || held.x != f.x || held.y != f.y) {
        cont_run(x, y, n);
        return;
    }
    const int32_t extra = held.extra;
    if (r.dep < 0) {
        put_bytes(bytes, r.size);
        held = r.end;
        held.extra = extra;
        return;
    }
    put_bytes(bytes, r.dep_begin);
    held = r.at_dep;
    held.extra = extra;
    cont(x[r.dep], y[r.dep]);
    put_bytes(bytes + r.dep_end, r.size - r.dep_end);
    held = r.end;
}

void point(int32_t x, int32_t y)
{
    move(x, y);
    cont(x, y);
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    move(x0, y0);
    cont(x1, y1);
}

// The device space is fixed by the device table.
void space(int32_t, int32_t, int32_t, int32_t) { openpl(); }

void label(const char* s)
{
    put(US);
    if (s && fputs(s, dev_fp) == EOF)
        write_failed(errno);
    held.hiy = held.hix = held.extra = -1;
}

namespace {

// A pick with the mouse on the picture of an image terminal. The editor
// reads a terminator after every pick, as a terminal that ends its reports
// with CR sends: one is left for it.
bool mouse_crosshair(int32_t* x, int32_t* y)
{
    flush_dev();
    char key = 0;
    if (!mouse_pick(STDIN_FILENO, STDOUT_FILENO, image_place(), &key, x, y))
        return false;
    move(0, 500);
    flush_dev();
    ungetc('\n', stdin);
    return true;
}

// Sends the crosshair request.
void request_report()
{
    putc(GS, stdout);
    putc(ESC, stdout);
    putc(SUB, stdout);
    fflush(stdout);
}

// Asks for the crosshair and reads the report: key, HiX, LoX, HiY, LoY. A
// terminal is read in non-canonical mode, so that every key arrives as
// itself (BackSpace and the other keys a cooked line eats) and nothing is
// echoed onto the picture; its settings come back afterwards, also when a
// signal ends the program. The five bytes are read as they come and a CR
// right after them is taken too (xterm's Tek window sends one only when
// set up so); a terminator is left for the editor.
bool read_report(int b[5])
{
    tty_mode mode(STDIN_FILENO, false);
    if (!mode.active()) {
        request_report();
        for (int i = 0; i < 5; i++)
            if ((b[i] = getchar()) == EOF)
                return false;
        return true;
    }
    const signal_guard guard(STDIN_FILENO, STDOUT_FILENO, mode);
    request_report();
    // The end-of-file character before a report ends the input, as it
    // does on the terminal line.
    for (int i = 0; i < 5; i++) {
        unsigned char c;
        ssize_t n;
        while ((n = read(STDIN_FILENO, &c, 1)) < 0 && errno == EINTR) {
        }
        if (n != 1 || (i == 0 && mode.ends_input(c)))
            return false;
        b[i] = c;
    }
    // A byte that follows at once and is no CR is taken as the terminator.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    unsigned char c;
    int terminator = '\n';
    if (poll(&p, 1, 100) == 1 && read(STDIN_FILENO, &c, 1) == 1 && c != '\r' && c != '\n')
        terminator = c;
    mode.restore();
    ungetc(terminator, stdin);
    return true;
}

}  // namespace

bool crosshair(int32_t* x, int32_t* y)
{
    if (image_active())
        return mouse_crosshair(x, y);
    flush_dev();
    int b[5];  // key, HiX, LoX, HiY, LoY
    if (!read_report(b))
        return false;
    *x = ((b[1] & 0x1f) * 32 + (b[2] & 0x1f)) * 4;
    *y = ((b[3] & 0x1f) * 32 + (b[4] & 0x1f)) * 4;

    move(0, 500);
    flush_dev();
    putc(US, stdout);
    fflush(stdout);
    return true;
}
