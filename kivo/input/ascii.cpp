// The ASCII reader: numbers, date words and string words, and the table of
// string words kept for the life of the program.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <deque>
#include <string>
#include <sys/stat.h>

#include "date.h"
#include "input.h"
#include "plot.h"

namespace {

// A deque never moves its elements, so pointers handed out by zword stay
// valid while the table grows.
std::deque<std::string> words;

// What ends an item, by character: bit 1 for the blanks of the C locale
// (isspace, without a library call per character), which end a string
// word, and bit 2 for those and commas and semicolons, which end any other
// item. A table, as the reader asks it of every character of the input.
constexpr auto enders = [] {
    std::array<unsigned char, 256> t{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        t[c] = 3;
    t[','] = t[';'] = 2;
    return t;
}();
inline bool ends_item(char c, unsigned char mask) { return enders[static_cast<unsigned char>(c)] & mask; }
inline bool separator(char c) { return ends_item(c, 2); }

// The text of a regular file, read a large block at a time. Standard input
// and other streams that cannot be positioned are read a character at a
// time with the stream functions, so that nothing past the last item read
// is taken from them.
struct textbuf {
    bool on = false;
    FILE* f = nullptr;
    size_t pos = 0, len = 0;
    bool eof = false;
    char buf[1 << 16];

    // Keeps the bytes from pos on and reads more after them; false when
    // nothing more came.
    bool refill()
    {
        if (eof)
            return false;
        memmove(buf, buf + pos, len - pos);
        len -= pos;
        pos = 0;
        const size_t n = fread(buf + len, 1, sizeof buf - len, f);
        len += n;
        if (n == 0)
            eof = true;
        return n > 0;
    }
};
textbuf text;

// Longest item kept whole; the characters of a longer one are read and
// dropped, and it is no number.
constexpr size_t max_item = 1 << 20;
// Longest item or line quoted in a message.
constexpr size_t quote_max = 64;

// Where the reader is in the input: the line of the next character, the
// item being read (a number may be followed by more of its item, which is
// read next, as "%f" leaves it), and what the pass has found.
struct place {
    int64_t line = 1;
    bool line_has_item = false;  // an item began on this line
    int64_t item_line = 1;       // where the last item began
    char sep = 0;                // the separator read after it, 0 at the end
    bool header_checked = false;
    int64_t values = 0;  // values read in this pass
    std::string item;    // the item when it is not taken from the buffer
    const char* b = nullptr;
    const char* e = nullptr;  // the unread rest of the item
    bool too_long = false;
};
place at;

// Whether the header note and the message at the end of the data of this
// input were given: a later pass that reads the input again says nothing
// again.
bool noted_header = false, noted = false;
int32_t bad_items = 0;

// The next character of the input, EOF at its end.
int next_char()
{
    if (!text.on || text.f != fp)
        return getc(fp);
    if (text.pos == text.len && !text.refill())
        return EOF;
    return static_cast<unsigned char>(text.buf[text.pos++]);
}

const char* input_name() { return !run.file || strcmp(run.file, "-") == 0 ? "standard input" : run.file; }

std::string quoted(const char* b, const char* e)
{
    return std::string(b, std::min(static_cast<size_t>(e - b), quote_max));
}

// Skips separators, and lines whose first item begins with '#'; false at
// the end of the input. The character found is left unread.
bool skip_separators()
{
    for (;;) {
        int c;
        if (text.on && text.f == fp) {
            while (text.pos < text.len && separator(text.buf[text.pos])) {
                if (text.buf[text.pos] == '\n')
                    at.line++, at.line_has_item = false;
                text.pos++;
            }
            if (text.pos == text.len) {
                if (!text.refill())
                    return false;
                continue;
            }
            c = static_cast<unsigned char>(text.buf[text.pos]);
            if (c != '#' || at.line_has_item)
                return true;
            text.pos++;
        } else {
            c = getc(fp);
            if (c == EOF)
                return false;
            if (c == '\n')
                at.line++, at.line_has_item = false;
            if (separator(static_cast<char>(c)))
                continue;
            if (c != '#' || at.line_has_item) {
                ungetc(c, fp);
                return true;
            }
        }
        // A comment: the rest of its line.
        while ((c = next_char()) != EOF && c != '\n') {
        }
        if (c == EOF)
            return false;
        at.line++;
    }
}

// Reads the next item into at.b .. at.e, up to a separator (or, for a
// string word, a blank only); false at the end of the input. The
// separator after the item is read too.
bool read_item(bool string_word)
{
    if (!skip_separators())
        return false;
    at.line_has_item = true;
    at.item_line = at.line;
    at.too_long = false;
    at.sep = 0;
    const unsigned char mask = string_word ? 1 : 2;
    const auto ends = [mask](char c) { return ends_item(c, mask); };
    if (text.on && text.f == fp) {
        // Most items lie whole in the buffer and are used where they are.
        size_t end = text.pos;
        for (;;) {
            while (end < text.len && !ends(text.buf[end]))
                end++;
            if (end < text.len || text.eof)
                break;
            if (text.pos == 0 && text.len == sizeof text.buf)
                break;
            const size_t off = end - text.pos;
            text.refill();
            end = text.pos + off;
        }
        if (end < text.len || text.eof) {
            at.b = text.buf + text.pos;
            at.e = text.buf + end;
            text.pos = end;
            if (end < text.len) {
                at.sep = text.buf[end];
                if (text.buf[end] == '\n')
                    at.line++, at.line_has_item = false;
                text.pos++;
            }
            return true;
        }
    }
    at.item.clear();
    int c;
    while ((c = next_char()) != EOF && !ends(static_cast<char>(c))) {
        if (at.item.size() < max_item)
            at.item.push_back(static_cast<char>(c));
        else
            at.too_long = true;
    }
    if (c != EOF)
        at.sep = static_cast<char>(c);
    if (c == '\n')
        at.line++, at.line_has_item = false;
    at.b = at.item.data();
    at.e = at.b + at.item.size();
    return true;
}

// A whole item in the plain decimal form: sign, digits with at most one
// point (at least one digit), and an exponent of sign and digits.
bool plain_number(const char* b, const char* e)
{
    const char* p = b;
    if (p < e && (*p == '+' || *p == '-'))
        p++;
    int digits = 0;
    while (p < e && isdigit(static_cast<unsigned char>(*p)))
        p++, digits++;
    if (p < e && *p == '.') {
        p++;
        while (p < e && isdigit(static_cast<unsigned char>(*p)))
            p++, digits++;
    }
    if (digits == 0)
        return false;
    if (p < e && (*p == 'e' || *p == 'E')) {
        p++;
        if (p < e && (*p == '+' || *p == '-'))
            p++;
        if (p == e || !isdigit(static_cast<unsigned char>(*p)))
            return false;
        while (p < e && isdigit(static_cast<unsigned char>(*p)))
            p++;
    }
    return p == e;
}

// The number at the start of [b, e) as fscanf's "%f" reads it: the count of
// characters it takes, 0 when there is none. The plain decimal form is
// converted with std::from_chars, which gives the correctly rounded single
// real that "%f" gives; anything else (a sign alone, hexadecimal, inf, nan,
// a number run into other characters, a value out of range) is read by
// sscanf, as the stream would have been.
size_t number_at(const char* b, const char* e, float* v)
{
    // from_chars takes no '+', and once the digits or the point start the
    // item, it reads only the plain decimal form: inf and nan go on below.
    const char* p = b < e && (*b == '+' || *b == '-') ? b + 1 : b;
    if (p < e && (isdigit(static_cast<unsigned char>(*p)) || *p == '.')) {
        float f;
        const auto r = std::from_chars(*b == '+' ? p : b, e, f);
        if (r.ec == std::errc() && r.ptr == e) {
            *v = f;
            return static_cast<size_t>(e - b);
        }
    }
    const std::string t(b, e);
    int n = 0;
    if (sscanf(t.c_str(), "%f%n", v, &n) != 1 || n <= 0)
        return 0;
    return static_cast<size_t>(n);
}

// An item of a date column: an item that reads as a number or is made of
// digits, points and the day-of-year j is read by atod as it always was;
// any other date form of the command line (ISO 8601 with Z or an offset)
// is read as that date. False for anything else.
bool date_item(const char* b, const char* e, double* t)
{
    char w[max_word + 1];
    const size_t n = std::min(static_cast<size_t>(e - b), static_cast<size_t>(max_word));
    memcpy(w, b, n);
    w[n] = '\0';
    bool compact = true;
    for (const char* p = b; p < e && compact; p++)
        compact = isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'j';
    if (compact || plain_number(b, e)) {
        *t = atod(w);
        return true;
    }
    return !at.too_long && static_cast<size_t>(e - b) <= max_word && date_arg(w, t);
}

// Whether an item of a header line holds a value of any column.
bool holds_value(const char* b, const char* e)
{
    float v;
    double t;
    return number_at(b, e, &v) > 0 || date_item(b, e, &t);
}

// The first item of the input is no value: its line is a header when none
// of the line's items holds one. The rest of the line is read either way.
bool header_line()
{
    std::string line(at.b, at.e);
    bool header = !at.too_long;
    if (at.line_has_item) {
        std::string rest;
        int c;
        while ((c = next_char()) != EOF && c != '\n')
            if (rest.size() < max_item)
                rest.push_back(static_cast<char>(c));
        if (c == '\n')
            at.line++, at.line_has_item = false;
        for (size_t i = 0; header && i < rest.size();) {
            while (i < rest.size() && separator(rest[i]))
                i++;
            size_t j = i;
            while (j < rest.size() && !separator(rest[j]))
                j++;
            if (j > i && holds_value(rest.data() + i, rest.data() + j))
                header = false;
            i = j;
        }
        const size_t keep = rest.find_last_not_of(" \t\r\f\v");
        if (keep != std::string::npos)
            line += at.sep + rest.substr(0, keep + 1);
    }
    if (header && !noted_header)
        fprintf(stderr, "kivo: %s: header line skipped: \"%s\"\n", input_name(),
                quoted(line.data(), line.data() + line.size()).c_str());
    noted_header = noted_header || header;
    return header;
}

void bad_item(const char* what)
{
    if (!noted) {
        if (at.too_long)
            fprintf(stderr, "kivo: %s line %lld: an item of more than %zu characters is not %s\n", input_name(),
                    static_cast<long long>(at.item_line), max_item, what);
        else
            fprintf(stderr, "kivo: %s line %lld: \"%s\" is not %s\n", input_name(),
                    static_cast<long long>(at.item_line), quoted(at.b, at.e).c_str(), what);
        bad_items++;
    }
    noted = true;
}

// The next item, or the rest of the one a number was read from; false at
// the end of the input. A listing of an input that held no value says so,
// as it prints nothing; a plot shows its empty frame and says nothing.
bool next_item(bool string_word)
{
    if (at.b < at.e)
        return true;
    if (read_item(string_word))
        return true;
    if (at.values == 0 && run.cat && !noted)
        fprintf(stderr, "kivo: %s: no data\n", input_name());
    noted = true;
    return false;
}

}  // namespace

const char* zword(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= words.size())
        return nullptr;
    return words[static_cast<size_t>(index)].c_str();
}

