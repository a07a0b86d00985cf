// The ASCII reader: numbers, date words and string words, and the table of
// string words kept for the life of the program.
#include <cctype>
#include <deque>
#include <string>

#include "date.h"
#include "input.h"
#include "plot.h"

namespace {

// A deque never moves its elements, so pointers handed out by zword stay
// valid while the table grows.
std::deque<std::string> words;

// Reads the next whitespace-delimited word into w (max_word + 1 bytes); the
// characters of a longer word past max_word are read and dropped. Returns 1,
// or -1 at the end of the input.
int32_t getword(char* w)
{
    int c;
    while ((c = getc(fp)) != EOF && isspace(c)) {
    }
    if (c == EOF)
        return -1;
    int32_t n = 0;
    do {
        if (n < max_word)
            w[n++] = static_cast<char>(c);
    } while ((c = getc(fp)) != EOF && !isspace(c));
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

int32_t getascii(float* v)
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
    return fscanf(fp, "%f", v);
}
