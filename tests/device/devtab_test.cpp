// The device table: choice of the row from the name or the environment,
// the millimetre space and character defaults it gives, and the scale.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "device.h"

namespace {

// Sets or clears an environment variable, and puts it back afterwards.
struct env_var {
    const char* name;
    std::optional<std::string> old;
    env_var(const char* n, const char* value) : name(n)
    {
        if (const char* v = getenv(n))
            old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~env_var()
    {
        if (old)
            setenv(name, old->c_str(), 1);
        else
            unsetenv(name);
    }
};

class Devtab : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!plot_glob)
            make_glob();
        plot_glob->outfile = nullptr;
    }
};

TEST_F(Devtab, Selection)
{
    struct Case {
        const char *devnam, *kivodev, *term;
        const char* row;
        float width, height, charxz, charyz, chardx, chardy;
        int32_t softlt;
        float xsca, ysca;
    } cases[] = {
        {nullptr, nullptr, "xterm", "tek4014", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        {nullptr, "envisionX", "xterm", "envision", 240, 185, 3.0f, 3.0f, -1.9f, -1.5f, 0, 17.0625f, 16.843f},
        {nullptr, nullptr, "tek40", "tek4014", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        {nullptr, "tek4025", "vt100", "tek4025", 250, 150, 3.4f, 5.7f, 0, 0, 1, 16.38f, 13.333f},
        {nullptr, "graphon", "tek4010", "graphon", 240, 180, 3.4f, 5.7f, 0, 0, 0, 17.0625f, 17.311f},
        {nullptr, nullptr, "oldenvis", "oldenvis", 350, 270, 3.0f, 3.0f, 0, -1.5f, 0, 11.7f, 11.541f},
        {nullptr, nullptr, nullptr, "tek4014", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        {nullptr, "tek4010", nullptr, "tek4010", 250, 200, 3.4f, 5.7f, 0, 0, 0, 16.38f, 15.58f},
        {nullptr, "retrogr", nullptr, "retrogr", 250, 200, 3.4f, 5.7f, 0, 0, 0, 16.38f, 15.58f},
        {nullptr, "laser", nullptr, "laser", 240, 180, 3.4f, 5.7f, 0, 0, 0, 17.0625f, 17.311f},
        {"tek4010", "laser", "graphon", "tek4010", 250, 200, 3.4f, 5.7f, 0, 0, 0, 16.38f, 15.58f},
        {"", "laser", nullptr, "tek4014", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        // Today's terminals by KIVODEV; a TERM of theirs keeps the tek4014.
        {nullptr, "xterm", "vt100", "xterm", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        {nullptr, "sixel", nullptr, "sixel", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        {nullptr, "kitty", "xterm", "kitty", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
        {nullptr, nullptr, "kitty", "tek4014", 350.5f, 270.9f, 3.4f, 5.7f, 0, 0, 0, 11.683f, 11.502f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.devnam ? c.devnam : "-") + " " + (c.kivodev ? c.kivodev : "-") + " " +
                     (c.term ? c.term : "-"));
        env_var k("KIVODEV", c.kivodev), t("TERM", c.term);
        plot_glob->devnam = c.devnam;
        plot_glob->scale = 3;
        plot_glob->softlt = 7;
        minit();
        EXPECT_STREQ(dev_dim[dev_type].name, c.row);
        const plotrec& p = *plot_glob;
        EXPECT_EQ(p.scale, 1.0f);
        EXPECT_EQ(p.MXA, 0.0f);
        EXPECT_EQ(p.MXZ, c.width);
        EXPECT_EQ(p.MYA, 0.0f);
        EXPECT_EQ(p.MYZ, c.height);
        EXPECT_EQ(p.charxz, c.charxz);
        EXPECT_EQ(p.charyz, c.charyz);
        EXPECT_EQ(p.chardx, c.chardx);
        EXPECT_EQ(p.chardy, c.chardy);
        EXPECT_EQ(p.softlt, c.softlt);
        mopenpl();
        EXPECT_NEAR(dev_xsca, c.xsca, 1e-3);
        EXPECT_NEAR(dev_ysca, c.ysca, 1e-3);
    }
}

TEST_F(Devtab, FillsTheNameFromTheEnvironment)
{
    env_var k("KIVODEV", nullptr), t("TERM", "envision");
    plot_glob->devnam = nullptr;
    minit();
    EXPECT_STREQ(plot_glob->devnam, "envision");
    env_var k2("KIVODEV", "tek4025");
    minit();  // a name once set stays
    EXPECT_STREQ(plot_glob->devnam, "envision");
}

TEST_F(Devtab, Scale)
{
    env_var k("KIVODEV", "tek4014");
    plot_glob->devnam = nullptr;
    minit();
    plot_glob->scale = 2;
    mopenpl();
    EXPECT_NEAR(dev_xsca, 23.366f, 1e-3);
    EXPECT_NEAR(dev_ysca, 23.005f, 1e-3);
}

TEST_F(Devtab, OpenChecksTheNameButKeepsTheSpace)
{
    plot_glob->devnam = "tek4014";
    minit();
    plot_glob->devnam = "tek4025";
    mopenpl();
    EXPECT_STREQ(dev_dim[dev_type].name, "tek4025");
    EXPECT_EQ(plot_glob->MXZ, 350.5f);
    EXPECT_EQ(plot_glob->MYZ, 270.9f);
    EXPECT_EQ(plot_glob->softlt, 0);
    EXPECT_NEAR(dev_xsca, 4095 / 350.5, 1e-3);
    EXPECT_NEAR(dev_ysca, 2000 / 270.9, 1e-3);
}

TEST_F(Devtab, OpenWithoutARecordMakesOne)
{
    plotrec* const old = plot_glob;
    plot_glob = nullptr;
    env_var k("KIVODEV", "tek4010");
    mopenpl();
    ASSERT_NE(plot_glob, nullptr);
    EXPECT_STREQ(dev_dim[dev_type].name, "tek4010");
    EXPECT_EQ(plot_glob->MXZ, 250.0f);
    EXPECT_NEAR(dev_xsca, 16.38f, 1e-3);
    static plotrec* made;  // the program never frees its record
    made = plot_glob;
    EXPECT_NE(made, old);
    plot_glob = old;
}

TEST(DevtabRows, EndRowAndGraphon)
{
    EXPECT_EQ(dev_dim[11].code, 11);
    EXPECT_EQ(dev_dim[11].name, nullptr);
    for (int32_t i = 0; i < 11; i++)
        EXPECT_EQ(dev_dim[i].code, i);
    EXPECT_EQ(dev_dim[4].chardx, 0.0f);  // the editor's table differs here
    EXPECT_EQ(dev_dim[4].chardy, 0.0f);
}

}  // namespace
