// The rows of the device tables, field by field, and the end row: the plot
// programs' table and the editor's, whose graphon row has its own text
// adjustment.
#include <gtest/gtest.h>

#include "device.h"

namespace {

void check_rows(const devrow* table, float graphon_dx, float graphon_dy)
{
    struct Row {
        int32_t code;
        const char* name;
        int32_t xres, yres;
        float width, height, charxz, charyz, chardx, chardy;
        delivery how;
        unsigned erase_wait;  // the other waits go with it
    };
    const Row rows[] = {
        {0, "tek4014", 4095, 3116, 350.5f, 270.9f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::tek, 3},
        {1, "tek4010", 4095, 3116, 250.0f, 200.0f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::tek, 3},
        {2, "tek4025", 4095, 2000, 250.0f, 150.0f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::tek, 3},
        {3, "retrogr", 4095, 3116, 250.0f, 200.0f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::tek, 3},
        {4, "graphon", 4095, 3116, 240.0f, 180.0f, 3.4f, 5.7f, graphon_dx, graphon_dy, delivery::tek, 3},
        {5, "envision", 4095, 3116, 240.0f, 185.0f, 3.0f, 3.0f, -1.9f, -1.5f, delivery::tek, 3},
        {6, "oldenvis", 4095, 3116, 350.0f, 270.0f, 3.0f, 3.0f, 0.0f, -1.5f, delivery::tek, 3},
        {7, "laser", 4095, 3116, 240.0f, 180.0f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::tek, 3},
        {8, "xterm", 4095, 3116, 350.5f, 270.9f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::tek_window, 0},
        {9, "sixel", 4095, 3116, 350.5f, 270.9f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::sixel, 0},
        {10, "kitty", 4095, 3116, 350.5f, 270.9f, 3.4f, 5.7f, 0.0f, 0.0f, delivery::kitty, 0},
    };
    int32_t i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const devrow& d = table[i++];
        EXPECT_EQ(d.code, r.code);
        EXPECT_STREQ(d.name, r.name);
        EXPECT_EQ(d.xres, r.xres);
        EXPECT_EQ(d.yres, r.yres);
        // The reals are the floats nearest to the decimal values.
        EXPECT_EQ(d.width, r.width);
        EXPECT_EQ(d.height, r.height);
        EXPECT_EQ(d.charxz, r.charxz);
        EXPECT_EQ(d.charyz, r.charyz);
        EXPECT_EQ(d.chardx, r.chardx);
        EXPECT_EQ(d.chardy, r.chardy);
        EXPECT_EQ(d.how, r.how);
        // The storage tubes wait 3 s after an erase, 20 after a hard copy,
        // and the editor 2 in its box and 10 for its next section; today's
        // terminals not at all.
        const unsigned w = r.erase_wait;
        EXPECT_EQ(d.waits.erase, w);
        EXPECT_EQ(d.waits.repro, w ? 20u : 0u);
        EXPECT_EQ(d.waits.box, w ? 2u : 0u);
        EXPECT_EQ(d.waits.section, w ? 10u : 0u);
    }
    // The end row follows the eleven devices.
    EXPECT_EQ(table[11].code, 11);
    EXPECT_EQ(table[11].name, nullptr);
}

TEST(DeviceRows, EveryFieldOfEveryRow)
{
    {
        SCOPED_TRACE("plot programs");
        check_rows(dev_dim, 0.0f, 0.0f);
    }
    {
        SCOPED_TRACE("editor");
        check_rows(dev_dim_editor, -1.0f, -1.1f);
    }
}

}  // namespace
