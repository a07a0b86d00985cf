// A small test terminal: runs a program on a pseudo-terminal the way a user
// at a Tek 4014 would, collects everything it writes, answers crosshair
// requests (GS ESC SUB) with a key, four address bytes and CR, and types
// menu answers. Given termanswers it also answers like a modern xterm: the
// queries of what it can do, and SGR mouse reports for clicks and keys.
//
// The slave side is in canonical mode as a real tty (ICRNL turns the CR of
// a crosshair report or of Return into LF); only echo and output
// post-processing are off, so the output is exactly the bytes the program
// wrote. Every wait has a deadline: a program that hangs fails the test
// instead of blocking it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

#include "tekdecode.h"

// How the terminal answers a program that asks what it can do. A terminal
// made without them stays silent, as a Tek 4014: it answers no query and
// sends mouse reports only in cells. The answers go out as the terminal
// reads the program's output: while a test waits in expect, pick, click,
// key_at or wait_exit.
struct termanswers {
    bool silent = false;             // answers nothing at all
    bool xterm = true;               // the secondary device attributes give xterm's 41
    bool sixel = true;               // the primary device attributes list 4
    bool kitty = false;              // the kitty graphics query gets OK; else no answer
    int sixel_w = 0, sixel_h = 0;    // XTSMGRAPHICS answers this sixel size; 0: no answer
    int window_w = 0, window_h = 0;  // CSI 14 t answers this window size; 0: no answer
    bool pixel_mouse = true;         // takes mode 1016, SGR reports in pixels
    // The tty's window size: cells, and pixels (0: none).
    int cols = 80, rows = 24, tty_w = 0, tty_h = 0;
    int cell_w = 10, cell_h = 20;  // a cell in pixels, for reports in cells
    // The program's KIVODEV and TERM; empty: unset.
    std::string kivodev, term = "xterm-256color";
};

class ptyterm {
public:
    // Runs `program` (also its argv[0]) with `args` in the folder `cwd`;
    // with a file size limit (bytes) the program sees a full disk there:
    // writes beyond it fail with EFBIG. The terminal is its controlling
    // terminal.
    ptyterm(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
            long long file_size_limit = -1);
    // The same on a terminal that answers as `answers` say; the tty has
    // their window size.
    ptyterm(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
            const termanswers& answers);
    ~ptyterm();
    ptyterm(const ptyterm&) = delete;
    ptyterm& operator=(const ptyterm&) = delete;

    // Waits until `text` appears after the read position and moves the
    // position past it; `skipped` receives what came before it.
    testing::AssertionResult expect(std::string_view text, std::string* skipped = nullptr);
    // Waits for a crosshair request and answers it: the key, HiX LoX HiY
    // LoY of the address (x, y), then CR. x and y are terminal units,
    // 0..4095; the report carries them in steps of 4.
    testing::AssertionResult pick(int x, int y, char key = 'a');
    // Waits until the program turns mouse tracking on (anew since the last
    // click or key_at) and sends a press and a release of `button` (0..2)
    // at pixel (px, py) of the screen, 0-based from the top-left: in pixels
    // where the program set mode 1016 and the terminal took it, else in
    // cells; SGR reports either way. The read position moves past the
    // sequence that turned tracking on.
    testing::AssertionResult click(int px, int py, int button = 0);
    // The same wait, then a motion report at (px, py) and the key.
    testing::AssertionResult key_at(int px, int py, char key);
    // Types bytes as they are.
    void type(std::string_view s);
    // Types a line ended by Return.
    void line(std::string_view s);
    // End of input: the EOF character at the start of a line.
    void end_input();
    // Waits for the program to end and returns its exit status (128 + the
    // signal number when killed by a signal); -1 when it does not end.
    int wait_exit();

    // Sends the program a signal.
    void kill_with(int sig) const;
    // The terminal line's settings, as the program set them.
    termios settings() const;

    // A DEC private mode as the program set it, and the terminal took it.
    bool mode(int n) const { return modes_.count(n) != 0; }

    const std::string& output() const { return out_; }
    size_t pos() const { return pos_; }
    // The output from `from` to the read position.
    std::string since(size_t from) const { return out_.substr(from, pos_ - from); }
    // The Tek picture of the output between `from` and the read position.
    std::vector<tekop> decode(size_t from) const { return tek_decode(since(from)); }

    static constexpr int timeout_ms = 30000;

private:
    void start(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
               long long file_size_limit);
    // Reads what is there, waiting at most until the deadline; false once
    // the program has closed the terminal.
    bool fill(long long deadline_ms);
    // Reads the control sequences of the output not yet watched: answers
    // the queries and follows the modes. A sequence cut off at the end of
    // the output waits for the rest.
    void watch();
    void control(char prefix, const std::vector<int>& params, std::string_view inter, char final, size_t end);
    void apc(std::string_view text);
    testing::AssertionResult mouse_armed(int px, int py);
    std::string mouse_report(int b, int px, int py, char final) const;
    std::string tail() const;

    int master_ = -1;
    pid_t pid_ = -1;
    bool closed_ = false;
    int status_ = -1;
    std::string out_;
    size_t pos_ = 0;
    std::optional<termanswers> answers_;
    size_t watched_ = 0;      // output up to here has been watched
    size_t string_seen_ = 0;  // a string begun at watched_ has no end before here
    std::set<int> modes_;     // DEC private modes set
    // Mouse tracking went on and no click or key_at has been sent since;
    // the output up to `armed_at_` turned it on.
    bool armed_ = false;
    size_t armed_at_ = 0;
};

// The report bytes a Tek 4014 sends for address (x, y) after key `key`.
std::string crosshair_report(int x, int y, char key);
