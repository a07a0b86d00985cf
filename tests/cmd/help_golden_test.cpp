// The full keyword listing of kivo and kivom, byte for byte against the
// golden file: its heading, and name, argument count and help text of all
// 204 keywords in table order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HelpGolden, FullListingOfBothPrograms)
{
    const std::string want = slurp(GOLDEN_DIR "/help.txt");
    const std::vector<std::string> want_lines = lines(want);
    ASSERT_EQ(want_lines.size(), 3u + 204u);
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        SCOPED_TRACE(prog);
        const run_result r = run(prog, {"help"}, {.env = {{"KIVODEV", "tek4014"}}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // The first line that differs, readably; then every byte.
        const std::vector<std::string> got = lines(r.out);
        for (size_t i = 0; i < std::min(got.size(), want_lines.size()); i++)
            if (got[i] != want_lines[i]) {
                ADD_FAILURE() << "line " << i + 1 << ":\n  got  \"" << got[i] << "\"\n  want \"" << want_lines[i]
                              << "\"";
                break;
            }
        EXPECT_EQ(got.size(), want_lines.size());
        EXPECT_TRUE(r.out == want) << "the output differs from " GOLDEN_DIR "/help.txt";
    }
}

}  // namespace
