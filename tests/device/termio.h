// Bytes of the terminal stream as the tests see them: a byte-string
// builder, files, standard output caught in a file and standard input fed
// from one.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

inline std::string bytes(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes)
        s += static_cast<char>(c);
    return s;
}

inline std::string nuls(int n) { return std::string(static_cast<size_t>(n), '\0'); }

inline std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// Points descriptor fd at a file until restored.
inline int redirect(int fd, const std::string& path, int flags)
{
    const int saved = dup(fd);
    const int f = open(path.c_str(), flags, 0600);
    dup2(f, fd);
    close(f);
    return saved;
}

inline void restore(int fd, int& saved)
{
    if (saved < 0)
        return;
    dup2(saved, fd);
    close(saved);
    saved = -1;
}

// Standard output written to a file; text() ends the capture.
struct stdout_capture {
    std::string path;
    int saved;
    explicit stdout_capture(const std::string& p) : path(p)
    {
        fflush(stdout);
        saved = redirect(1, path, O_WRONLY | O_CREAT | O_TRUNC);
    }
    ~stdout_capture() { text(); }
    std::string text()
    {
        fflush(stdout);
        restore(1, saved);
        return read_file(path);
    }
};

// Standard input read from the given bytes.
struct stdin_feed {
    int saved;
    stdin_feed(const std::string& path, const std::string& data)
    {
        write_file(path, data);
        saved = redirect(0, path, O_RDONLY);
        clearerr(stdin);
    }
    ~stdin_feed()
    {
        restore(0, saved);
        clearerr(stdin);
    }
};
