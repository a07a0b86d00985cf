// The deferred drawing queue.
#include <gtest/gtest.h>

#include "cmdline.h"

namespace {

using Queue = cmdline;

TEST_F(Queue, EachKeywordQueuesItsKindInItsSpace)
{
    struct Case {
        const char* keyword;
        int32_t kind, space;
    };
    const Case cases[] = {
        {"mstring", 0, 0}, {"dstring", 0, 1}, {"pstring", 0, 2}, {"mline", 1, 0}, {"dline", 1, 1},
        {"pline", 1, 2},   {"mbox", 2, 0},    {"dbox", 2, 1},    {"pbox", 2, 2},
    };
    for (const Case& c : cases) {
        kivo_init();
        if (c.kind == 0)
            exec({c.keyword, "1.5", "-2", "hello"});
        else
            exec({c.keyword, "1.5", "-2", "3", "0.1"});
        const doit_rec* r = d_root;
        ASSERT_NE(r, nullptr) << c.keyword;
        EXPECT_EQ(r->next, nullptr);
        EXPECT_EQ(r->kind, c.kind) << c.keyword;
        EXPECT_EQ(r->space, c.space) << c.keyword;
        EXPECT_EQ(r->x0, 1.5f);
        EXPECT_EQ(r->y0, -2.0f);
        if (c.kind == 0) {
            EXPECT_EQ(r->x1, 1.5f);  // a string repeats its position
            EXPECT_EQ(r->y1, -2.0f);
            EXPECT_EQ(r->strg, Argv[4]);  // the word itself
        } else {
            EXPECT_EQ(r->x1, 3.0f);
            EXPECT_EQ(r->y1, 0.1f);  // rounded to single precision
            EXPECT_EQ(r->strg, nullptr);
        }
    }
}

TEST_F(Queue, MostRecentFirstAndForgottenByTheReset)
{
    exec({"mstring", "10", "20", "first", "dline", "1", "2", "3", "4", "mstring", "30", "40", "last"});
    const doit_rec* r = d_root;
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->strg, "last");
    ASSERT_NE(r = r->next, nullptr);
    EXPECT_EQ(r->kind, 1);
    ASSERT_NE(r = r->next, nullptr);
    EXPECT_STREQ(r->strg, "first");
    EXPECT_EQ(r->x0, 10.0f);
    EXPECT_EQ(r->next, nullptr);

    init_doit();
    EXPECT_EQ(d_root, nullptr);
}

}  // namespace
