// The value cache: later passes of a plot run read what the first pass
// fetched, which is what makes standard input readable more than once.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "child.h"
#include "fixture.h"
#include "input.h"

namespace {

std::string numbers(int n)
{
    std::string s;
    for (int i = 1; i <= n; i++)
        s += std::to_string(i) + (i % 10 ? " " : "\n");
    return s;
}

}  // namespace

TEST_F(input_test, LaterPassesReadTheCache)
{
    set_layout(layout::xy);
    open("1 2 3 4");
    const std::vector<pt> want{{1, 2, 1}, {3, 4, 1}};
    EXPECT_EQ(pass(), want);
    // The file changes under the reader: the second and third passes do not
    // see it.
    std::ofstream(name) << "9 9 9 9 9 9";
    EXPECT_EQ(pass(false), want);
    EXPECT_EQ(pass(false), want);
    // A new first pass reads the input again.
    EXPECT_EQ(pass(true), (std::vector<pt>{{9, 9, 1}, {9, 9, 1}, {9, 9, 1}}));
}

TEST_F(input_test, FirstPassThatFetchedNothingStaysFirst)
{
    open("1 2");
    ini_get();  // a scan that was skipped
    std::ofstream(name) << "5 6 7";
    EXPECT_EQ(pass(false), (std::vector<pt>{{0, 5, 1}, {1, 6, 1}, {2, 7, 1}}));
}

namespace {

// In a child with the text as standard input: two passes over "-", their
// point counts and last y printed.
child_result two_passes_over_stdin(const std::string& text, int32_t skip = 0)
{
    return in_child(
        [skip] {
            fresh_cycle();
            init_doit();
            run.file = "-";
            run.seek = skip;
            openfile();
            for (bool first : {true, false}) {
                const auto pts = pass(first);
                printf("%zu %g\n", pts.size(), pts.empty() ? -1.0 : pts.back().y);
            }
        },
        text);
}

}  // namespace

TEST_F(input_test, StandardInputUpToTheCacheSize)
{
    const auto r = two_passes_over_stdin(numbers(max_cache));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "5000 5000\n5000 5000\n");
}

TEST_F(input_test, StandardInputBeyondTheCacheSize)
{
    // Past the cache the values go on to a temporary file: every pass sees
    // them all, in order (the sum of 1..n tells a lost or repeated value).
    const int ns[] = {max_cache + 1, 3 * max_cache + 7, 200000};
    for (const int n : ns) {
        SCOPED_TRACE(n);
        const auto r = in_child(
            [] {
                fresh_cycle();
                init_doit();
                run.file = "-";
                openfile();
                for (bool first : {true, false, false}) {
                    double sum = 0;
                    const auto pts = pass(first);
                    for (const pt& p : pts)
                        sum += p.y;
                    printf("%zu %g %.0f\n", pts.size(), pts.back().y, sum);
                }
            },
            numbers(n));
        EXPECT_EQ(r.status, 0);
        const std::string line = std::to_string(n) + " " + std::to_string(n) + " " +
                                 std::to_string(static_cast<int64_t>(n) * (n + 1) / 2) + "\n";
        EXPECT_EQ(r.out, line + line + line);
    }
}

TEST_F(input_test, TemporaryFileThatCannotBeMade)
{
    const std::string missing = dir / "missing";
    struct {
        const char* what;
        bool once;  // the listing's only pass keeps nothing past the cache
        std::string out, err;
        int status;
    } const cases[] = {
        {"two passes", false, "",
         "kivo: can't make the temporary file for standard input in " + missing + ": No such file or directory\n", 1},
        {"one pass", true, "5001\n", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = in_child(
            [&] {
                setenv("TMPDIR", missing.c_str(), 1);
                fresh_cycle();
                init_doit();
                run.file = "-";
                openfile();
                c.once ? ini_get_once() : ini_get();
                size_t n = 0;
                for (float x, y, z; xget(&x) && yget(&y) && zget(&z);)
                    n++;
                printf("%zu\n", n);
            },
            numbers(max_cache + 1));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(input_test, StandardInputIgnoresSeek)
{
    const auto r = two_passes_over_stdin("1 2 3", 2);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3 3\n3 3\n");
}
