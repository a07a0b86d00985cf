// The run cycle entered as a function, as the editor calls it.
#include <gtest/gtest.h>

#include "cmdline.h"

namespace {

using Entry = cmdline;

// The records the calls made live on after the test, as in the editor.
plotrec* volatile kept[2];

// The progress lines are debug output.
TEST_F(Entry, PrintsItsProgressAndReturnsToTheCaller)
{
    for (const int32_t on : {1, 0}) {
        SCOPED_TRACE(on);
        const plotrec* before = plot_glob;
        debug = on;
        args({"outfile", "/dev/null", "bar", "nono"});
        testing::internal::CaptureStdout();
        kivo(Argc, Argv);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  on ? "nkivo: before kivo_init\nnkivo: after  kivo_init\nnkivo: after new_glob\n" : "");
        ASSERT_NE(plot_glob, before);  // every call makes its own record
        kept[on] = plot_glob;
        EXPECT_EQ(plot_glob->type, 3);
        EXPECT_EQ(popened, 1);
        popened = 0;
    }
    debug = 0;
}

}  // namespace