// Starts on a 64-byte boundary: where the linker happens to put it moved
// the text listing's time by a tenth, with no change to its code.
[[gnu::aligned(64)]] int32_t getascii(float* v)
{
    const bool date = (run.xdate && in_get == 0) || (run.ydate && in_get == 1);
    const bool word = run.zstring && in_get == 2;
    for (;;) {
        const bool fresh = at.b == at.e;
        if (!next_item(word)) {
            *v = 0;
            return -1;
        }
        const bool first = fresh && !at.header_checked && at.values == 0;
        at.header_checked = true;
        size_t used = 0;
        if (word) {
            const size_t n = std::min(static_cast<size_t>(at.e - at.b), static_cast<size_t>(max_word));
            words.emplace_back(at.b, n);
            *v = static_cast<float>(words.size() - 1);
            used = static_cast<size_t>(at.e - at.b);
        } else if (date) {
            double t;
            if (date_item(at.b, at.e, &t)) {
                *v = static_cast<float>(t);
                used = static_cast<size_t>(at.e - at.b);
            }
        } else if (!at.too_long) {
            used = number_at(at.b, at.e, v);
        }
        if (used > 0) {
            at.b += used;
            at.values++;
            return 1;
        }
        if (first && header_line()) {
            at.b = at.e;
            continue;
        }
        bad_item(date ? "a date" : "a number");
        *v = 0;
        return 0;
    }
}

int32_t ascii_bad_items() { return bad_items; }

void ascii_rewind()
{
    at = place{};
    text.on = false;
    if (!fp || fp == stdin || run.in_type != 1)
        return;
    struct stat st {};
    if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    text.f = fp;
    text.pos = text.len = 0;
    text.eof = false;
    text.on = true;
}

void ascii_forget()
{
    text.on = false;
    at = place{};
    noted_header = noted = false;
}
