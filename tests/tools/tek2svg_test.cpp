// tek2svg's -o file when its writing fails.
#include "fixture.h"

namespace {

class Tek2svg : public ToolTest {};

// A picture cut short by a full disk is reported and removed, as the
// converters remove a partial bottle.
TEST_F(Tek2svg, FailedWriteLeavesNoFile)
{
    const run_result r = run_here("tek2svg", {"-o", "s.svg"}, {.input = "", .file_size_limit = 64});
    EXPECT_EQ(r.err, "tek2svg: cannot write s.svg\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists("s.svg"));
}

}  // namespace
