// A command line built from a printf-style format: the words and output
// redirections the shell would have made of the formatted text. The
// format's own characters (and numbers and the front end's fixed keyword
// texts put into it) are split as the shell splits: blanks between words,
// quotes removed, a backslash escaping the next character, ">" and ">>"
// naming an output file. A literal value (a name, title, date or path)
// always stays inside one word, whatever it holds.
#pragma once

#include <string>
#include <vector>

struct output_file {
    std::string path;
    bool append = false;  // ">>"; else ">" truncates
};

struct cmdline {
    std::vector<std::string> words;    // argument vector, the program first
    std::vector<output_file> outputs;  // in order; the last is standard output
};

// The line as tremo prints it, to be pasted into a POSIX shell: the words
// and then the redirections, each word as it is when it holds only
// characters no shell treats specially, else in single quotes (a quote in
// it written '\''). The shell runs it as tremo ran it.
std::string shell_text(const cmdline& c);
// One word so quoted.
std::string shell_word(const std::string& w);

// The value for one conversion of the format.
struct cmdarg {
    enum class kind { integer, real, literal, code, fragment };
    kind k;
    long i = 0;
    double r = 0;
    std::string s;
    cmdline frag;

    cmdarg(int v) : k(kind::integer), i(v) {}
    cmdarg(long v) : k(kind::integer), i(v) {}
    cmdarg(double v) : k(kind::real), r(v) {}
    cmdarg(float v) : k(kind::real), r(v) {}
    cmdarg(kind kk, std::string v) : k(kk), s(std::move(v)) {}
    // For %s: a part built before; its words as words.
    cmdarg(cmdline c) : k(kind::fragment), frag(std::move(c)) {}
};

// For %s and %c: text that becomes part of one word as it is.
inline cmdarg lit(std::string s) { return {cmdarg::kind::literal, std::move(s)}; }
// For %s: the front end's own text, split into words like the format.
inline cmdarg code(std::string s) { return {cmdarg::kind::code, std::move(s)}; }

// Conversions: %s, %c, and %d, %ld, %f, %g with flags, width and precision.
// A format that does not fit its values is a programming error
// (std::logic_error).
cmdline build(const std::string& format, const std::vector<cmdarg>& args);
