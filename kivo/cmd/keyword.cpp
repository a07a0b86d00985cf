// Keyword matching against the command table and the argument fetchers
// that the handlers call.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "date.h"
#include "kivo.h"

namespace {

std::span<const cmdent> table() { return {cmd, static_cast<size_t>(ncmd)}; }

bool starts(const cmdent& e, const char* word, size_t n) { return strncmp(e.name, word, n) == 0; }

}  // namespace

// An exact name wins over longer names with the same beginning; otherwise
// the word must abbreviate exactly one name.
const cmdent* matchname(const char* word, int32_t* count)
{
    const size_t n = strlen(word);
    const cmdent* found = nullptr;
    *count = 0;
    for (const cmdent& e : table()) {
        if (!starts(e, word, n))
            continue;
        if (e.name[n] == '\0') {
            *count = 1;
            return &e;
        }
        found = &e;
        ++*count;
    }
    return *count == 1 ? found : nullptr;
}

const cmdent* findname(const char* word, int32_t report)
{
    int32_t count = 0;
    const cmdent* found = matchname(word, &count);
    if (count == 1)
        return found;
    if (count == 0) {
        if (report == 0)
            return nullptr;
        kivocmd::err("kivo option \"%s\" not known", word);
    }
    fprintf(stderr, "kivo option \"%s\" is ambiguous, cf:  ", word);
    for (const cmdent& e : table())
        if (starts(e, word, strlen(word)))
            fprintf(stderr, "%s ", e.name);
    kivocmd::err("%s", "");
}

const char* aarg()
{
    if (++Argi >= Argc)
        kivocmd::err("not enough args");
    return Argv[Argi];
}

// Leading blanks, an optional sign and digits, as atoi reads them; a value
// beyond the 32-bit range saturates instead of overflowing.
int32_t iarg()
{
    const char* s = aarg();
    while (isspace(static_cast<unsigned char>(*s)))
        s++;
    const bool neg = *s == '-';
    if (*s == '-' || *s == '+')
        s++;
    const int64_t limit = neg ? -int64_t{INT32_MIN} : INT32_MAX;
    int64_t v = 0;
    for (; isdigit(static_cast<unsigned char>(*s)); s++)
        v = std::min(v * 10 + (*s - '0'), limit);
    return static_cast<int32_t>(neg ? -v : v);
}

double narg() { return AtoF(aarg()); }

// A date typed on the command line must be one of the accepted forms.
double darg()
{
    const char* w = aarg();
    double t = 0;
    if (!date_arg(w, &t))
        kivocmd::err("kivo: \"%s\" is not a date (forms: %s)", w, date_forms);
    return t;
}

// strtod reads exactly the syntax of "%lf"; a text without a leading number
// gives 0.
double AtoF(const char* s) { return strtod(s, nullptr); }
