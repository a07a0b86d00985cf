// ibconv: copies a 16-bit integer bottle into a new 32-bit one, or back,
// then runs the bottle utility bot on the result.
#include <climits>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "convert.h"
#include "bigend.h"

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
    printf("%s is not an integer bottle \n", input);
    return nullptr;
}

// Runs "bot -n output" without a shell, so that no character of the name
// is interpreted. bot is looked up on PATH, then beside this program.
void run_bot(const char* output)
{
    fflush(stdout);
    char* args[] = {const_cast<char*>("bot"), const_cast<char*>("-n"), const_cast<char*>(output),
                    nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "bot", nullptr, nullptr, args, environ) != 0) {
        char self[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return;
        self[n] = 0;
        std::string beside(self);
        beside = beside.substr(0, beside.rfind('/') + 1) + "bot";
        if (posix_spawn(&pid, beside.c_str(), nullptr, nullptr, args, environ) != 0) {
            printf("ibconv: can't run bot\n");
            return;
        }
    }
    int status;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = convert_main(argc, argv, choose);
    if (status == 0)
        run_bot(argv[2]);
    return status;
}
