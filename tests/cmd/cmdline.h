// Fixture for unit tests of the keyword handlers: a fresh plot parameter
// record on tek4014 and the run state at its defaults, and a way to run the
// handlers of a command line without carrying out any plot cycle.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "date.h"
#include "kivo.h"
#include "plot.h"

struct cmdline : ::testing::Test {
    std::vector<std::string> words;
    std::vector<char*> argv;

    void SetUp() override
    {
        setenv("KIVODEV", "tek4014", 1);
        zone = 0;
        debug = Debug = verbose = pdebug = 0;
        kivo_init();
        // A record of the fixture's own, filled with the defaults.
        static plotrec record;
        record = plotrec{};
        plot_glob = &record;
        pinit();
        popened = 0;
    }
    void TearDown() override { kivo_init(); }

    // Sets the argument state to "kivo w..." with Argi on the program name.
    void args(const std::vector<const char*>& w)
    {
        words.assign({"kivo"});
        words.insert(words.end(), w.begin(), w.end());
        argv.clear();
        for (std::string& s : words)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        Argc = static_cast<int32_t>(words.size());
        Argv = argv.data();
        Argi = 0;
    }

    // Runs every keyword's handler in turn, as the main loop does.
    void exec(const std::vector<const char*>& w)
    {
        args(w);
        for (Argi = 1; Argi < Argc; Argi++)
            xeqcmd(Argv[Argi]);
    }
};
