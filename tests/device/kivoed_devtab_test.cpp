// The editor's build of the device table: the tek4014's screen always (today's
// terminals show it too), and its own graphon text adjustment.
#include <cstdlib>

#include <gtest/gtest.h>

#include "device.h"

// A fresh record with the device defaults; the layers above are not linked.
void new_glob()
{
    plot_glob = nullptr;
    make_glob();
    minit();
}

namespace {

TEST(KivoedDevtab, AlwaysTek4014)
{
    new_glob();
    for (const char* name : {"envision", "tek4025", "graphon", "laser"}) {
        SCOPED_TRACE(name);
        plot_glob->devnam = name;
        minit();
        EXPECT_EQ(dev_type, 0);
        EXPECT_EQ(plot_glob->MXZ, 350.5f);
        EXPECT_EQ(plot_glob->MYZ, 270.9f);
        EXPECT_EQ(plot_glob->softlt, 0);
        mopenpl();
        EXPECT_EQ(dev_type, 0);
        EXPECT_NEAR(dev_xsca, 11.683f, 1e-3);
    }
}

// Today's terminals show the tek4014's screen: the editor takes them.
TEST(KivoedDevtab, TodaysTerminals)
{
    new_glob();
    for (const char* name : {"xterm", "sixel", "kitty"}) {
        SCOPED_TRACE(name);
        plot_glob->devnam = name;
        minit();
        EXPECT_STREQ(dev_table()[dev_type].name, name);
        EXPECT_EQ(plot_glob->MXZ, 350.5f);
        EXPECT_EQ(plot_glob->MYZ, 270.9f);
    }
}

TEST(KivoedDevtab, GraphonRow)
{
    EXPECT_EQ(dev_table()[4].chardx, -1.0f);
    EXPECT_EQ(dev_table()[4].chardy, -1.1f);
    EXPECT_EQ(dev_table()[5].chardx, -1.9f);  // the other rows as in kivo
    EXPECT_EQ(dev_table()[5].chardy, -1.5f);
    EXPECT_EQ(dev_table()[0].chardx, 0.0f);
}

}  // namespace
