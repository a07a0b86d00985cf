// The run cycle entered as a function, as the editor calls it.
#include <gtest/gtest.h>

#include "cmdline.h"

namespace {

using Entry = cmdline;

// The record the call made lives on after the test, as in the editor.
plotrec* volatile kept;

TEST_F(Entry, PrintsItsProgressAndReturnsToTheCaller)
{
    const plotrec* fixture_record = plot_glob;
    args({"outfile", "/dev/null", "bar", "nono"});
    testing::internal::CaptureStdout();
    kivo(Argc, Argv);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "nkivo: before kivo_init\nnkivo: after  kivo_init\nnkivo: after new_glob\n");
    ASSERT_NE(plot_glob, fixture_record);  // every call makes its own record
    kept = plot_glob;
    EXPECT_EQ(plot_glob->type, 3);
    EXPECT_EQ(popened, 1);
    popened = 0;
}

}  // namespace
