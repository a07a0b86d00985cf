// ibconv: copies a 16-bit integer bottle into a new 32-bit one, or back,
// then runs the bottle utility bot on the result.
#include <climits>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "about.h"
#include "bigend.h"
#include "convert.h"

extern char** environ;

namespace {

bool int_to_long(const unsigned char* in, unsigned char* out, int32_t u)
{
    const int32_t v = static_cast<int16_t>(be_get16(in));
    be_put32(out, static_cast<uint32_t>(v == u ? 99999 : v));
    return true;
}

// A 32-bit value outside the 16-bit range has no 16-bit value: it becomes
// missing rather than a wrapped, plausible-looking number. So does 32767,
// which in an int bottle means missing.
bool long_to_int(const unsigned char* in, unsigned char* out, int32_t u)
{
    const auto v = static_cast<int32_t>(be_get32(in));
    const bool fits = v >= -32768 && v < 32767;
    be_put16(out, static_cast<uint16_t>(v == u || !fits ? 32767 : v));
    return v == u || fits;
}

constexpr conversion i2l{2, 4, BLONG, 99999, int_to_long};
constexpr conversion l2i{4, 2, BINT, 32767, long_to_int};

const conversion* choose(const bheader& h, const char* input)
{
    if (h.type == BINT)
        return &i2l;
    if (h.type == BLONG)
        return &l2i;
    fprintf(stderr, "%s is not an integer bottle \n", input);
    return nullptr;
}

// The folder this program was started from: that of /proc/self/exe, or of
// argv[0] when that names a path. Empty when neither tells.
std::string own_folder(const char* argv0)
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path;
    if (n > 0)
        path.assign(self, static_cast<size_t>(n));
    else if (argv0 && strchr(argv0, '/'))
        path = argv0;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Runs "bot -n output" without a shell, so that no character of the name
// is interpreted. The bot installed beside this program comes first, so that
// another one earlier on PATH cannot stand in for it; PATH is searched only
// when there is none beside it.
void run_bot(const char* argv0, const char* output)
{
    fflush(stdout);
    char* args[] = {const_cast<char*>("bot"), const_cast<char*>("-n"), const_cast<char*>(output), nullptr};
    pid_t pid;
    const std::string folder = own_folder(argv0);
    const std::string beside = folder + "bot";
    int err;
    if (!folder.empty() && access(beside.c_str(), X_OK) == 0)
        err = posix_spawn(&pid, beside.c_str(), nullptr, nullptr, args, environ);
    else
        err = posix_spawnp(&pid, "bot", nullptr, nullptr, args, environ);
    if (err != 0) {
        fprintf(stderr, "ibconv: can't run bot\n");
        return;
    }
    int status;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = convert_main("ibconv", argc, argv, choose);
    // Three words: a conversion ran (and not a lone --help or --version).
    // Its report must have been written before bot adds to it.
    if (status == 0 && argc == 3) {
        if (end_output("ibconv") != 0)
            return 1;
        run_bot(argv[0], argv[2]);
    }
    return status;
}
