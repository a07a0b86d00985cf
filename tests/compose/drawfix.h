// A plot on the tek4014 drawn into a private file, and the decoded
// operations that reached the terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bottlefile.h"
#include "device.h"
#include "plot.h"
#include "tekdecode.h"
#include "tmpdir.h"

// A fresh plot record on the tek4014 (TERM names no device of the table),
// with no title.
inline void fresh_tek4014_record()
{
    unsetenv("KIVODEV");
    setenv("TERM", "xterm", 1);
    drawopt = drawopts{};
    devopt = devopts{};
    if (!plot_glob)
        new_glob();
    plot_glob->devnam = nullptr;
    pinit();
}

struct DrawFixture : ::testing::Test {
    tmpdir dir;
    std::string stream = dir / "plot.tek";
    size_t seen = 0;

    void SetUp() override
    {
        fresh_tek4014_record();
        plot_glob->outfile = stream.c_str();
        devopt.fast = 1;  // every address bit is sent, so decoded positions are exact
        devopt.padding = 0;
        mopenpl();
        newdplot();
    }
    void TearDown() override
    {
        plot_glob->outfile = nullptr;
        openpl();  // back to standard output, closing the file
        drawopt = drawopts{};
        devopt = devopts{};
    }

    // Operations drawn since the last call.
    std::vector<tekop> drawn()
    {
        fflush(dev_stream());
        const auto b = read_file(stream);
        const std::string all(b.begin(), b.end());
        std::vector<tekop> ops = tek_decode(all);
        std::vector<tekop> since(ops.begin() + static_cast<long>(std::min(seen, ops.size())), ops.end());
        seen = ops.size();
        return since;
    }
};

// Device address of a millimetre coordinate on the open device.
inline int32_t devx(double mm) { return static_cast<int32_t>(static_cast<float>(mm) * dev_xsca); }
inline int32_t devy(double mm) { return static_cast<int32_t>(static_cast<float>(mm) * dev_ysca); }

// "m" dark move, "d" vector, with millimetre coordinates.
struct op {
    char kind;
    double x, y;
};

inline std::string show(const std::vector<tekop>& ops) { return tek_listing(ops); }

// Compares decoded operations with the expected ones (device units of the
// millimetre positions, within one unit for rounding of the mm values).
inline void expect_ops(const std::vector<op>& want, const std::vector<tekop>& got)
{
    ASSERT_EQ(want.size(), got.size()) << show(got);
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(want[i].kind == 'm' ? tekkind::move : tekkind::draw, got[i].kind) << i << "\n" << show(got);
        EXPECT_NEAR(devx(want[i].x), got[i].x, 1) << i << "\n" << show(got);
        EXPECT_NEAR(devy(want[i].y), got[i].y, 1) << i << "\n" << show(got);
    }
}
