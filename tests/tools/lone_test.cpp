// Every program answers a lone --help with its usage on standard output and
// a lone --version with the toolkit's version (and kivo's own where the
// program carries it), both with status 0. The same words beside others, and
// other words that begin like them, keep their old meaning.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner.h"
#include "tmpdir.h"
#include "usages.h"

namespace {

const std::string mkbot_usage =
    "mkbot bottle begdate [usym [cr_invl [cr_type]]] <data\n"
    "Note: if bottle exists will add to, else will create\n";

struct Program {
    const char* name;
    std::string help;  // the whole usage text, or (whole false) its first lines
    bool whole;
    bool own_version;  // the plot programs print kivo's version too
};

std::string converter_usage(const char* name) { return "usage: " + bin_path(name) + " input output\n"; }

const Program programs[] = {
    {"bdump", bdump_usage, true, false},
    {"bot", "usage: bot -n bottle ...\n", true, false},
    {"f2dbot", converter_usage("f2dbot"), true, false},
    {"f2ibot", converter_usage("f2ibot"), true, false},
    {"ibconv", converter_usage("ibconv"), true, false},
    {"kivo", kivo_usage, true, true},
    {"kivom", kivo_usage, true, true},
    {"kivoed", kivoed_usage, true, true},
    {"mkbot", mkbot_usage, true, false},
    {"mkbotd", mkbot_usage, true, false},
#if KIVO_HAVE_MS2BOT
    {"ms2bot", "usage: ms2bot [-c NET.STA.LOC.CHA] file.mseed... bottle-prefix\n", true, false},
#endif
    {"pbdecode", "usage: pbdecode text   (text of four characters or more)\n", true, false},
    {"tek2svg", "usage: tek2svg [-d] [-D device] [-o out.svg] [stream]\n", false, false},
    {"tremo", "usage: tremo [log file] [pout file] [tekout file] [session file]\n", false, false},
    {"zadur", "usage: zadur catalogue [field ...] [notime] [bound value ...]\n", false, false},
};

bool empty_dir(const std::string& path) { return std::filesystem::is_empty(path); }

TEST(Lone, HelpPrintsTheUsage)
{
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        tmpdir dir;
        // Standard input is left empty: nothing may wait for it or read it.
        const run_result r = run(p.name, {"--help"}, {.cwd = dir.path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (p.whole)
            EXPECT_EQ(r.out, p.help);
        else
            EXPECT_EQ(r.out.substr(0, p.help.size()), p.help);
        EXPECT_TRUE(empty_dir(dir.path));  // no file named --help, no temporary left
    }
}

TEST(Lone, VersionPrintsTheToolkitsVersion)
{
    // The version the build gave the project: numbers and dots.
    const std::string version = KIVO_VERSION;
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos);
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        tmpdir dir;
        const run_result r = run(p.name, {"--version"}, {.cwd = dir.path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, std::string(p.name) + " (kivo toolkit) " + version + "\n" +
                             (p.own_version ? "kivo version 29 Jan 87\n" : ""));
        EXPECT_TRUE(empty_dir(dir.path));
    }
}

TEST(Lone, AnAnswerThatCannotBeWrittenIsAnError)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string no_space = ": can't write standard output: No space left on device\n";
    for (const Program& p : programs)
        for (const char* word : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(p.name) + " " + word);
            const run_result r = run(p.name, {word}, {.stdout_path = "/dev/full"});
            EXPECT_EQ(r.status, 1);
            // The plot programs' usage fails under the name all their
            // messages carry.
            const std::string who = word == std::string("--help") && p.own_version && p.name != std::string("kivoed")
                                        ? "kivo"
                                        : p.name;
            EXPECT_EQ(r.err, who + no_space);
        }
}

TEST(Lone, OtherCommandLinesKeepTheirMeaning)
{
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int status;
        std::string out, err;  // expected within standard output, standard error
    } const cases[] = {
        // A first word that is no keyword is kivo's file name.
        {"kivo", {"--help", "show"}, 1, "", "kivo: can't open \"--help\""},
        {"kivo", {"--versions"}, 1, "", "kivo: can't open \"--versions\""},
        {"kivom", {"--version", "cat"}, 1, "", "kivo: can't open \"--version\""},
        {"bdump", {"--version", "880101"}, 1, "", "bdump: --version is not a bottle type file\n"},
        {"bot", {"-n", "--help"}, 1, "", "bopen:  can't open file --help"},
        {"f2dbot", {"--help", "out"}, 1, "", "err - unable to open --help \n"},
        {"kivoed", {"--help", "a"}, 1, "", "Usage: kivoed f input output"},
        {"pbdecode", {"--help", "x"}, 1, "", "usage: pbdecode text"},
        {"pbdecode", {"--helpme"}, 0, "--helpme\n", ""},
        {"tek2svg", {"--help", "x"}, 1, "", "usage: tek2svg [-d] [-D device] [-o out.svg] [stream]\n"},
        {"tremo", {"--help", "x"}, 1, "", "tremo option \"--help\" not known\n"},
        {"zadur", {"--version", "mag"}, 1, "", "zadur: cannot open catalogue --version: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args[0]);
        tmpdir dir;
        const run_result r = run(c.program, c.args, {.cwd = dir.path});
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }

    // mkbot takes a name that looks like an option as the bottle's name.
    tmpdir dir;
    const run_result r = run("mkbot", {"--help", "880101"}, {.input = "1 2 3\n", .cwd = dir.path});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("mkbot: --help: read 3 samples\n"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "--help"));
}

}  // namespace
