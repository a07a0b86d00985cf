// The ASCII reader: numbers, date words and string words, and the table of
// string words kept for the life of the program.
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

// isspace of the C locale, without a library call per character.
inline bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text of a regular file, read a large block at a time. Numbers in
// their plain decimal form are converted with std::from_chars, which gives
// the correctly rounded single real that "%f" gives; anything else (a sign
// alone, hexadecimal, inf, nan, a number run into other characters, a
// value out of range) is handed to fscanf at the same place in the file,
// so that it is read exactly as before. Standard input and other streams
// that cannot be positioned are read with the stream functions throughout.
struct textbuf {
    bool on = false;
    FILE* f = nullptr;
    int64_t at = 0;  // file position of buf[0]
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
        at += static_cast<int64_t>(pos);
        len -= pos;
        pos = 0;
        const size_t n = fread(buf + len, 1, sizeof buf - len, f);
        len += n;
        if (n == 0)
            eof = true;
        return n > 0;
    }
    // Skips blanks; false at the end of the text.
    bool skip_space()
    {
        for (;;) {
            while (pos < len && blank(buf[pos]))
                pos++;
            if (pos < len)
                return true;
            if (!refill())
                return false;
        }
    }
    // The item at pos up to the next blank or the end of the text, when it
    // fits the buffer; false for a longer one.
    bool item(size_t& end)
    {
        end = pos;
        for (;;) {
            while (end < len && !blank(buf[end]))
                end++;
            if (end < len || eof)
                return true;
            if (pos == 0 && len == sizeof buf)
                return false;
            const size_t off = end - pos;
            refill();
            end = pos + off;
        }
    }
    // Gives the stream back its position at pos and empties the buffer.
    void to_stream()
    {
        fseeko(f, static_cast<off_t>(at + static_cast<int64_t>(pos)), SEEK_SET);
        pos = len = 0;
        eof = false;
    }
    void from_stream()
    {
        const off_t where = ftello(f);
        at = where < 0 ? 0 : where;
        on = where >= 0;
    }
};
textbuf text;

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

// fscanf's "%f" from the buffer's position.
int32_t buffered_number(float* v)
{
    if (!text.skip_space())
        return -1;
    size_t end;
    if (text.item(end)) {
        const char* b = text.buf + text.pos;
        const char* e = text.buf + end;
        if (plain_number(b, e)) {
            float f;
            const auto r = std::from_chars(*b == '+' ? b + 1 : b, e, f);
            if (r.ec == std::errc() && r.ptr == e) {
                *v = f;
                text.pos = end;
                return 1;
            }
        }
    }
    text.to_stream();
    const int32_t r = fscanf(text.f, "%f", v);
    text.from_stream();
    return r;
}

// The next character of the input, EOF at its end.
int next_char()
{
    if (!text.on || text.f != fp)
        return getc(fp);
    if (text.pos == text.len && !text.refill())
        return EOF;
    return static_cast<unsigned char>(text.buf[text.pos++]);
}

// Reads the next whitespace-delimited word into w (max_word + 1 bytes); the
// characters of a longer word past max_word are read and dropped. Returns 1,
// or -1 at the end of the input. The blank after the word is read too.
int32_t getword(char* w)
{
    int c;
    while ((c = next_char()) != EOF && isspace(c)) {
    }
    if (c == EOF)
        return -1;
    int32_t n = 0;
    do {
        if (n < max_word)
            w[n++] = static_cast<char>(c);
    } while ((c = next_char()) != EOF && !isspace(c));
    w[n] = '\0';
    return 1;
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
    if ((run.xdate && in_get == 0) || (run.ydate && in_get == 1)) {
        char w[max_word + 1];
        const int32_t r = getword(w);
        if (r != 1) {
            *v = 0;
            return r;
        }
        *v = static_cast<float>(atod(w));
        return 1;
    }
    if (run.zstring && in_get == 2) {
        char w[max_word + 1];
        const int32_t r = getword(w);
        if (r != 1) {
            *v = 0;
            return r;
        }
        words.emplace_back(w);
        *v = static_cast<float>(words.size() - 1);
        return 1;
    }
    if (text.on && text.f == fp)
        return buffered_number(v);
    return fscanf(fp, "%f", v);
}

void ascii_rewind()
{
    text.on = false;
    if (!fp || fp == stdin || run.in_type != 1)
        return;
    struct stat st {};
    if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    text.f = fp;
    text.pos = text.len = 0;
    text.eof = false;
    text.from_stream();
}

void ascii_forget() { text.on = false; }
