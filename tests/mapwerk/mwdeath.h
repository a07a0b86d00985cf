// Death tests of the package's fatal exits.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

// The fatal message reaches standard output; the death test reads the
// error stream.
#define EXPECT_MAPWERK_ERROR(statement, text) \
    EXPECT_EXIT(                              \
        {                                     \
            dup2(2, 1);                       \
            statement;                        \
        },                                    \
        ::testing::ExitedWithCode(1), text)
