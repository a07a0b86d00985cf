// kivom's command line, run in this process through a whole plot into a
// file. The input is a list of words (split at NUL, newline, space or tab)
// that follow a fixed start: the first data file of the private folder, a
// plot into a file there. The first byte of the input chooses the data file.
//
// The program ends with exit; the link wraps exit (-Wl,--wrap=exit) so that
// it jumps back here instead, and the state a run leaves open (the bottle,
// the data stream, the plot stream) is closed and what the keywords set for
// the life of the program is reset before the next.
//
// The words are kept inside the private folder and away from other
// programs: a '/' becomes '_', "-" (standard input) becomes "x", and a word
// that names the keyword show (which runs the file-type utility) is left
// out.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "date.h"
#include "device.h"
#include "input.h"
#include "kivo.h"
#include "plot.h"
#include "zaruri.h"

namespace {

std::jmp_buf back;
bool armed = false;

const char* const data_files[] = {"a", "d", "b.bot", "i.bot"};

void write_text(const char* name, const char* text)
{
    FILE* f = fopen(name, "w");
    if (!f)
        abort();
    fputs(text, f);
    fclose(f);
}

void write_bottle(const char* name, int32_t type)
{
    bhandle* h = bcreat(name, 5.6e8, 60, type);
    if (!h)
        abort();
    std::vector<float> v(500);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = static_cast<float>((i * 37) % 101) - 50;
    v[7] = 32767;
    bwrite(h, 5.6e8, static_cast<int32_t>(v.size()), v.data());
    bclose(h);
}

void write_data()
{
    write_text("a", "1 2 3\n2 4 1\n3 1 2\n4 8 5\n5 -3 2\n6 0 0\n7 1e3 4\n8 2.5 -1\n");
    write_text("d", "870101 1.5 a\n870102 2 b\n870105 -1 c\n870110120000 4 d\n870201 3 e\n");
    write_bottle("b.bot", 2);
    write_bottle("i.bot", 1);
}

// Size and modification time of each data file as written.
struct stat written[std::size(data_files)];

void note_data()
{
    for (size_t i = 0; i < std::size(data_files); i++)
        if (stat(data_files[i], &written[i]) != 0)
            abort();
}

// A run may write over a data file (outfile a): the files are made anew
// when any of them changed.
void keep_data()
{
    for (size_t i = 0; i < std::size(data_files); i++) {
        struct stat now {};
        if (stat(data_files[i], &now) != 0 || now.st_size != written[i].st_size ||
            now.st_mtim.tv_sec != written[i].st_mtim.tv_sec || now.st_mtim.tv_nsec != written[i].st_mtim.tv_nsec) {
            write_data();
            note_data();
            return;
        }
    }
}

// The private folder with the data files, made once.
void setup()
{
    char dir[] = "/tmp/fuzz_kivocmd.XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        abort();
    write_data();
    note_data();
}

bool is_data(const char* name)
{
    for (const char* d : data_files)
        if (strcmp(d, name) == 0)
            return true;
    return false;
}

// Removes what a run wrote into the folder.
void sweep()
{
    DIR* d = opendir(".");
    if (!d)
        return;
    std::vector<std::string> gone;
    while (const dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0 && !is_data(e->d_name))
            gone.emplace_back(e->d_name);
    closedir(d);
    for (const std::string& g : gone)
        remove(g.c_str());
}

bool runs_outside(const std::string& w)
{
    int32_t count = 0;
    const cmdent* e = matchname(w.c_str(), &count);
    return e && (strcmp(e->name, "show") == 0 || strcmp(e->name, "s") == 0);
}

std::vector<std::string> words_of(const uint8_t* data, size_t size)
{
    std::vector<std::string> out;
    std::string w;
    auto end_word = [&] {
        if (w.empty())
            return;
        if (w == "-")
            w = "x";
        if (!runs_outside(w))
            out.push_back(w);
        w.clear();
    };
    for (size_t i = 0; i < size && out.size() < 40; i++) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n' || c == ' ' || c == '\t')
            end_word();
        else if (w.size() < 80)
            w += c == '/' ? '_' : c;
    }
    end_word();
    return out;
}

// Runs f with exit turned into a return; false when it exited.
template <class F>
bool guarded(F f)
{
    armed = true;
    if (setjmp(back) != 0) {
        armed = false;
        return false;
    }
    f();
    armed = false;
    return true;
}

void close_all()
{
    if (popened)
        guarded([] { dev_close(); });
    popened = 0;
    close_input();
    // What the keywords set for the life of the program.
    debug = Debug = verbose = pdebug = 0;
    zone = 0;
    host = server = nullptr;
    bin_out = 0;
}

}  // namespace

extern "C" [[noreturn]] void __real_exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status)
{
    if (armed)
        std::longjmp(back, 1);
    __real_exit(status);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<std::string> words = words_of(data + 1, size - 1);
    std::vector<std::string> line = {"kivom", "f", data_files[data[0] % 4], "outfile", "o.tek"};
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : line)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    guarded([&] { kivo_main(static_cast<int>(line.size()), argv.data()); });
    close_all();
    sweep();
    keep_data();
    return 0;
}
