#include "numscan.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// isspace of the C locale, without a library call per character.
inline bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

// Finds the next item [b, e): skips blanks and makes sure the whole item
// up to the next blank is in the buffer. Of an item longer than max_item
// only its first max_item + 1 characters are read, and too_long_ is set.
bool numscan::token(const char*& b, const char*& e)
{
    for (;;) {
        while (pos_ < len_ && blank(buf_[pos_]))
            pos_++;
        if (pos_ < len_)
            break;
        if (!refill())
            return false;
    }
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
bool numscan::next(T& v)
{
    const char *b, *e;
    if (!token(b, e) || too_long_)
        return false;
    const char* p = b;
    if (*p == '+' && p + 1 < e && *(p + 1) != '-')
        p++;
    const auto r = std::from_chars(p, e, v);
    if (r.ec != std::errc())
        return false;
    pos_ += static_cast<size_t>(r.ptr - b);
    return true;
}

bool numscan::next_int(int64_t& v) { return next(v); }

bool numscan::next_real(double& v) { return next(v); }
