#include "numscan.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// isspace of the C locale, without a library call per character, and the
// comma and semicolon of separated values.
inline bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == ',' || c == ';'; }

// The longest header line kept for the note.
constexpr size_t header_max = 64;

}  // namespace

bool numscan::refill()
{
    if (eof_)
        return false;
    if (pos_ > 0) {
        memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    if (len_ == buf_.size())
        buf_.resize(buf_.size() * 2);
    const size_t n = fread(buf_.data() + len_, 1, buf_.size() - len_, fp_);
    if (n == 0)
        eof_ = true;
    len_ += n;
    return n > 0;
}

// Finds the next item [b, e): skips blanks and comment lines and makes
// sure the whole item up to the next blank is in the buffer. Of an item
// longer than max_item only its first max_item + 1 characters are read, and
// too_long_ is set.
bool numscan::token(const char*& b, const char*& e)
{
    bool comment = false;
    for (;;) {
        while (pos_ < len_ && (comment || blank(buf_[pos_]) || (buf_[pos_] == '#' && !line_has_item_))) {
            if (buf_[pos_] == '\n') {
                line_++;
                line_has_item_ = false;
                comment = false;
            } else if (!comment && !blank(buf_[pos_])) {
                comment = true;
            }
            pos_++;
        }
        if (pos_ < len_)
            break;
        if (!refill())
            return false;
    }
    line_has_item_ = true;
    item_line_ = line_;
    size_t end = pos_;
    too_long_ = false;
    for (;;) {
        while (end < len_ && end - pos_ <= max_item && !blank(buf_[end]))
            end++;
        if (end - pos_ > max_item) {
            too_long_ = true;
            break;
        }
        if (end < len_ || eof_)
            break;
        const size_t off = end - pos_;
        refill();
        end = pos_ + off;
    }
    b = buf_.data() + pos_;
    e = buf_.data() + end;
    return true;
}

const char* numscan::bad_item()
{
    const char *b, *e;
    bad_[0] = 0;
    if (token(b, e)) {
        const size_t n = std::min<size_t>(static_cast<size_t>(e - b), sizeof bad_ - 1);
        memcpy(bad_, b, n);
        bad_[n] = 0;
    }
    return bad_;
}

// The number of type T at the start of the next item. from_chars takes no
// plus sign, so a leading one is skipped when anything but a minus follows.
template <typename T>
const char* number_end(const char* b, const char* e, T& v)
{
    const char* p = b;
    if (*p == '+' && p + 1 < e && *(p + 1) != '-')
        p++;
    const auto r = std::from_chars(p, e, v);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

// The first item of the input is no number: when no item of its line
// holds one, the line is the header, read and kept; the item is then no
// longer at pos_. Otherwise nothing is read.
bool numscan::skip_header()
{
    size_t end = pos_;
    for (;;) {
        while (end < len_ && buf_[end] != '\n')
            end++;
        if (end < len_ || eof_ || end - pos_ > max_item)
            break;
        const size_t off = end - pos_;
        refill();
        end = pos_ + off;
    }
    const char* p = buf_.data() + pos_;
    const char* const stop = buf_.data() + end;
    while (p < stop) {
        while (p < stop && blank(*p))
            p++;
        const char* q = p;
        while (q < stop && !blank(*q))
            q++;
        double v;
        if (q > p && number_end(p, q, v))
            return false;
        p = q;
    }
    size_t n = end - pos_;
    while (n > 0 && blank(buf_[pos_ + n - 1]))
        n--;
    header_.assign(buf_.data() + pos_, std::min(n, header_max));
    pos_ = end;
    return true;
}

template <typename T>
bool numscan::next(T& v)
{
    const char *b, *e;
    for (;;) {
        if (!token(b, e))
            return false;
        const char* end = too_long_ ? nullptr : number_end(b, e, v);
        if (end) {
            first_ = false;
            pos_ += static_cast<size_t>(end - b);
            return true;
        }
        if (!first_ || too_long_ || !skip_header())
            return false;
        first_ = false;
    }
}

bool numscan::next_int(int64_t& v) { return next(v); }

bool numscan::next_real(double& v) { return next(v); }
