#include "cmdline.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace {

// Splits text into words as the shell does, for the few rules the command
// formats use.
struct splitter {
    explicit splitter(cmdline& out) : c(out) {}

    cmdline& c;
    std::string word;
    bool started = false;   // a word is open (perhaps empty, from quotes)
    char quote = 0;         // '"' or '\'' while inside quotes
    bool escaped = false;   // the previous character was a backslash
    int redirect = 0;       // 1 after ">", 2 after ">>": the next word is its file
    bool after_gt = false;  // the previous character was an unquoted ">"

    void end_word()
    {
        if (!started)
            return;
        if (redirect)
            c.outputs.push_back({word, redirect == 2});
        else
            c.words.push_back(word);
        redirect = 0;
        word.clear();
        started = false;
    }

    void add(char ch)
    {
        word += ch;
        started = true;
    }

    void feed(char ch)
    {
        const bool gt = after_gt;
        after_gt = false;
        if (escaped) {
            escaped = false;
            // Inside double quotes a backslash escapes only these.
            if (quote == '"' && std::string_view("$`\"\\\n").find(ch) == std::string_view::npos)
                add('\\');
            add(ch);
            return;
        }
        if (quote == '\'') {
            if (ch == '\'')
                quote = 0;
            else
                add(ch);
            return;
        }
        if (quote == '"') {
            if (ch == '"')
                quote = 0;
            else if (ch == '\\')
                escaped = true;
            else
                add(ch);
            return;
        }
        switch (ch) {
        case ' ':
        case '\t':
        case '\n': end_word(); break;
        case '\\': escaped = true; break;
        case '"':
        case '\'':
            quote = ch;
            started = true;
            break;
        case '>':
            if (gt && !started && redirect == 1) {
                redirect = 2;
            } else {
                end_word();
                if (redirect)
                    throw std::logic_error("command format: redirection without a file");
                redirect = 1;
            }
            after_gt = true;
            break;
        default: add(ch);
        }
    }

    void literal(const std::string& s)
    {
        after_gt = false;
        if (escaped)
            throw std::logic_error("command format: backslash before a value");
        word += s;
        started = started || !s.empty();
    }

    void splice(const cmdline& part)
    {
        if (quote || escaped || redirect)
            throw std::logic_error("command format: a part inside a word");
        end_word();
        c.words.insert(c.words.end(), part.words.begin(), part.words.end());
        c.outputs.insert(c.outputs.end(), part.outputs.begin(), part.outputs.end());
    }

    void finish()
    {
        if (quote || escaped)
            throw std::logic_error("command format: open quote or backslash at the end");
        end_word();
        if (redirect)
            throw std::logic_error("command format: redirection without a file");
    }
};

std::string number(const std::string& directive, const cmdarg& a)
{
    char buf[512];
    const char conv = directive.back();
    if (conv == 'd') {
        if (a.k != cmdarg::kind::integer)
            throw std::logic_error("command format: " + directive + " without an integer");
        if (directive.find('l') != std::string::npos)
            snprintf(buf, sizeof buf, directive.c_str(), a.i);
        else
            snprintf(buf, sizeof buf, directive.c_str(), static_cast<int>(a.i));
    } else {
        if (a.k != cmdarg::kind::real)
            throw std::logic_error("command format: " + directive + " without a real");
        snprintf(buf, sizeof buf, directive.c_str(), a.r);
    }
    return buf;
}

}  // namespace

cmdline build(const std::string& format, const std::vector<cmdarg>& args)
{
    cmdline c;
    splitter sp(c);
    size_t next = 0;
    for (size_t i = 0; i < format.size(); i++) {
        if (format[i] != '%') {
            sp.feed(format[i]);
            continue;
        }
        const size_t end = format.find_first_of("sdcfg", i + 1);
        if (end == std::string::npos || next >= args.size())
            throw std::logic_error("command format: " + format);
        const std::string directive = format.substr(i, end - i + 1);
        const cmdarg& a = args[next++];
        i = end;
        const char conv = directive.back();
        if (conv == 's' || conv == 'c') {
            switch (a.k) {
            case cmdarg::kind::literal: sp.literal(a.s); break;
            case cmdarg::kind::code:
                if (conv == 'c')
                    throw std::logic_error("command format: %c needs a literal");
                for (char ch : a.s)
                    sp.feed(ch);
                break;
            case cmdarg::kind::fragment:
                if (conv == 'c')
                    throw std::logic_error("command format: %c needs a literal");
                sp.splice(a.frag);
                break;
            default: throw std::logic_error("command format: " + directive + " without a text");
            }
            continue;
        }
        const std::string n = number(directive, a);
        for (char ch : n)
            sp.feed(ch);
    }
    if (next != args.size())
        throw std::logic_error("command format: unused values for " + format);
    sp.finish();
    return c;
}

std::string shell_word(const std::string& w)
{
    // Safe anywhere in a command line: no quoting, expansion, globbing,
    // comment, assignment, tilde or history character among them.
    constexpr std::string_view safe = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:,+@%-";
    if (!w.empty() && w.find_first_not_of(safe) == std::string::npos)
        return w;
    std::string q = "'";
    for (char ch : w)
        q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

std::string shell_text(const cmdline& c)
{
    std::string t;
    for (const std::string& w : c.words)
        t += (t.empty() ? "" : " ") + shell_word(w);
    for (const output_file& o : c.outputs)
        t += (o.append ? " >> " : " > ") + shell_word(o.path);
    return t;
}
