// Small bottles for the fix-it tests, written byte by byte, and the helpers
// that run one line on a copy and report what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bottlefile.h"
#include "tmpdir.h"

namespace fixt {

// Sample type codes of the file format.
constexpr int32_t t_int = 0, t_long = 1, t_float = 2;

// Stands for the bottle's missing sample in a list of values.
constexpr double M = 1e300;

// 1 January 1987 00:00 GMT, the begin time of most bottles below.
constexpr double T870101 = 536457600;
// 1 January 2051 00:00 GMT: a year that a two-digit date puts in 1951.
constexpr double T20510101 = 2556144000;

struct bottle {
    int32_t type;
    double beg;
    float ivl;
    int32_t usym;
    std::vector<double> samples;
};

inline std::vector<unsigned char> head_bytes(const bottle& b)
{
    return header(b.beg, b.ivl, static_cast<int32_t>(b.samples.size()), b.type, b.usym).b;
}

// The file of a bottle holding `samples` (M for the missing sample).
inline std::vector<unsigned char> file_bytes(const bottle& b, const std::vector<double>& samples)
{
    auto o = header(b.beg, b.ivl, static_cast<int32_t>(b.samples.size()), b.type, b.usym);
    for (double v : samples) {
        switch (b.type) {
        case t_int:
            // The missing sample of a 16-bit bottle is the low half of usym.
            o.u16(v == M ? static_cast<uint16_t>(static_cast<uint32_t>(b.usym) & 0xffff)
                         : static_cast<uint16_t>(static_cast<int16_t>(v)));
            break;
        case t_long: o.i32(v == M ? b.usym : static_cast<int32_t>(v)); break;
        default: o.f32(v == M ? static_cast<float>(b.usym) : static_cast<float>(v)); break;
        }
    }
    return o.b;
}

inline std::vector<unsigned char> file_bytes(const bottle& b) { return file_bytes(b, b.samples); }

// Bytes as hex, the header apart and one group per sample, so that a
// mismatch shows which sample differs.
inline std::string hex(const std::vector<unsigned char>& b, int32_t width)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < b.size(); i++) {
        if (i == 40 || (i > 40 && (i - 40) % static_cast<size_t>(width) == 0))
            s += i == 40 ? " | " : " ";
        s += digits[b[i] >> 4];
        s += digits[b[i] & 15];
    }
    return s;
}

// A regular expression matching `text` literally, anywhere in a message.
inline std::string literally(const std::string& text)
{
    std::string r;
    for (char ch : text) {
        if (std::string_view(".[]{}()\\*+?^$|").find(ch) != std::string_view::npos)
            r += '\\';
        r += ch;
    }
    return r;
}

inline int32_t width(int32_t type) { return type == t_int ? 2 : 4; }

// Standard output (descriptor 1) or standard error (2) of the process
// collected in a file while it lives.
struct output_capture {
    int target;
    std::string path;
    int saved = -1;

    output_capture(int fd, std::string file) : target(fd), path(std::move(file))
    {
        fflush(stdout);
        saved = dup(target);
        const int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(f, target);
        close(f);
    }
    std::string finish()
    {
        if (saved >= 0) {
            fflush(stdout);
            dup2(saved, target);
            close(saved);
            saved = -1;
        }
        const auto b = read_file(path);
        return {b.begin(), b.end()};
    }
    ~output_capture() { finish(); }
};

// Descriptors the process holds open.
inline int open_descriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        n++;
    return n;
}

}  // namespace fixt

// A fatal exit: status 1 and exactly `text` on standard error, which the
// death test reads.
#define EXPECT_FIXIT_EXIT(statement, matcher) \
    EXPECT_EXIT(                              \
        {                                     \
            fflush(stdout);                   \
            statement;                        \
        },                                    \
        ::testing::ExitedWithCode(1), matcher)
