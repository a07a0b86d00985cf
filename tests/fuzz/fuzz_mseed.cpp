// miniSEED records through ms2bot's conversion: the input after its first
// byte is the file's contents; the first byte's low bit asks for the one
// channel of the example records with -c. Bottles go into a private
// folder, emptied after every input, and are kept small so that records
// far apart in time cannot fill the disk.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mseedconv.h"

namespace {

void remove_folder();

// A plain array, so that it outlives the exit handler that removes it.
char dir[] = "/tmp/kivo-fuzz-mseed.XXXXXX";

const char* folder()
{
    static const bool made = [] {
        if (!mkdtemp(dir))
            abort();
        atexit(remove_folder);
        return true;
    }();
    (void)made;
    return dir;
}

void empty_folder()
{
    DIR* d = opendir(folder());
    if (!d)
        return;
    while (const dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            unlink((std::string(folder()) + "/" + n).c_str());
    }
    closedir(d);
}

void remove_folder()
{
    empty_folder();
    rmdir(folder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = fopen("/dev/null", "w");
    if (size == 0 || !sink)
        return 0;
    mseed_opts opts;
    opts.prefix = std::string(folder()) + "/out";
    opts.max_samples = 1 << 16;
    if (data[0] & 1)
        opts.channel = "IU.COLA.00.LHZ";
    std::vector<mseed_input> inputs{{"input", std::string(reinterpret_cast<const char*>(data) + 1, size - 1)}};
    (void)mseed_convert(inputs, opts, sink, sink);
    empty_folder();
    return 0;
}
