// The plot run without an input: label, fixed frame lettering, layout, the
// device opened once, dump, erase, the queued drawings and the hard copy.
// (Plots of data are tested end to end in tests/plotrun.)
#include <string>

#include "bottlefile.h"
#include "child.h"
#include "device.h"
#include "fixture.h"
#include "input.h"
#include "plot.h"

namespace {

struct plot_run : input_test {
    std::string device;  // where the device stream goes

    void SetUp() override
    {
        input_test::SetUp();
        device = dir / "device";
        plot_glob->outfile = device.c_str();
        plot_glob->ticsiz = 1;
        plot_glob->taxis = 0;
        popened = 0;
    }
    void TearDown() override
    {
        if (popened)
            pclosepl();
        popened = 0;
        plot_glob->outfile = nullptr;
    }
    std::string output()
    {
        fflush(dev_stream());
        const auto b = read_file(device);
        return {b.begin(), b.end()};
    }
};

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

TEST_F(plot_run, LabelMovesTitleIntoWindow)
{
    run.label_ = 1;
    drawopt.title_ = "Run";
    plot_glob->DXA = 0, plot_glob->DXZ = 10, plot_glob->DYA = -1, plot_glob->DYZ = 1;
    const float pxa = plot_glob->PXA, pyz = plot_glob->PYZ, charyz = plot_glob->charyz;
    kivo_plot();
    EXPECT_EQ(drawopt.title_, labstrg);
    EXPECT_STREQ(drawopt.title_, "0 10 -1 1");
    ASSERT_NE(d_root, nullptr);
    EXPECT_EQ(d_root->kind, 0);
    EXPECT_STREQ(d_root->strg, "Run");
    EXPECT_EQ(d_root->space, 0);
    EXPECT_FLOAT_EQ(d_root->x0, pxa + 2);
    EXPECT_FLOAT_EQ(d_root->y0, pyz - 1.5f * charyz);
    EXPECT_TRUE(has(output(), "Run"));

    // Without a given title only the label is set.
    fresh_cycle();
    init_doit();
    run.label_ = 1;
    kivo_plot();
    EXPECT_EQ(d_root, nullptr);
    EXPECT_STREQ(drawopt.title_, "0 10 -1 1");
}

TEST_F(plot_run, FrameLetteringIsFixedDuringLayout)
{
    // The window is laid out with 3.4 x 5.7 mm characters; the record's own
    // sizes come back afterwards, also when noplot ends the plot early.
    for (int32_t noplot : {0, 1}) {
        SCOPED_TRACE(noplot);
        fresh_cycle();
        init_doit();
        run.noplot_ = noplot;
        plot_glob->charxz = 8;
        plot_glob->charyz = 9;
        kivo_plot();
        EXPECT_FLOAT_EQ(plot_glob->PXA, 33.2f);
        EXPECT_FLOAT_EQ(plot_glob->PYA, 11.7f);
        EXPECT_EQ(plot_glob->charxz, 8);
        EXPECT_EQ(plot_glob->charyz, 9);
    }
    // A window set by keyword stays.
    fresh_cycle();
    init_doit();
    run.plotset = 1;
    plot_glob->PXA = 50;
    kivo_plot();
    EXPECT_EQ(plot_glob->PXA, 50);
}

TEST_F(plot_run, BarRoomAndBase)
{
    struct {
        int32_t type;
        float dya, dyz, barbase;
        float want_dxa, want_barbase;
    } cases[] = {
        {3, 0.6f, 5.4f, 0, -1, 0.6f},  // space without 0: bars stand on DYA
        {3, -1, 1, 0, -1, 0},
        {1, -5, -1, 0, 0, -5},
        {1, 1, 2, 0.5f, 0, 0.5f},  // a base given stays
    };
    for (const auto& c : cases) {
        fresh_cycle();
        init_doit();
        plot_glob->type = c.type;
        plot_glob->DXA = 0, plot_glob->DXZ = 4, plot_glob->DYA = c.dya, plot_glob->DYZ = c.dyz;
        plot_glob->barbase = c.barbase;
        kivo_plot();
        EXPECT_EQ(plot_glob->DXA, c.want_dxa);
        EXPECT_EQ(plot_glob->barbase, c.want_barbase);
    }
    plot_glob->type = 1;
    plot_glob->barbase = 0;
}

TEST_F(plot_run, QueueIsDrawnUnlessNoplot)
{
    new_string(10, 10, "QQQ", 0);
    run.noplot_ = 1;
    kivo_plot();
    EXPECT_FALSE(has(output(), "QQQ"));
    run.noplot_ = 0;
    plot_glob->softlt = 0;
    kivo_plot();
    EXPECT_TRUE(has(output(), "QQQ"));
    // ssoftlet draws the queue in the stroke font, then restores softlt.
    fresh_cycle();
    init_doit();
    new_string(10, 10, "QQQ", 0);
    run.ssoftlet = 1;
    const size_t before = output().size();
    kivo_plot();
    const std::string after = output();
    EXPECT_FALSE(has(after.substr(before), "QQQ"));
    EXPECT_GT(after.size(), before + 20);
    EXPECT_EQ(plot_glob->softlt, 0);
}

TEST_F(plot_run, DeviceIsOpenedOnce)
{
    // Reopening would start the device file afresh.
    new_string(10, 10, "AAA", 0);
    kivo_plot();
    EXPECT_EQ(popened, 1);
    fresh_cycle();
    init_doit();
    new_string(10, 10, "BBB", 0);
    kivo_plot();
    const std::string out = output();
    EXPECT_TRUE(has(out, "AAA"));
    EXPECT_TRUE(has(out, "BBB"));
}

TEST_F(plot_run, EraseAndHardCopy)
{
    // In a child whose device stream is its standard output: erase reopens
    // the stream, which would truncate a device file.
    struct {
        const char* what;
        int32_t* flag;
        const char* bytes;
    } cases[] = {{"erase", &run.erase_, "\x1b\x0c"}, {"repro", &run.repro_, "\x1b\x17"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t on : {0, 1}) {
            const auto r = in_child([&] {
                plot_glob->outfile = "/dev/stdout";
                *c.flag = on;
                kivo_plot();
                pclosepl();
                fflush(dev_stream());
            });
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(has(r.out, c.bytes), on == 1);
        }
    }
}

TEST_F(plot_run, DumpPrintsTheParameters)
{
    run.dump = 1;
    testing::internal::CaptureStdout();
    kivo_plot();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "typename  type  color  resol   usym  barbase trans\n"));
}
