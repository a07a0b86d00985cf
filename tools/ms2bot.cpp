// ms2bot: turns the miniSEED 2 records of one or more files into one bottle
// per channel, or into the bottle of the one channel named with -c.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "about.h"
#include "mseedconv.h"

namespace {

const char usage[] = "usage: ms2bot [-c NET.STA.LOC.CHA] file.mseed... bottle-prefix\n";

// The whole file, or false after a message.
bool slurp(const char* name, std::string& bytes)
{
    std::ifstream f(name, std::ios::binary);
    if (f) {
        std::ostringstream s;
        s << f.rdbuf();
        if (!f.bad()) {
            bytes = std::move(s).str();
            return true;
        }
    }
    fprintf(stderr, "ms2bot: can't read %s: %s\n", name, strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    check_output_at_exit("ms2bot");
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("ms2bot", usage);
    case lone::version: return show_version("ms2bot");
    case lone::none: break;
    }
    mseed_opts opts;
    int a = 1;
    if (a < argc && strcmp(argv[a], "-c") == 0) {
        if (a + 1 >= argc) {
            fprintf(stderr, "ms2bot: -c needs a channel NET.STA.LOC.CHA\n%s", usage);
            return 1;
        }
        opts.channel = argv[a + 1];
        if (!mseed_channel_name(opts.channel)) {
            fprintf(stderr, "ms2bot: \"%s\" is not a channel of the form NET.STA.LOC.CHA\n", argv[a + 1]);
            return 1;
        }
        a += 2;
    }
    if (argc - a < 2) {
        fprintf(stderr, "%s", usage);
        return 1;
    }
    opts.prefix = argv[argc - 1];
    std::vector<mseed_input> inputs;
    int status = 0;
    for (int i = a; i < argc - 1; i++) {
        mseed_input in{argv[i], {}};
        if (slurp(argv[i], in.bytes))
            inputs.push_back(std::move(in));
        else
            status = 1;
    }
    if (mseed_convert(inputs, opts, stdout, stderr) != 0)
        status = 1;
    return end_output("ms2bot") != 0 ? 1 : status;
}
