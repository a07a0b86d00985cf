// What a terminal sends back: its replies to queries and its mouse reports,
// split into escape sequences one byte at a time, and the terminal modes
// that reading them needs. Shared by the capability query and the mouse
// pick; not part of the device layer's interface.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <termios.h>

// Splits the bytes a terminal sends into plain bytes, control sequences
// (CSI), application program commands (APC, ESC _ ... ST) and the rest.
// A sequence broken off by a byte that cannot continue it is dropped and
// the byte is read afresh; a sequence that goes on but is not of the
// expected form ends as a sequence that is not `ok`.
class ttyseq {
public:
    enum kind {
        none,   // in the middle of a sequence
        plain,  // a byte outside any sequence: `byte`
        csi,    // CSI prefix params inter final
        apc,    // APC `text` ST
        x10,    // CSI M and three raw bytes, the oldest mouse report: `raw`
        other,  // any other escape sequence or string, finished
    };
    static constexpr int max_params = 16;

    kind feed(unsigned char c);
    // True right after a lone ESC: the next byte decides what it starts.
    bool after_escape() const { return state_ == st::esc; }
    // Forgets a sequence begun; the next byte starts afresh.
    void reset() { state_ = st::ground; }

    // The last result's parts.
    unsigned char byte = 0;
    bool ok = false;  // csi, apc: of the form the kind allows
    char prefix = 0;  // csi: one of < = > ? before the parameters, or 0
    int nparams = 0;  // csi: parameter fields (an empty one reads 0)
    std::array<int32_t, max_params> params{};
    char inter = 0;                      // csi: the intermediate byte, or 0
    char final = 0;                      // csi: the final byte
    std::string text;                    // apc: the string between ESC _ and ST
    std::array<unsigned char, 3> raw{};  // x10: the three bytes after CSI M

private:
    enum class st { ground, esc, esc_inter, ss3, csi, str, str_esc, x10 };
    kind start_csi();
    kind ground(unsigned char c);

    st state_ = st::ground;
    bool is_apc_ = false;
    int nraw_ = 0;
};

// Puts a terminal in non-canonical mode without echo and gives it back its
// settings when it goes out of scope. `raw_input` also turns off signal
// keys and the input translations (CR to NL, flow control), for replies
// that must arrive byte for byte.
class tty_mode {
public:
    tty_mode(int fd, bool raw_input);
    ~tty_mode() { restore(); }
    tty_mode(const tty_mode&) = delete;
    tty_mode& operator=(const tty_mode&) = delete;

    // False when fd is not a terminal: nothing was changed.
    bool active() const { return active_; }
    const termios& saved() const { return saved_; }
    void restore();
    // Whether byte c, read in this mode, ends the input: the EOF character
    // of a line that had one, or the NUL that the line leaves of an EOF
    // typed just before the switch (the kernel keeps it as a NUL byte).
    bool ends_input(unsigned char c) const;

private:
    int fd_;
    bool active_ = false;
    termios saved_{};
};

// While in scope, catches the signals that would end the program with
// their default action (interrupt, quit, terminate, hang-up): on one, it
// writes `off` (a string that lives on) to out_fd, gives the terminal back
// the settings `mode` saved and ends the program by the signal as before.
// One guard at a time.
class signal_guard {
public:
    signal_guard(int in_fd, int out_fd, const tty_mode& mode, std::string_view off = {});
    ~signal_guard();
    signal_guard(const signal_guard&) = delete;
    signal_guard& operator=(const signal_guard&) = delete;
};

// Writes all of s, waiting for room on a non-blocking descriptor until
// the deadline (steady_ms; -1: none); false on an error or at the deadline.
bool write_all(int fd, std::string_view s, long long deadline_ms = -1);

// Milliseconds of a steady clock.
long long steady_ms();
