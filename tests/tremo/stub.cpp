// A stand-in for the programs tremo starts, for the tests. It appends its
// argument vector to the file $STUB_LOG (each word as "[word]" on a line;
// then, when its standard output is a file, "> path", or ">> path" when
// it appends; then a line "."). Started as a selection program (its words
// hold "adate"), it writes the file $STUB_ROWS/<fields> to standard output,
// <fields> being the words between the catalogue and "adate" joined by "_"
// ("none" when there are none), and ends with $STUB_SELECT_STATUS; else it
// ends with $STUB_PLOT_STATUS. Started otherwise with $STUB_WAIT set, it
// first notes "foreground" in the log when its standard input is a
// terminal with its process group in the foreground (within 2 s), then
// prints "stub waiting", waits for a byte on standard input, and notes
// "survived". With $STUB_TRAP set too, it first starts a
// second process, in its process group, that waits the same way; on
// SIGINT, SIGTERM or SIGHUP that one notes "second: signal N" and ends,
// and the stand-in, 300 ms later and after the second one has ended, notes
// "stub: signal N, FILE there" (or "gone"), FILE being its first argument
// that names a file "rt...", and ends. With $STUB_FILES set, each argument
// naming a file "rt..." is appended to that file: its name on a line, its
// bytes, and a line "----".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int status(const char* name)
{
    const char* v = getenv(name);
    return v ? atoi(v) : 0;
}

// For the handler, set before it is installed. The second process may take
// the signal before it has run at all, so it tells itself by its number.
int trap_log = -1;
std::string watched;
pid_t first = -1, second = -1;

void note(const std::string& s) { (void)!write(trap_log, s.data(), s.size()); }

void on_signal(int sig)
{
    if (getpid() != first) {
        note("second: signal " + std::to_string(sig) + "\n");
        _exit(0);
    }
    const timespec later{0, 300 * 1000 * 1000};
    nanosleep(&later, nullptr);
    waitpid(second, nullptr, 0);
    note("stub: signal " + std::to_string(sig) + ", " + watched +
         (access(watched.c_str(), F_OK) == 0 ? " there\n" : " gone\n"));
    _exit(0);
}

void trap(int argc, char** argv)
{
    trap_log = open(getenv("STUB_LOG"), O_WRONLY | O_APPEND);
    for (int i = 1; i < argc && watched.empty(); i++) {
        const std::string a = argv[i];
        if (a.substr(a.rfind('/') + 1).starts_with("rt"))
            watched = a;
    }
    first = getpid();
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        signal(sig, on_signal);
    second = fork();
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
            if (!base.starts_with("rt") || !in)
                continue;
            f << base << "\n";
            // An empty file inserted would fail the stream.
            if (in.peek() != EOF)
                f << in.rdbuf();
            f << "----\n";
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
            if (getenv("STUB_TRAP"))
                trap(argc, argv);
            if (second == 0) {
                char c;
                (void)!read(0, &c, 1);
                return 0;
            }
            for (int ms = 0; isatty(0) && ms < 2000; ms += 10) {
                if (tcgetpgrp(0) == getpgrp()) {
                    if (const char* log = getenv("STUB_LOG"))
                        std::ofstream(log, std::ios::app) << "foreground\n";
                    break;
                }
                const timespec tick{0, 10 * 1000 * 1000};
                nanosleep(&tick, nullptr);
            }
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
