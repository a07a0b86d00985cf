// The test builds of kivo and kivom end with a message and status 1 when
// the plot stream, the listing or the show cannot be written, and run the
// file-type utility on a name that looks like an option as a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "bottlefile.h"
#include "runner.h"
#include "tmpdir.h"

namespace {

const run_opts tek4014{.env = {{"KIVODEV", "tek4014"}}};
const char* const progs[] = {"kivo_nowait", "kivom_nowait"};

// Runs a test build with standard output on the given file (/dev/full:
// every write fails for want of space) and standard error captured.
run_result run_to(const std::string& out, const std::string& prog, const std::vector<std::string>& args)
{
    run_opts o = tek4014;
    o.stdout_path = out;
    return run(prog, args, o);
}

struct Writes : ::testing::Test {
    tmpdir dir;
    std::string a = dir / "a.txt", bot = dir / "b.bot";

    void SetUp() override
    {
        std::ofstream(a) << "1 2 3\n";
        // Three int samples from 1987-01-01 at 60 s.
        bytes_out o = header(536457600.0, 60.0f, 3, 1, 32767);
        o.i16(1).i16(2).i16(3);
        write_file(bot, o.b);
    }
};

TEST_F(Writes, AnOutfileThatCannotBeOpenedIsAnError)
{
    const std::string missing = dir / "no-such-dir/x.tek";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } const cases[] = {
        {{"f", a, "outfile", missing}, "kivo: can't open outfile \"" + missing + "\": No such file or directory\n"},
        {{"outfile", missing, "f", a}, "kivo: can't open outfile \"" + missing + "\": No such file or directory\n"},
        {{"f", bot, "outfile", dir.path}, "kivo: can't open outfile \"" + dir.path + "\": Is a directory\n"},
    };
    for (const char* prog : progs)
        for (const Case& c : cases) {
            const run_result r = run(prog, c.args, tek4014);
            EXPECT_EQ(r.status, 1) << prog << " " << c.args[3];
            EXPECT_EQ(r.out, "") << prog << " " << c.args[3];  // nothing goes to the terminal instead
            EXPECT_EQ(r.err, c.err) << prog << " " << c.args[3];
        }
}

TEST_F(Writes, AGoodOutfileStillEndsWithStatusZero)
{
    const std::string plot = dir / "p.tek";
    for (const char* prog : progs) {
        const run_result r = run(prog, {"f", a, "outfile", plot}, tek4014);
        EXPECT_EQ(r.status, 0) << prog;
        EXPECT_EQ(r.err, "") << prog;
        const auto b = read_file(plot);
        ASSERT_FALSE(b.empty()) << prog;
        EXPECT_EQ(b.back(), 0x1f) << prog;  // closepl's alpha mode ends the stream
    }
}

TEST_F(Writes, AFullDeviceIsAnError)
{
    const std::string no_space = "No space left on device\n";
    struct Case {
        const char* what;
        std::string out;  // standard output
        std::vector<std::string> args;
        std::string err;
    } const cases[] = {
        {"plot into a full outfile",
         "/dev/null",
         {"f", a, "outfile", "/dev/full"},
         "kivo: can't write outfile \"/dev/full\": " + no_space},
        {"bottle plot into a full outfile",
         "/dev/null",
         {"f", bot, "outfile", "/dev/full"},
         "kivo: can't write outfile \"/dev/full\": " + no_space},
        {"plot onto a full standard output",
         "/dev/full",
         {"f", a},
         "kivo: can't write the plot to standard output: " + no_space},
        {"listing", "/dev/full", {"f", a, "cat"}, "kivo: can't write standard output: " + no_space},
        {"bottle listing", "/dev/full", {"f", bot, "cat"}, "kivo: can't write standard output: " + no_space},
        {"bottle show", "/dev/full", {"f", bot, "show"}, "kivo: can't write standard output: " + no_space},
        {"parameter dump",
         "/dev/full",
         {"f", a, "outfile", "/dev/null", "dump"},
         "kivo: can't write standard output: " + no_space},
    };
    for (const char* prog : progs)
        for (const Case& c : cases) {
            const run_result r = run_to(c.out, prog, c.args);
            EXPECT_EQ(r.status, 1) << prog << " " << c.what;
            EXPECT_EQ(r.err, c.err) << prog << " " << c.what;
        }
}

