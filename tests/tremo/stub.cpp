// A stand-in for the programs tremo starts, for the tests. It appends its
// argument vector to the file $STUB_LOG (each word as "[word]" on a line;
// then, when its standard output is a file, "> path", or ">> path" when
// it appends; then a line "."). Started as a selection program (its words hold
// "adate"), it writes the file $STUB_ROWS/<fields> to standard output,
// <fields> being the words between the catalogue and "adate" joined by "_"
// ("none" when there are none), and ends with $STUB_SELECT_STATUS; else it
// ends with $STUB_PLOT_STATUS. Started otherwise with $STUB_WAIT set, it
// first prints "stub waiting" and waits for a byte on standard input, then
// notes "survived" in the log. With $STUB_FILES set, each argument naming a
// file "rt..." is appended to that file: its name on a line, its bytes, and
// a line "----".
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int status(const char* name)
{
    const char* v = getenv(name);
    return v ? atoi(v) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* log = getenv("STUB_LOG")) {
        std::ofstream f(log, std::ios::app);
        for (int i = 0; i < argc; i++)
            f << "[" << argv[i] << "]\n";
        struct stat st {};
        char path[4096];
        const ssize_t n = readlink("/proc/self/fd/1", path, sizeof path - 1);
        if (fstat(1, &st) == 0 && S_ISREG(st.st_mode) && n > 0)
            f << ((fcntl(1, F_GETFL) & O_APPEND) ? ">> " : "> ") << std::string(path, static_cast<size_t>(n)) << "\n";
        f << ".\n";
    }
    if (const char* copies = getenv("STUB_FILES")) {
        std::ofstream f(copies, std::ios::app);
        for (int i = 1; i < argc; i++) {
            const std::string a = argv[i];
            const std::string base = a.substr(a.rfind('/') + 1);
            std::ifstream in(a);
            if (base.starts_with("rt") && in)
                f << base << "\n" << in.rdbuf() << "----\n";
        }
    }
    int adate = 0;
    for (int i = 1; i < argc; i++)
        if (std::string(argv[i]) == "adate") {
            adate = i;
            break;
        }
    if (!adate) {
        if (getenv("STUB_WAIT")) {
            printf("stub waiting\n");
            fflush(stdout);
            char c;
            if (read(0, &c, 1) >= 0)
                if (const char* log = getenv("STUB_LOG"))
                    std::ofstream(log, std::ios::app) << "survived\n";
        }
        return status("STUB_PLOT_STATUS");
    }
    std::string fields;
    for (int i = 2; i < adate; i++) {
        if (!fields.empty())
            fields += '_';
        fields += argv[i];
    }
    if (const char* dir = getenv("STUB_ROWS")) {
        std::ifstream rows(std::string(dir) + "/" + (fields.empty() ? "none" : fields));
        std::cout << rows.rdbuf();
    }
    return status("STUB_SELECT_STATUS");
}
