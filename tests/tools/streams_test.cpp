// Where the programs' words go: what they were asked for on standard
// output, their errors and refusals on standard error; and a standard
// output that cannot take what was asked for is an error.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "usages.h"

namespace {

class Streams : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        // 20000 int samples list as 220000 bytes, more than any buffer
        // holds before it is written.
        write("int.bot", bottle_bytes({.type = T_INT, .values = std::vector<double>(20000, 7)}));
        write("float.bot", bottle_bytes({.type = T_FLOAT, .values = {1.5, 2.5}}));
        write("text", "hello\n");
        write("pts", "1 1 2 2\n");
    }
};

const std::string date_forms = "(forms: 870101, 87j001, 8701011230, 19870101123000 or 1987-01-01T12:30:00)";

// Every program's error paths, with the two streams apart: the message,
// word for word as before, on standard error, nothing on standard output,
// and status 1. What a command line asked for stays on standard output,
// also when an error ends the run after it, and so does a dialogue, whose
// refusals go to standard error while it goes on.
TEST_F(Streams, ErrorsGoToStandardError)
{
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string err;                      // the whole of standard error
        std::optional<std::string> out = "";  // the whole of standard output; none: a dialogue
        int status = 1;
        std::string input = "1 2\n";
    };
    std::vector<Case> cases = {
        {"kivo", {"f", "nosuch"}, "kivo: can't open \"nosuch\"\n"},
        {"kivom", {"f", "nosuch"}, "kivo: can't open \"nosuch\"\n"},
        {"kivo",
         {"f", "text", "zaruri"},
         "bopen:  text is not a legal zaruri\n26725 = bmagic\nkivo: text is not a bottle\n"},
        {"kivo", {"f", "float.bot", "TOP"}, "kivo option \"TOP\" not known\n"},
        {"kivo", {"run1", "xmult"}, "not enough args\n"},
        {"kivo", {"dtos", "871399"}, "kivo: \"871399\" is not a date " + date_forms + "\n"},
        {"kivo",
         {"help", "top", "bo"},
         "kivo option \"bo\" is ambiguous, cf:  bot bot3 bothax bothlab \n",
         "Option      nargs    remarks...\n\ntop             0    plot on top    half (party 2 2)\n"},
        {"kivo",
         {"f", "pts", "xy", "trans", "31", "outfile", "p.tek"},
         "Mapwerk error in mwtran: Illegal transformation of\n"},
        {"kivo", {"dtos", "870101"}, "", "secs = 536457600.000000\n", 0},
        {"kivo",
         {"f", "float.bot", "show"},
         "",
         "float.bot:  00:00 01 Jan 1987 001 -> 00:00 02 Jan 1987 002  sec: 86400  float: 2\n",
         0},

        {"bdump", {"nosuch"}, "bopen:  can't open file nosuch\nbdump: nosuch is not a bottle type file\n"},
        {"bdump", {"float.bot", "861231"}, "bdump: Begin date before bottle date\n"},
        {"bdump", {"float.bot", "870101", "871399"}, "bdump: \"871399\" is not a date " + date_forms + "\n"},
        {"bdump", {"float.bot", "870101", "0", "2", "extra"}, bdump_usage},
        {"bdump", {"float.bot"}, "", "            1.5000\n            2.5000\n", 0},

        {"mkbot",
         {"text", "870101"},
         "bopen:  text is not a legal zaruri\n26725 = bmagic\ncan't open text as zaruri\n"},
        {"mkbotd",
         {"text", "870101"},
         "bopen:  text is not a legal zaruri\n26725 = bmagic\ncan't open text as zaruri\n"},
        {"mkbot",
         {"nodir/x.bot", "870101"},
         "bcreat: can't create file nodir/x.bot\ncan't open nodir/x.bot as zaruri\n"},
        {"mkbot", {"x.bot", "nodate"}, "mkbot: \"nodate\" is not a date " + date_forms + "\n"},

        {"bot", {"-n", "nosuch"}, "bopen:  can't open file nosuch\n"},
        {"bot", {"-x", "float.bot"}, "usage: bot -n bottle ...\n"},

        {"f2dbot", {"nosuch", "out.bot"}, "err - unable to open nosuch \n"},
        {"f2dbot", {"float.bot"}, "usage: " + bin_path("f2dbot") + " input output\n"},
        {"f2ibot", {"int.bot", "out.bot"}, "int.bot is not a float bottle \n"},
        {"ibconv", {"float.bot", "out.bot"}, "float.bot is not an integer bottle \n"},
        {"ibconv", {"int.bot", "float.bot"}, "err - float.bot already exists \n"},
        {"f2dbot", {"float.bot", "d.bot"}, "", "Finished converting float.bot to d.bot \n", 0},

        {"pbdecode", {}, "usage: pbdecode text   (text of four characters or more)\n"},
        {"pbdecode", {"@@@"}, "usage: pbdecode text   (text of four characters or more)\n"},
        {"pbdecode", {"@@@A"}, "", "@@@A\n1\n", 0},

        {"tek2svg", {"nosuch"}, "tek2svg: cannot open nosuch\n"},

        // No trace of the plot pass comes before the error.
        {"kivoed", {"f", "nosuch", "out.bot"}, "kivo: can't open \"nosuch\"\n"},
        {"kivoed", {"f", "float.bot"}, kivoed_usage},
        {"kivoed", {"f", "float.bot", ".", "outfile", "p.tek", "edl", "text"}, "ERR - File text Already Exists\n"},
        // Answer 1 finds the output there; a fix-it line that names no
        // command is refused and the session goes on to the end of input.
        {"kivoed",
         {"f", "float.bot", "int.bot", "outfile", "p.tek"},
         "file int.bot already exists\n",
         std::nullopt,
         1,
         "1\n"},
        {"kivoed", {"f", "float.bot", ".", "outfile", "p.tek"}, "command x not found\n", std::nullopt, 0, "8\nx 0 0\n"},

        {"tremo", {"lag", "x"}, "tremo option \"lag\" not known\n"},
        {"tremo", {"log", "text"}, "File text Exists - Unable To Use It For Log\n"},
        // A plot number out of range is refused; the input ends at the next
        // question.
        {"tremo", {}, "Let's try again ... between 1 and 8\n\nEnd of input\n", std::nullopt, 1, "1\ncat\n9\n"},
    };