// An outfile cut short would pass for a whole plot: it is removed, as the
// converters remove a partial bottle. Only a file of that name goes; the
// device or file behind a symbolic link is left alone.
TEST_F(Writes, AnOutfileThatCannotBeWrittenIsRemoved)
{
    const std::string tek = dir / "p.tek", svg = dir / "p.svg", link = dir / "full.tek";
    std::filesystem::create_symlink("/dev/full", link);
    struct Case {
        std::string outfile;
        const char* reason;
        bool left;  // whether the name is still there
    };
    std::vector<Case> cases = {
        {tek, "File too large", false},
        {svg, "File too large", false},
        {link, "No space left on device", true},
    };
    if (KIVO_HAVE_CAIRO) {
        const std::string full_png = dir / "full.png";
        std::filesystem::create_symlink("/dev/full", full_png);
        cases.insert(cases.end(), {{dir / "p.png", "File too large", false},
                                   {dir / "p.PDF", "File too large", false},
                                   {full_png, "No space left on device", true}});
    }
    run_opts o = tek4014;
    o.file_size_limit = 200;  // a plot of a, not its frame alone, is some kilobytes
    for (const char* prog : progs)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prog) + " " + c.outfile);
            const run_result r = run(prog, {"f", a, "outfile", c.outfile}, o);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "kivo: can't write outfile \"" + c.outfile + "\": " + c.reason + "\n");
            EXPECT_EQ(std::filesystem::is_symlink(c.outfile) || std::filesystem::exists(c.outfile), c.left);
        }
    // A plot that fits is kept.
    o.file_size_limit = 1 << 20;
    EXPECT_EQ(run("kivo_nowait", {"f", a, "outfile", tek}, o).status, 0);
    EXPECT_TRUE(std::filesystem::exists(tek));
}

TEST_F(Writes, TheShowOfAFileOnAFullDeviceIsAnError)
{
    // The utility's own write fails; its failure is the program's.
    for (const char* prog : progs) {
        const run_result r = run_to("/dev/full", prog, {"f", a, "show"});
        EXPECT_EQ(r.status, 1) << prog;
        EXPECT_NE(r.err.find("kivo: file(1) failed on \"" + a + "\"\n"), std::string::npos) << prog << r.err;
    }
}

TEST_F(Writes, ANameLikeAnOptionIsShownAsAName)
{
    // Taken as options, "-C" would make the utility write magic.mgc into the
    // working directory and "-v" would print its version.
    for (const char* prog : progs)
        for (const char* name : {"-C", "-v", "--help"}) {
            std::ofstream(dir / name) << "hello\n";
            run_opts o = tek4014;
            o.cwd = dir.path;
            const run_result r = run(prog, {"f", name, "show"}, o);
            EXPECT_EQ(r.status, 0) << prog << " " << name;
            EXPECT_EQ(r.out, std::string(name) + ": ASCII text\n") << prog << " " << name;
            EXPECT_FALSE(std::filesystem::exists(dir / "magic.mgc")) << prog << " " << name;
            std::filesystem::remove(dir / name);
        }
}

}  // namespace

// An outfile of a megabyte or more that is the user's own, with one name,
// is replaced by a new file of its mode rather than truncated; a link or a
// file with other names is truncated and written through. Either way the
// name holds the plot alone, and nothing else is left in the folder.
TEST_F(Writes, ALargeOutfileHoldsThePlotAlone)
{
    namespace fs = std::filesystem;
    const fs::path d = dir / "out";
    const std::vector<unsigned char> junk(3 << 20, 'x');
    fs::create_directory(d);
    const std::string fresh = d / "fresh.tek";
    ASSERT_EQ(run("kivo_nowait", {"f", a, "outfile", fresh}, tek4014).status, 0);
    const auto plot = read_file(fresh);
    fs::remove(fresh);
    ASSERT_FALSE(plot.empty());

    const std::string big = d / "big.tek", link = d / "link.tek", other = d / "other.tek";
    const std::string target = d / "target.tek", twin = d / "twin.tek";
    write_file(big, junk);
    fs::permissions(big, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_file(target, junk);
    fs::create_symlink(target, link);
    write_file(other, junk);
    fs::create_hard_link(other, twin);
    const auto inode = [](const std::string& name) {
        struct stat st {};
        return stat(name.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const ino_t big_was = inode(big), other_was = inode(other);
    for (const std::string& name : {big, link, other}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run("kivo_nowait", {"f", a, "outfile", name}, tek4014).status, 0);
        EXPECT_TRUE(read_file(name) == plot);
    }
    EXPECT_EQ(fs::status(big).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(inode(big), big_was);
    EXPECT_EQ(inode(other), other_was);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(read_file(target) == plot);
    EXPECT_TRUE(read_file(twin) == plot);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.tek", "link.tek", "other.tek", "target.tek", "twin.tek"}));
}
