// What the input tests share: a fresh run state and plot parameter record,
// a private directory for input files, and one whole pass over the input.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmpdir.h"

struct pt {
    float x, y, z;
    bool operator==(const pt&) const = default;
};
void PrintTo(const pt& p, std::ostream* os);

constexpr double JAN1_1987 = 536457600;  // 870101 with zone 0
constexpr float MISSING = 999999;        // default usym

struct input_test : ::testing::Test {
    tmpdir dir;
    std::string name;  // the cycle's file; `file` points into it

    void SetUp() override;

    // Writes the file and makes it the cycle's input (not yet opened).
    void set_file(const std::string& base, const std::string& bytes);
    void set_file(const std::string& base, const std::vector<unsigned char>& bytes);
    // set_file, then openfile with the given input type.
    void open(const std::string& bytes, int32_t type = 1);
    void open(const std::vector<unsigned char>& bytes, int32_t type);
};

// Starts a pass over the input: the first of a plot run when `first`.
void begin_pass(bool first);
// One pass (a first pass when `first`) reading x, y and z of every point.
std::vector<pt> pass(bool first = true);

// Input layouts as the keywords yin, xy, xyz and yz_ set them.
enum class layout { yin, xy, xyz, yz };
void set_layout(layout l);
