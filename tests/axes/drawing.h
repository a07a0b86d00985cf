// A plot on the tek4014 drawn into a file and read back as terminal
// operations, and the operations a drawing is expected to give, built from
// millimetre positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device.h"
#include "plot.h"
#include "program.h"
#include "tekdecode.h"
#include "tmpdir.h"

// The default layout of the tek4014: P = [33.2, 344.5] x [11.7, 259.2] mm,
// 3.4 x 5.7 mm characters; D = [0, 100] x [0, 10].
struct Drawing : ::testing::Test {
    tmpdir dir;
    std::string path = dir / "plot";

    void SetUp() override
    {
        unsetenv("KIVODEV");
        setenv("TERM", "xterm", 1);
        drawopt = drawopts{};
        devopt = devopts{};
        pdebug = debug = 0;
        if (!plot_glob)
            new_glob();
        plot_glob->devnam = nullptr;
        pinit();
        plot_glob->outfile = path.c_str();
        // Every address in full, the low bits included.
        devopt.padding = 0;
        devopt.fast = 0;
        popenpl();
        setdata(0, 100, 0, 10);
        restart();
    }
    void TearDown() override
    {
        fflush(dev_stream());
        plot_glob->outfile = nullptr;
        drawopt = drawopts{};
        devopt = devopts{};
        pdebug = debug = 0;
    }

    // A fresh stream: the file starts again, the terminal state is unknown.
    static void restart()
    {
        newdplot();
        openpl();
    }

    std::vector<tekop> ops()
    {
        fflush(dev_stream());
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        // Text that runs past the right edge of the screen goes on at the
        // start of the next line: here it stays one text.
        std::vector<tekop> got;
        for (tekop& op : tek_decode(s.str())) {
            if (op.kind == tekkind::text && !got.empty() && got.back().kind == tekkind::text)
                got.back().text += op.text;
            else
                got.push_back(std::move(op));
        }
        return got;
    }
};

// Label width in characters: kivom and kivoed right-align labels in six
// columns.
inline std::string label_text(const std::string& shortest)
{
    if (this_program.gcvt_labels)
        return shortest;
    return shortest.size() < 6 ? std::string(6 - shortest.size(), ' ') + shortest : shortest;
}

// Operations from millimetre positions, converted as the device does
// (truncated device units, of which the terminal keeps twelve bits).
struct Expect {
    std::vector<tekop> v;

    static int32_t dx(float mm) { return static_cast<int32_t>(mm * dev_xsca) & 4095; }
    static int32_t dy(float mm) { return static_cast<int32_t>(mm * dev_ysca) & 4095; }

    void move(float x, float y) { v.push_back({tekkind::move, dx(x), dy(y), ""}); }
    void draw(float x, float y) { v.push_back({tekkind::draw, dx(x), dy(y), ""}); }
    void dot(float x, float y)
    {
        move(x, y);
        draw(x, y);
    }
    void line(float x0, float y0, float x1, float y1)
    {
        move(x0, y0);
        draw(x1, y1);
    }
    // Terminal lettering: the beam goes to the start, the text, and back.
    void text(float x, float y, const std::string& s)
    {
        move(x, y);
        v.push_back({tekkind::text, dx(x), dy(y), s});
        move(x, y);
    }
    // The same at a position in device units.
    void text_at(int32_t x, int32_t y, const std::string& s)
    {
        v.push_back({tekkind::move, x, y, ""});
        v.push_back({tekkind::text, x, y, s});
        v.push_back({tekkind::move, x, y, ""});
    }
    // A data point of the default spaces in mm.
    static float mx(double x)
    {
        const plotrec* p = plot_glob;
        return static_cast<float>(33.2 + (x - p->DXA) * 311.3 / (p->DXZ - p->DXA));
    }
    static float my(double y)
    {
        const plotrec* p = plot_glob;
        return static_cast<float>(11.7 + (y - p->DYA) * 247.5 / (p->DYZ - p->DYA));
    }
};

// Same operations, positions within one device unit (millimetres are
// reals: the last unit depends on rounding). A text is placed by the move
// before it; where the screen puts its characters is the terminal's affair.
inline void expect_ops(const std::vector<tekop>& want, const std::vector<tekop>& got)
{
    for (size_t i = 0; i < want.size() && i < got.size(); i++) {
        const bool text = want[i].kind == tekkind::text;
        const bool same = want[i].kind == got[i].kind && want[i].text == got[i].text &&
                          (text || (std::abs(want[i].x - got[i].x) <= 1 && std::abs(want[i].y - got[i].y) <= 1));
        ASSERT_TRUE(same) << "operation " << i << ": want " << tek_line(want[i]) << ", got " << tek_line(got[i]);
    }
    ASSERT_EQ(want.size(), got.size()) << "first extra: "
                                       << tek_line(want.size() < got.size() ? got[want.size()] : want[got.size()]);
}
