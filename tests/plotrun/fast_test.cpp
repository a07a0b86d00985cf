// The fast path for bottles: blocks of 1000 samples, the first index of a
// plot that begins before the bottle, the thinning distance, the sample
// types, the raw values, the y scan, and when the general path is taken.
#include <cmath>

#include "fixture.h"

namespace {

using fast = plot_test;

std::vector<double> ramp(int n)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        v[static_cast<size_t>(i)] = i;
    return v;
}

size_t count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        n++;
    return n;
}

}  // namespace

TEST_F(fast, BlocksOfAThousandSamples)
{
    bottle("b", ramp(2500));
    const picture p = plot({"f", "b", "debug", "fast", "0", "noframe"});
    EXPECT_EQ(p.status, 0);
    // 870101 + 2499 minutes.
    const std::string tail = "begdate=536457600.000000 enddate=536607540.000000 invl=60.000000\n";
    EXPECT_NE(p.out.find("fast begpt=0 numpts=2500 nleft=2500 n=1000 " + tail), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("fast begpt=1000 numpts=2500 nleft=1500 n=1000 " + tail), std::string::npos);
    EXPECT_NE(p.out.find("fast begpt=2000 numpts=2500 nleft=500 n=500 " + tail), std::string::npos);
    EXPECT_EQ(count(p.out, "fast begpt="), 3u);
    // fast 0 draws every sample; the last one, x 2499, is the right edge.
    const auto d = p.draws();
    ASSERT_EQ(d.size(), 2500u);
    EXPECT_EQ(d.front().x, dev_x(PXA));
    EXPECT_EQ(d.back().x, dev_x(PXZ));
    EXPECT_EQ(d.front().y, dev_y(to_mm(0, -249.9, 2748.9, PYA, PYZ_TITLE)));
    EXPECT_NEAR(d.back().y, dev_y(to_mm(2499, -249.9, 2748.9, PYA, PYZ_TITLE)), 1);
}

TEST_F(fast, PlotBeginningADayBeforeTheBottle)
{
    // One day of one-minute samples; the plot runs from a day earlier, 2880
    // indices of which the first 1440 hold no sample.
    bottle("b", std::vector<double>(1440, 5.0));
    const picture p = plot({"f", "b", "from", "861231", "debug", "fast", "1", "noframe", "dump"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out.find("fast begpt=0 "), std::string::npos);
    EXPECT_NE(p.out.find("fast begpt=1440 numpts=2880 nleft=1440 n=1000 "), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("fast begpt=2440 numpts=2880 nleft=440 n=440 "), std::string::npos);
    const auto ds = p.dspaces();
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_EQ(ds[0][1], 2879);
    const auto d = p.draws();
    ASSERT_FALSE(d.empty());
    const xy first{dev_x(to_mm(1440, 0, 2879, PXA, PXZ)), dev_y(PYA)};  // y 5 is the bottom of 5..6
    EXPECT_PRED2(near, d.front(), first);
    EXPECT_EQ(d.back().x, dev_x(PXZ));
}

TEST_F(fast, ThinningDistance)
{
    // A level line of 20000 samples across 3637 device units.
    bottle("b", std::vector<double>(20000, 1.0));
    const auto all = plot({"f", "b", "fast", "0", "noframe"}).draws();
    const auto one = plot({"f", "b", "fast", "1", "noframe"}).draws();
    const auto four = plot({"f", "b", "noframe"}).draws();
    // fast 0: every valid sample; fast 1: every sample that moves the beam.
    EXPECT_EQ(all.size(), 20000u);
    size_t moves = 1;
    for (size_t i = 1; i < all.size(); i++)
        moves += all[i].x != all[i - 1].x || all[i].y != all[i - 1].y;
    EXPECT_EQ(one.size(), moves);
    EXPECT_NEAR(static_cast<double>(moves), dev_x(PXZ) - dev_x(PXA) + 1, 2);
    for (size_t i = 1; i < one.size(); i++)
        ASSERT_TRUE(one[i].x != one[i - 1].x || one[i].y != one[i - 1].y) << i;
    // The default, 4 units: about a quarter of those.
    EXPECT_NEAR(static_cast<double>(four.size()), moves / 4.0, 2);
}

TEST_F(fast, EachBottleIsANewLine)
{
    // Two bottles in one picture: the second line starts with a dot of its
    // own instead of going on from the end of the first.
    bottle("b1", ramp(100));
    bottle("b2", ramp(100));
    const picture p = plot({"f", "b1", "fast", "1", "noframe", ",", "f", "b2", "fast", "1", "noframe"});
    EXPECT_EQ(p.status, 0);
    int starts = 0;
    for (size_t i = 0; i + 1 < p.ops.size(); i++) {
        const tekop &a = p.ops[i], &b = p.ops[i + 1];
        starts += a.kind == tekkind::move && b.kind == tekkind::draw && a.x == b.x && a.y == b.y && a.x == dev_x(PXA);
    }
    EXPECT_EQ(starts, 2);
}

TEST_F(fast, SampleTypesGiveTheSamePicture)
{
    const std::vector<double> v{0, 3, -7, 12, 5, 5, 9, -2, 32000, 1};
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        SCOPED_TRACE(prog);
        const bool reduced = std::string(prog) == "kivom_nowait";
        std::vector<std::string> streams;
        for (int32_t type : {T_INT, T_LONG, T_FLOAT, T_DOUBLE}) {
            SCOPED_TRACE(type);
            bottle("b", v, type);
            const picture p = plot({"f", "b", "fast", "1"}, "", prog);
            if (type == T_DOUBLE && reduced) {
                // The reduced bottle library does not read double samples.
                EXPECT_EQ(p.status, 1);
                EXPECT_NE(p.err.find("kivo: b is not a bottle\n"), std::string::npos) << p.err;
                continue;
            }
            EXPECT_EQ(p.status, 0);
            streams.push_back(p.stream);
        }
        ASSERT_EQ(streams.size(), reduced ? 3u : 4u);
        EXPECT_GT(streams[0].size(), 100u);
        for (const auto& s : streams)
            EXPECT_EQ(s, streams[0]);
    }
}

