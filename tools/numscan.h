// Reads whitespace-separated numbers from a stream the way scanf's %d and
// %lf do: each item is the longest number at the current position, and the
// first position that holds no number ends the input. A run of more than
// max_item characters without a blank is no number at all, so an endless
// item (a stream of zero bytes) ends the input instead of filling memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class numscan {
public:
    static constexpr size_t max_item = 4096;

    explicit numscan(FILE* fp) : fp_(fp), buf_(1 << 16) {}

    // false at the end of input or at an item that does not convert.
    bool next_int(int64_t& v);
    bool next_real(double& v);

    // Why the last call returned false: end of input (true) or a bad item.
    bool at_end() const { return eof_ && pos_ == len_; }
    // Whether the item that did not convert was refused for its length.
    bool too_long() const { return too_long_; }
    // The item that did not convert, cut to a readable length.
    const char* bad_item();

private:
    template <typename T>
    bool next(T& v);
    bool token(const char*& b, const char*& e);
    bool refill();

    FILE* fp_;
    std::vector<char> buf_;
    size_t pos_ = 0, len_ = 0;
    bool eof_ = false;
    bool too_long_ = false;  // the item at pos_ is longer than max_item
    char bad_[32] = "";
};
