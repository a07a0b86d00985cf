// mkbot's number scanner against fscanf's "%lf" on texts of plain numbers
// between every kind of blank, and bytes that are blanks in no C locale.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "numscan.h"

namespace {

TEST(Numscan, BlanksAreThoseOfFscanf)
{
    const char* seps[] = {" ", "\t", "\n", "\v", "\f", "\r", " \r\n\t", "\x85", "\xa0", "\x1c", "\b"};
    uint32_t seed = 3;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int t = 0; t < 300; t++) {
        std::string text;
        for (int k = 0; k < 200; k++) {
            text += std::to_string(static_cast<int32_t>(next()) % 100000) + "." + std::to_string(next() % 1000);
            // Mostly blanks, now and then a byte that ends the input.
            text += seps[next() % 40 == 0 ? 7 + next() % 4 : next() % 7];
        }
        std::vector<double> want, got;
        FILE* f = fmemopen(text.data(), text.size(), "r");
        double v;
        while (fscanf(f, "%lf", &v) == 1)
            want.push_back(v);
        fclose(f);
        f = fmemopen(text.data(), text.size(), "r");
        numscan in(f);
        while (in.next_real(v))
            got.push_back(v);
        fclose(f);
        ASSERT_EQ(want, got) << "text " << t;
    }
}

}  // namespace
