// Mouse reports come as SGR sequences, CSI < b ; x ; y M for a press or a
// motion and m for a release, x and y 1-based: cells with mode 1006,
// pixels with mode 1016. Whether 1016 took is asked (DECRQM) after it is
// set and before tracking starts, so the answer comes ahead of every
// report; without an answer the reports are taken as cells. Reports of the
// oldest form (CSI M and three bytes) are read as cells too.
//
// When the pick is made, reporting is turned off and the primary device
// attributes are asked: what comes before their answer (the release of the
// button, motion reported before the terminal turned reporting off) is read
// and dropped, so that none of it reaches the program's next read.
#include "mousepick.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string_view>
#include <unistd.h>

#include "ttyin.h"

namespace {

// The cross pointer, the pick modes in the order that lets the last one the
// terminal knows win (1016 after 1006), the question whether 1016 took, and
// any-event tracking last.
constexpr std::string_view mouse_on =
    "\x1b]22;crosshair\x1b\\"
    "\x1b[?1006h\x1b[?1016h"
    "\x1b[?1016$p"
    "\x1b[?1003h";
constexpr std::string_view mouse_off =
    "\x1b[?1003l\x1b[?1016l\x1b[?1006l"
    "\x1b]22;default\x1b\\";
constexpr std::string_view device_attributes = "\x1b[c";

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Escape key, and how long the reports after a pick are drained.
constexpr int esc_wait_ms = 100;
constexpr int drain_ms = 200;

constexpr int32_t tek_width = 4096;

int32_t tek_unit(long long v) { return static_cast<int32_t>(std::clamp(v, 0LL, 4095LL)) & ~3; }

// ---- Reading the reports ----------------------------------------------

struct picker {
    const picture_place& place;
    bool pixels = false;       // the reports are in pixels (1016 took)
    long long px = 0, py = 0;  // the pointer, pixels of the picture from the top-left
    bool picked = false;
    char key = 0;

    explicit picker(const picture_place& p) : place(p), py(p.height_px - 1) {}

    void pointer(long long cx, long long cy, bool in_pixels)
    {
        if (in_pixels) {
            px = cx - 1;
            py = cy - 1;
        } else {
            px = (cx - 1) * place.cell_w + place.cell_w / 2;
            py = (cy - 1) * place.cell_h + place.cell_h / 2;
        }
    }
    // One report: b the button code, (cx, cy) 1-based, press or release.
    void report(int32_t b, long long cx, long long cy, bool press, bool in_pixels)
    {
        if (!press || (b & (64 | 128)))  // releases; wheel and extra buttons
            return;
        if (b & 32) {
            pointer(cx, cy, in_pixels);
            return;
        }
        if ((b & 3) == 3)  // a release in the oldest form
            return;
        pointer(cx, cy, in_pixels);
        picked = true;
        key = ' ';
    }
    void take(const ttyseq& seq, ttyseq::kind kind)
    {
        const auto& p = seq.params;
        if (kind == ttyseq::plain) {
            picked = true;
            key = static_cast<char>(seq.byte);
        } else if (kind == ttyseq::csi && seq.ok) {
            if (seq.prefix == '<' && !seq.inter && seq.nparams == 3 && (seq.final == 'M' || seq.final == 'm'))
                report(p[0], p[1], p[2], seq.final == 'M', pixels);
            else if (seq.prefix == '?' && seq.inter == '$' && seq.final == 'y' && seq.nparams == 2 && p[0] == 1016)
                pixels = p[1] == 1 || p[1] == 3;  // set, or set for good
        } else if (kind == ttyseq::x10) {
            report(seq.raw[0] - 32, seq.raw[1] - 32, seq.raw[2] - 32, true, false);
        }
    }
};

// Reads and drops what in_fd has until the answer to the primary device
// attributes or the deadline.
void drain(int in_fd, long long deadline)
{
    ttyseq seq;
    char buf[256];
    for (;;) {
        const long long left = deadline - steady_ms();
        pollfd p{in_fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return;  // a signal's EINTR ends the wait too
        const ssize_t n = read(in_fd, buf, sizeof buf);
        if (n <= 0)
            return;
        for (ssize_t k = 0; k < n; ++k)
            if (seq.feed(static_cast<unsigned char>(buf[k])) == ttyseq::csi && seq.prefix == '?' && seq.final == 'c')
                return;
    }
}

}  // namespace

bool mouse_pick(int in_fd, int out_fd, const picture_place& place, char* key, int32_t* x, int32_t* y)
{
    if (place.width_px <= 0 || place.height_px <= 0 || place.cell_w <= 0 || place.cell_h <= 0 || place.rows <= 0)
        return false;
    tty_mode mode(in_fd, false);
    const signal_guard guard(in_fd, out_fd, mode, mouse_off);
    write_all(out_fd, mouse_on);

    picker pick(place);
    ttyseq seq;
    bool ended = false;
    char buf[256];
    while (!pick.picked && !ended) {
        pollfd p{in_fd, POLLIN, 0};
        const int r = poll(&p, 1, seq.after_escape() ? esc_wait_ms : -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (r == 0) {  // nothing followed the ESC: the Escape key
            seq.reset();
            pick.picked = true;
            pick.key = 0x1b;
            break;
        }
        const ssize_t n = read(in_fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        for (ssize_t k = 0; k < n && !pick.picked; ++k) {
            const unsigned char c = static_cast<unsigned char>(buf[k]);
            const ttyseq::kind kind = seq.feed(c);
            // The EOF character still ends the input of a terminal that had it.
            if (kind == ttyseq::plain && mode.ends_input(c)) {
                ended = true;
                break;
            }
            pick.take(seq, kind);
        }
    }

    write_all(out_fd, mouse_off);
    if (pick.picked && write_all(out_fd, device_attributes))
        drain(in_fd, steady_ms() + drain_ms);
    mode.restore();
    if (!pick.picked)
        return false;
    *key = pick.key;
    *x = tek_unit(pick.px * tek_width / place.width_px);
    *y = tek_unit((place.height_px - 1 - pick.py) * place.rows / place.height_px);
    return true;
}