TEST_F(fast, RawValuesAndTheScan)
{
    bottle("b", {1, 2, 3, 4, 5});
    bottle("odd", {1, NAN, INFINITY, -INFINITY, 5});
    bottle("flat", {7, 7, 7, 7, 7});
    struct {
        const char* what;
        const char* file;
        std::vector<std::string> args;
        float dya, dyz;
    } cases[] = {
        {"fast path", "b", {}, 0.6f, 5.4f},
        {"ymult does not apply on the fast path", "b", {"ymult", "2", "yadd", "1"}, 0.6f, 5.4f},
        {"ymult applies on the general path", "b", {"ymult", "2", "slow"}, 1.2f, 10.8f},
        {"vert", "b", {"vert", "10"}, -2, 8},
        // Bins 49, 99, 149, 199, 249; half 2 is reached at k = 100: 0 + 0.02 x 100.
        {"median", "b", {"median", "0", "10", "vert", "4"}, 0, 4},
        {"average", "b", {"vert", "10", "average"}, -2, 8},
        {"dya fixed", "b", {"dya", "0"}, 0, 5.5f},
        {"infinities and not-a-number are ignored", "odd", {}, 0.6f, 5.4f},
        {"equal values are separated", "flat", {}, 7, 8},
    };
    for (const char* prog : {"kivo_nowait", "kivom_nowait"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            std::vector<std::string> args{"f", c.file, "dump", "noframe"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const picture p = plot(args, "", prog);
            EXPECT_EQ(p.status, 0);
            const auto d = p.dspaces();
            ASSERT_EQ(d.size(), 1u) << p.out;
            EXPECT_EQ(d[0][0], 0);
            EXPECT_EQ(d[0][1], 4);
            EXPECT_NEAR(d[0][2], c.dya, 1e-5);
            EXPECT_NEAR(d[0][3], c.dyz, 1e-5);
        }
    }
    // The line breaks at the samples that are not numbers: two dots.
    EXPECT_EQ(plot({"f", "odd", "fast", "0", "noframe"}).draws().size(), 2u);
}

TEST_F(fast, MedianOfALongBottleAsThePreview)
{
    std::vector<double> v(30000);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = 50 + 40 * std::sin(static_cast<double>(i) / 700) + static_cast<double>(i % 7);
    bottle("b", v);
    const auto fast_d = plot({"f", "b", "median", "0", "100", "vert", "20", "dump", "noframe"}).dspaces();
    const auto slow_d = plot({"f", "b", "median", "0", "100", "vert", "20", "dump", "noframe", "slow"}).dspaces();
    ASSERT_EQ(fast_d.size(), 1u);
    ASSERT_EQ(slow_d.size(), 1u);
    EXPECT_EQ(fast_d[0], slow_d[0]);
    EXPECT_NEAR(fast_d[0][3] - fast_d[0][2], 20, 1e-4);
}

TEST_F(fast, PathChoice)
{
    bottle("b", ramp(50));
    bottle("b1", ramp(50));
    text_file("t", "1 2 3");
    struct {
        const char* what;
        std::vector<std::string> args;
        bool fast;
    } cases[] = {
        {"a bottle", {"f", "b"}, true},
        {"given as zaruri", {"b1", "zaruri"}, true},
        {"slow", {"f", "b", "slow"}, false},
        {"clip", {"f", "b", "clip"}, false},
        {"point", {"f", "b", "point"}, false},
        {"bar", {"f", "b", "bar"}, false},
        {"a z column", {"f", "b", "yz_"}, false},
        {"a transformation", {"f", "b", "trans", "1"}, false},
        {"a turned picture", {"f", "b", "xchgxy", "1"}, false},
        {"ASCII input", {"f", "t"}, false},
        // Both y edges fixed: the fast path draws without a scan.
        {"y edges fixed", {"f", "b", "dya", "0", "dyz", "60"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto args = c.args;
        args.insert(args.end(), {"debug", "noframe"});
        const picture p = plot(args);
        EXPECT_EQ(p.out.find("fast begpt=") != std::string::npos, c.fast) << p.out;
    }
    // Drawn without the scan all the same.
    EXPECT_EQ(plot({"f", "b", "dya", "0", "dyz", "60", "fast", "0", "noframe"}).draws().size(), 50u);
}

TEST_F(fast, FarEndDateAndEmptyBottle)
{
    // The walk ends at the bottle's last sample, whatever numpts says.
    bottle("b", ramp(10));
    bottle("empty", {});
    EXPECT_EQ(count(plot({"f", "b", "to", "300101", "debug", "noframe"}).out, "fast begpt="), 1u);
    for (auto args : std::vector<std::vector<std::string>>{
             {"f", "b", "numpts", "2000000000", "fast", "0"},
             {"f", "b", "to", "300101", "fast", "0"},
             {"f", "b", "from", "500101", "fast", "0"},
             {"f", "empty"},
             {"f", "empty", "slow"},
         }) {
        args.push_back("noframe");
        SCOPED_TRACE(args[1] + " " + args[2]);
        const picture p = plot(args);
        EXPECT_EQ(p.status, 0) << p.out;
        EXPECT_LE(p.draws().size(), 10u);
    }
}
