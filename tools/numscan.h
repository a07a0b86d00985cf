// Reads numbers from a stream the way scanf's %d and %lf do: each item is
// the longest number at the current position, and the first position that
// holds no number ends the input. Items are separated by blanks, commas and
// semicolons; a line whose first item begins with '#' is a comment, and a
// first line that holds no number at all is a header, skipped. A run of
// more than max_item characters without a separator is no number at all,
// so an endless item (a stream of zero bytes) ends the input instead of
// filling memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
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
    // The line of the item that did not convert, counted from 1.
    int64_t line() const { return item_line_; }
    // The header line skipped, cut to a readable length; empty when none.
    const std::string& header() const { return header_; }

private:
    template <typename T>
    bool next(T& v);
    bool token(const char*& b, const char*& e);
    bool refill();
    bool skip_header();

    FILE* fp_;
    std::vector<char> buf_;
    size_t pos_ = 0, len_ = 0;
    bool eof_ = false;
    bool too_long_ = false;  // the item at pos_ is longer than max_item
    char bad_[32] = "";
    int64_t line_ = 1, item_line_ = 1;
    bool line_has_item_ = false;  // an item began on line_
    bool first_ = true;           // no item has converted yet
    std::string header_;
};
