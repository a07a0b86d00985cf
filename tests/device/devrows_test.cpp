// The rows of the device table, field by field, and the end row. Built into
// the kivo test and the editor's test; the editor's graphon row has its own
// text adjustment.
#include <gtest/gtest.h>

#include "device.h"

namespace {

#if KIVO_PROG == 2
#define DEVICE_ROWS KivoedDeviceRows
constexpr float graphon_dx = -1.0f, graphon_dy = -1.1f;
#else
#define DEVICE_ROWS DeviceRows
constexpr float graphon_dx = 0.0f, graphon_dy = 0.0f;
#endif

TEST(DEVICE_ROWS, EveryFieldOfEveryRow)
{
    struct Row {
        int32_t code;
        const char* name;
        int32_t xres, yres;
        float width, height, charxz, charyz, chardx, chardy;
    };
    const Row rows[] = {
        {0, "tek4014", 4095, 3116, 350.5f, 270.9f, 3.4f, 5.7f, 0.0f, 0.0f},
        {1, "tek4010", 4095, 3116, 250.0f, 200.0f, 3.4f, 5.7f, 0.0f, 0.0f},
        {2, "tek4025", 4095, 2000, 250.0f, 150.0f, 3.4f, 5.7f, 0.0f, 0.0f},
        {3, "retrogr", 4095, 3116, 250.0f, 200.0f, 3.4f, 5.7f, 0.0f, 0.0f},
        {4, "graphon", 4095, 3116, 240.0f, 180.0f, 3.4f, 5.7f, graphon_dx, graphon_dy},
        {5, "envision", 4095, 3116, 240.0f, 185.0f, 3.0f, 3.0f, -1.9f, -1.5f},
        {6, "oldenvis", 4095, 3116, 350.0f, 270.0f, 3.0f, 3.0f, 0.0f, -1.5f},
        {7, "laser", 4095, 3116, 240.0f, 180.0f, 3.4f, 5.7f, 0.0f, 0.0f},
    };
    int32_t i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const devrow& d = dev_dim[i++];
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
    }
    // The end row follows the eight devices.
    EXPECT_EQ(dev_dim[8].code, 8);
    EXPECT_EQ(dev_dim[8].name, nullptr);
}

}  // namespace
