// A long bottle's samples read a stretch at a time into a buffer of its
// own, with positioned reads, so that several threads may read one bottle
// at once: each stretch of plot positions comes as single reals, the
// places outside the recorded samples holding the missing value, as bread
// gives them.
#pragma once

#include <cstdint>
#include <vector>

#include "input.h"

class blockreader {
public:
    // Stretches of up to `most` samples.
    explicit blockreader(int64_t most);

    // The n samples from bottle sample s (which may lie outside the
    // recorded ones): in y, or for float samples that the file holds
    // whole, in the buffer itself; null when the file does not hold all of
    // the stretch's recorded samples.
    const float* get(int64_t s, int64_t n, float* y);

private:
    // n samples of the bottle's type in host order as single reals.
    void convert(const unsigned char* in, int64_t n, float* y) const;

    int32_t type_, width_;
    int64_t nsam_, cap_;
    std::vector<double> raw_;  // file samples lo_ .. hi_ - 1, host order
    int64_t lo_ = 0, hi_ = 0;
    float missing_ = 0;
};
