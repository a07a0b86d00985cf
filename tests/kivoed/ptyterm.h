// A small test terminal: runs a program on a pseudo-terminal the way a user
// at a Tek 4014 would, collects everything it writes, answers crosshair
// requests (GS ESC SUB) with a key, four address bytes and CR, and types
// menu answers.
//
// The slave side is in canonical mode as a real tty (ICRNL turns the CR of
// a crosshair report or of Return into LF); only echo and output
// post-processing are off, so the output is exactly the bytes the program
// wrote. Every wait has a deadline: a program that hangs fails the test
// instead of blocking it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "tekdecode.h"

class ptyterm {
public:
    // Runs `program` (also its argv[0]) with `args` in the folder `cwd`;
    // with a file size limit (bytes) the program sees a full disk there:
    // writes beyond it fail with EFBIG.
    ptyterm(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
            long long file_size_limit = -1);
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
    // Types bytes as they are.
    void type(std::string_view s);
    // Types a line ended by Return.
    void line(std::string_view s);
    // End of input: the EOF character at the start of a line.
    void end_input();
    // Waits for the program to end and returns its exit status (128 + the
    // signal number when killed by a signal); -1 when it does not end.
    int wait_exit();

    const std::string& output() const { return out_; }
    size_t pos() const { return pos_; }
    // The output from `from` to the read position.
    std::string since(size_t from) const { return out_.substr(from, pos_ - from); }
    // The Tek picture of the output between `from` and the read position.
    std::vector<tekop> decode(size_t from) const { return tek_decode(since(from)); }

    static constexpr int timeout_ms = 30000;

private:
    // Reads what is there, waiting at most until the deadline; false once
    // the program has closed the terminal.
    bool fill(long long deadline_ms);
    std::string tail() const;

    int master_ = -1;
    pid_t pid_ = -1;
    bool closed_ = false;
    int status_ = -1;
    std::string out_;
    size_t pos_ = 0;
};

// The report bytes a Tek 4014 sends for address (x, y) after key `key`.
std::string crosshair_report(int x, int y, char key);
