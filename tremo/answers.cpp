#include "answers.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "fatal.h"
#include "sessionfile.h"

namespace {

const char* const no_number = "Please answer with a number\n";

void prompt(answers& a, const char* text)
{
    if (a.session)
        return ask_scripted(*a.session, text);
    fputs(text, a.out);
    fflush(a.out);
}

void log_text(answers& a, const std::string& s)
{
    if (!a.log)
        return;
    fwrite(s.data(), 1, s.size(), a.log);
    fputc('\n', a.log);
    fflush(a.log);
}

[[noreturn]] void end_of_input() { throw fatal{input_ended}; }

// The next white-space-delimited word; nothing at the end of the input.
std::optional<std::string> next_word(answers& a)
{
    int c;
    while ((c = getc(a.in)) != EOF && isspace(c)) {
    }
    if (c == EOF)
        return std::nullopt;
    std::string w;
    while (c != EOF && !isspace(c)) {
        w += static_cast<char>(c);
        c = getc(a.in);
    }
    if (c != EOF)
        ungetc(c, a.in);
    a.pending = true;
    return w;
}

// The characters up to the end of the current line, which is consumed.
std::string rest_of_line(answers& a)
{
    std::string s;
    int c;
    while ((c = getc(a.in)) != EOF && c != '\n')
        s += static_cast<char>(c);
    a.pending = false;
    return s;
}

// A word that is not a number is thrown away with the rest of its line;
// the log keeps it, so that a replay throws away the same.
void reject(answers& a, const std::string& word)
{
    log_text(a, word + rest_of_line(a));
    refuse(a, "%s", no_number);
}

std::optional<int> to_int(const std::string& w)
{
    errno = 0;
    char* end = nullptr;
    const long v = strtol(w.c_str(), &end, 10);
    if (end == w.c_str() || *end || errno || v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> to_real(const std::string& w)
{
    errno = 0;
    char* end = nullptr;
    const float v = strtof(w.c_str(), &end);
    if (end == w.c_str() || *end || errno || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// One real of an answer; nothing when the word was rejected.
std::optional<float> real_word(answers& a)
{
    const std::optional<std::string> w = next_word(a);
    if (!w)
        end_of_input();
    const std::optional<float> v = to_real(*w);
    if (!v) {
        reject(a, *w);
        return std::nullopt;
    }
    if (a.log) {
        fprintf(a.log, "%f\n", *v);
        fflush(a.log);
    }
    return v;
}

}  // namespace

void refuse(answers& a, const char* fmt, ...)
{
    fflush(a.out);
    va_list ap;
    va_start(ap, fmt);
    vfprintf(a.err, fmt, ap);
    va_end(ap);
}

int ask_int(answers& a, const char* text)
{
    for (;;) {
        prompt(a, text);
        const std::optional<std::string> w = next_word(a);
        if (!w)
            end_of_input();
        if (const std::optional<int> v = to_int(*w)) {
            if (a.log) {
                fprintf(a.log, "%d\n", *v);
                fflush(a.log);
            }
            return *v;
        }
        reject(a, *w);
    }
}

float ask_real(answers& a, const char* text)
{
    for (;;) {
        prompt(a, text);
        if (const std::optional<float> v = real_word(a))
            return *v;
    }
}

std::pair<float, float> ask_pair(answers& a, const char* text)
{
    for (;;) {
        prompt(a, text);
        const std::optional<float> lo = real_word(a);
        if (!lo)
            continue;
        if (const std::optional<float> hi = real_word(a))
            return {*lo, *hi};
    }
}

std::string ask_word(answers& a, const char* text)
{
    prompt(a, text);
    const std::optional<std::string> w = next_word(a);
    if (!w)
        end_of_input();
    log_text(a, *w);
    return *w;
}

std::string ask_line(answers& a, const char* text, const char* end_message)
{
    prompt(a, text);
    if (a.pending)
        rest_of_line(a);
    std::string s;
    int c;
    while ((c = getc(a.in)) != EOF && c != '\n')
        s += static_cast<char>(c);
    if (c == EOF && s.empty())
        throw fatal{end_message};
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    log_text(a, s);
    return s;
}

std::FILE* open_new_file(const std::string& name, const std::string& use, const std::string& kind)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!f) {
        const bool exists = fd < 0 && errno == EEXIST;
        if (fd >= 0)
            close(fd);
        throw fatal{(exists ? "File " + name + " Exists - Unable To Use It For " + use + "\n"
                            : "Unable To Create " + kind + " File " + name + "\n")};
    }
    return f;
}

std::FILE* open_log(const std::string& name, std::FILE* out)
{
    FILE* f = open_new_file(name, "Log", "Log");
    fprintf(out, "A Log Of Responses Will Be Kept In: %s\n", name.c_str());
    return f;
}
