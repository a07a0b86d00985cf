// Shared pieces of the editor's session tests: small bottles written byte by
// byte, the plot window worked out from the layout rules, crosshair
// addresses that reach chosen samples and levels, date text, and a session
// on the test terminal.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bottlefile.h"
#include "civil.h"
#include "ptyterm.h"
#include "tmpdir.h"

inline const std::string kivoed_path = std::string(BIN_DIR) + "/kivoed_nowait";

constexpr float fmiss = 999999.0f;  // the missing value of a float bottle

// 1 January 1987 00:00 GMT, the begin of most test bottles.
inline const double t870101 = gmt(1987, 1, 1);

// A float bottle; missing samples hold 999999.
inline std::vector<unsigned char> float_bottle(double beg, float ivl, const std::vector<float>& v)
{
    bytes_out o = header(beg, ivl, static_cast<int32_t>(v.size()), 2, 999999);
    for (float x : v)
        o.f32(x);
    return o.b;
}

// The values 10, 11, ..., 10 + n - 1.
inline std::vector<float> ramp(int n)
{
    std::vector<float> v;
    for (int k = 0; k < n; k++)
        v.push_back(10.0f + static_cast<float>(k));
    return v;
}

// A time as CCYYMMDDhhmmss (GMT), from the calendar.
inline std::string full_text(double t)
{
    const auto s = static_cast<int64_t>(std::floor(t));
    int64_t z = (s >= 0 ? s : s - 86399) / 86400;
    const int64_t secs = s - z * 86400;
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    char b[80];  // room for any 64-bit year, as the compiler checks
    snprintf(b, sizeof b, "%04lld%02u%02u%02lld%02lld%02lld", static_cast<long long>(y), m, d,
             static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
             static_cast<long long>(secs % 60));
    return b;
}

// A time as the menus write it: form 2 (YYMMDDhhmmss) for 1950..2049, else
// the 14-character form with the century.
inline std::string menu_time(double t)
{
    const std::string full = full_text(t);
    const int year = std::stoi(full.substr(0, 4));
    return year >= 1950 && year <= 2049 ? full.substr(2) : full;
}

// The plot window of the editor's plot (party 2 2 with label, so with a
// title) on the tek4014, 350.5 x 270.9 mm over 4095 x 3116 units, and the
// data space of a bottle plot of n points with values from ymin to ymax
// (10 % margin above and below, x the sample index).
struct layout {
    float pxa = 5 + 8 * 3.4f + 1;                    // TICMAX + 8 label cells + 1
    float pxz = 350.5f - (5 + 1);                    // minus TICMAX + 1
    float pya = 270.9f / 2 + (5 + 5.7f + 1);         // upper half, one label line
    float pyz = 270.9f - (5 + 5.7f + 1) - 5.7f / 2;  // and half a line for the title
    float dxa = 0, dxz = 0, dya = 0, dyz = 0;
    double tbase = 0, tgrain = 0;

    static layout bottle(double beg, double ivl, int n, float ymin, float ymax)
    {
        layout l;
        l.dxz = static_cast<float>(n - 1);
        const float h = ymax - ymin;
        l.dya = ymin - h * 0.1f;
        l.dyz = ymax + h * 0.1f;
        l.tbase = beg;
        l.tgrain = ivl;
        return l;
    }

    static constexpr double xres = 4095 / 350.5, yres = 3116 / 270.9;  // units per mm

    static int round4(double u) { return static_cast<int>(std::lround(u / 4)) * 4; }

    // Address whose report lands at data x (sample index) xd and level yd.
    int x_at(double xd) const { return round4((pxa + (xd - dxa) / (dxz - dxa) * (pxz - pxa)) * xres); }
    int y_at(double yd) const { return round4((pya + (yd - dya) / (dyz - dya) * (pyz - pya)) * yres); }
    // Address in the middle of sample k's interval, which snaps to sample k.
    int x_of(int k) const { return x_at(k + 0.5); }

    // The level in data units that a report at height y stands for.
    double level(int y) const { return (dyz - dya) * (y * 270.9 / 3116 - pya) / (pyz - pya) + dya; }
    // The time a report at x stands for, on a whole multiple of the interval.
    double time(int x) const
    {
        const double xd = (dxz - dxa) * (x * 350.5 / 4095 - pxa) / (pxz - pxa) + dxa;
        return std::floor((xd * tgrain + tbase) / tgrain) * tgrain;
    }

    // Device address where the plot draws data point (x, y).
    int dev_x(float x) const { return static_cast<int>((pxa + (x - dxa) * (pxz - pxa) / (dxz - dxa)) * float(xres)); }
    int dev_y(float y) const { return static_cast<int>((pya + (y - dya) * (pyz - pya) / (dyz - dya)) * float(yres)); }
};