#if KIVO_HAVE_MS2BOT
    cases.push_back({"ms2bot", {"nosuch", "p"}, "ms2bot: can't read nosuch: No such file or directory\n"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + testing::PrintToString(c.args));
        const run_result r = run_here(c.program, c.args, {.input = c.input});
        EXPECT_EQ(r.err, c.err);
        if (c.out) {
            EXPECT_EQ(r.out, *c.out);
        } else {
            EXPECT_EQ(r.out.find(c.err), std::string::npos) << r.out;
        }
        EXPECT_EQ(r.status, c.status);
    }
}

// Each program's normal output, sent to a full device: the failure is
// reported under the program's name and the status is 1, whether the
// program ends by returning from main or by exit (help, dtos).
TEST_F(Streams, AFullStandardOutputIsAnError)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string no_space = ": can't write standard output: No space left on device\n";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string input;
        std::string err;  // standard error, whole; empty: the program's name and no_space
    } const cases[] = {
        {"bdump", {"int.bot"}},
        {"bdump", {"float.bot", "870101", "0", "2"}},
        {"kivo", {"help"}},
        {"kivo", {"help", "top", "bot"}},
        {"kivo", {"dtos", "870101"}},
        {"kivom", {"help"}, "", "kivo" + no_space},
        {"pbdecode", {"abcd"}},
        {"bot", {"-n", "float.bot"}},
        {"mkbot", {"new.bot", "870101"}, "1 2 3\n"},
        {"mkbotd", {"newd.bot", "870101"}, "1 2 3\n"},
        {"f2dbot", {"float.bot", "d.bot"}},
        {"f2ibot", {"float.bot", "i.bot"}},
        // bot, which ibconv runs, is not started then.
        {"ibconv", {"int.bot", "l.bot"}},
        {"tek2svg", {}, "", "tek2svg: cannot write standard output\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]));
        const run_result r = run_here(c.program, c.args, {.input = c.input, .stdout_path = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err.empty() ? c.program + no_space : c.err);
    }
}

}  // namespace
