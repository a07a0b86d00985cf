// What the plot-run tests share: a private directory for inputs, bottles
// written byte by byte, a run of kivo (or kivom) whose device stream goes to
// a file and comes back decoded, the data spaces of the parameter dumps, and
// the tek4014 mapping from millimetres to device units worked out by hand.
#pragma once

#include <array>
#include <cmath>
#include <compare>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tekdecode.h"
#include "tmpdir.h"

constexpr double JAN1_1987 = 536457600;  // 870101 00:00 GMT

// Bottle sample types.
enum { T_INT = 0, T_LONG = 1, T_FLOAT = 2, T_DOUBLE = 3 };

struct xy {
    int32_t x, y;
    auto operator<=>(const xy&) const = default;
};

// A mark that a stream leaves on the screen, in device units: a dot at b
// (a vector that does not move the beam), or a vector from a to b.
struct inkmark {
    bool dot;
    xy a, b;
    auto operator<=>(const inkmark&) const = default;
};
// The distinct marks of decoded operations, in the order first drawn.
std::vector<inkmark> marks_of(const std::vector<tekop>& ops);

struct picture {
    int status = -1;
    std::string out;         // standard output
    std::string err;         // standard error
    std::vector<tekop> ops;  // the device stream, decoded
    std::string stream;      // its bytes

    std::vector<xy> draws() const;  // the end points of all vectors, in order
    std::vector<inkmark> marks() const { return marks_of(ops); }
    std::vector<tekop> texts() const;           // the text runs
    bool has_text(const std::string& s) const;  // a text run that is exactly s
    // The data spaces of the parameter dumps ("D: " lines), in order.
    std::vector<std::array<float, 4>> dspaces() const;
};

struct plot_test : ::testing::Test {
    tmpdir dir;

    void text_file(const std::string& name, const std::string& content) const;
    // A bottle with one-minute samples (unless ivl says otherwise) from 870101.
    void bottle(const std::string& name, const std::vector<double>& v, int32_t type = T_FLOAT, double beg = JAN1_1987,
                float ivl = 60, int32_t usym = 32767) const;

    // Runs the program in the directory on tek4014, with the stream into a
    // file. (Positions come back exact with `fast` below 4 only: from 4 on
    // the stream leaves out changes of the two lowest address bits.)
    picture plot(const std::vector<std::string>& args, const std::string& in = "",
                 const std::string& prog = "kivo_nowait") const;
};

// tek4014: 4095 x 3116 units over 350.5 x 270.9 mm; a device unit is the
// truncation of mm x units per mm.
inline int32_t dev_x(double mm) { return static_cast<int32_t>(mm * (4095 / 350.5)); }
inline int32_t dev_y(double mm) { return static_cast<int32_t>(mm * (3116 / 270.9)); }

// The default plot window on tek4014: x 33.2..344.5 mm, y 11.7..259.2 mm, or
// up to 256.35 mm with a title (the last plot of a command line always has one).
constexpr double PXA = 33.2, PXZ = 344.5, PYA = 11.7, PYZ = 259.2, PYZ_TITLE = 256.35;

// Data to millimetres in a window for a data space.
inline double to_mm(double v, double da, double dz, double pa, double pz)
{
    return pa + (v - da) * (pz - pa) / (dz - da);
}

// Device positions that may differ by one unit through rounding.
inline bool near(xy a, xy b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }
void PrintTo(const xy& p, std::ostream* os);