// One editor session in a private folder.
struct session {
    tmpdir dir;
    std::unique_ptr<ptyterm> term;

    std::string operator/(const std::string& name) const { return dir / name; }
    void write(const std::string& name, const std::vector<unsigned char>& b) const { write_file(dir / name, b); }
    std::vector<unsigned char> read(const std::string& name) const { return read_file(dir / name); }
    std::string text(const std::string& name) const
    {
        const std::vector<unsigned char> b = read_file(dir / name);
        return {b.begin(), b.end()};
    }
    ptyterm& start(const std::vector<std::string>& args, long long file_size_limit = -1)
    {
        term = std::make_unique<ptyterm>(kivoed_path, args, dir.path, file_size_limit);
        return *term;
    }
    // The same program on a terminal that answers as a modern one.
    ptyterm& start_on(const termanswers& answers, const std::vector<std::string>& args,
                      const std::string& program = kivoed_path)
    {
        term = std::make_unique<ptyterm>(program, args, dir.path, answers);
        return *term;
    }
    // The editor on data.bot, holding the given bottle, edited in place with
    // the given plot commands and logged to fix.log.
    ptyterm& edit_in_place(const std::vector<unsigned char>& bottle, const std::vector<std::string>& commands = {})
    {
        write("data.bot", bottle);
        std::vector<std::string> args{"f", "data.bot", "."};
        args.insert(args.end(), commands.begin(), commands.end());
        args.insert(args.end(), {"edl", "fix.log"});
        return start(args);
    }
};

inline constexpr const char* edit_prompt = "Enter Operation Number: ";
inline constexpr const char* second_prompt = "Enter Required Operation Number: ";
inline constexpr const char* request = "\x1d\x1b\x1a";
// The erase that begins the plot of every plot pass.
inline constexpr const char* pass_erase = "\x1b\x0c";

// The lines a plot pass prints before it calls the plot code, once its
// commands have turned debug on.
inline std::string parg_lines(const std::vector<std::string>& words)
{
    std::string s;
    for (size_t i = 0; i < words.size(); i++)
        s += "parg[" + std::to_string(i) + "] = " + words[i] + "\n";
    return s + "kivoed: before call to kivo\n";
}

// The vector of a plot pass: the program, the given words, the editor's four.
inline std::vector<std::string> plot_words(const std::vector<std::string>& given)
{
    std::vector<std::string> w{kivoed_path};
    w.insert(w.end(), given.begin(), given.end());
    for (const char* s : {"party", "2", "2", "label"})
        w.push_back(s);
    return w;
}

// Waits for the next plot pass and checks the vector it prints (with debug
// on).
inline testing::AssertionResult expect_plot(ptyterm& t, const std::vector<std::string>& words)
{
    if (testing::AssertionResult r = t.expect("parg[0] = "); !r)
        return r;
    std::string printed;
    const std::string end = "kivoed: before call to kivo\n";
    if (testing::AssertionResult r = t.expect(end, &printed); !r)
        return r;
    printed = "parg[0] = " + printed + end;
    if (printed != parg_lines(words))
        return testing::AssertionFailure() << "the plot pass printed\n"
                                           << printed << "instead of\n"
                                           << parg_lines(words);
    // The run cycle entered as a function reports its steps.
    std::string before;
    const std::string steps = "nkivo: before kivo_init\nnkivo: after  kivo_init\nnkivo: after new_glob\n";
    if (testing::AssertionResult r = t.expect(steps, &before); !r)
        return r;
    if (!before.empty())
        return testing::AssertionFailure() << "before the run cycle's steps: " << before;
    return t.expect("nkivo: inside plot_etc\n");
}

// Answers Edit Again in the second menu and Exit in the edit menu; the
// session must end with status 0.
inline testing::AssertionResult finish(ptyterm& t)
{
    if (testing::AssertionResult r = t.expect(second_prompt); !r)
        return r;
    t.line("5");
    if (testing::AssertionResult r = t.expect(edit_prompt); !r)
        return r;
    t.line("10");
    const int st = t.wait_exit();
    if (st != 0)
        return testing::AssertionFailure() << "exit status " << st << "\n" << t.output().substr(t.pos());
    return testing::AssertionSuccess();
}

// Whether the beam went to (x, y), give or take a unit for rounding.
inline bool drawn_near(const std::vector<tekop>& ops, int x, int y)
{
    return std::any_of(ops.begin(), ops.end(), [&](const tekop& op) {
        return (op.kind == tekkind::move || op.kind == tekkind::draw) && std::abs(op.x - x) <= 1 &&
               std::abs(op.y - y) <= 1;
    });
}
