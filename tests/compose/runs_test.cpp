// Connected lines a run of points at a time: dgeneral_run sends the same
// bytes as dcont point by point, and leaves the same point state, however
// the points are split into runs, with every kind of padding.
#include <cmath>
#include <limits>

#include "drawfix.h"

namespace {

struct drawing {
    std::string bytes;
    int32_t lastok, currok, firstpt;
    double xlast, ylast;
    bool operator==(const drawing&) const = default;
};

// D = [0, 100] x [0, 10] in the default window.
struct Runs : DrawFixture {
    void SetUp() override
    {
        DrawFixture::SetUp();
        setplot(33.2f, 344.5f, 11.7f, 259.2f);
        setdata(0, 100, 0, 10);
        plot_glob->type = type_con;
    }

    // The points drawn one by one (step 0) or in runs of step points.
    drawing draw(const std::vector<float>& x, const std::vector<float>& y, size_t step)
    {
        mopenpl();  // the file anew, and nothing held by the terminal
        newdplot();
        if (step == 0)
            for (size_t k = 0; k < x.size(); k++)
                dcont(x[k], y[k]);
        else
            for (size_t k = 0; k < x.size(); k += step)
                dgeneral_run(x.data() + k, y.data() + k, static_cast<int32_t>(std::min(step, x.size() - k)));
        fflush(dev_stream());
        const auto b = read_file(stream);
        return {std::string(b.begin(), b.end()), lastok, currok, firstpt, xlast, ylast};
    }
};

struct series {
    const char* what;
    std::vector<float> x, y;
};

std::vector<series> all_series()
{
    const float usym = plot_glob->usym, inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    series line{"a long line inside the box", {}, {}};
    series mixed{"missing, outside, on the edges and not finite", {}, {}};
    series outside{"starting outside, ending outside", {}, {}};
    for (int k = 0; k < 1200; k++) {
        const float x = static_cast<float>(k) / 12, y = 5 + 4.5f * static_cast<float>(std::sin(k * 0.05));
        line.x.push_back(x);
        line.y.push_back(y);
        // Stretches of valid points between the odd ones, some longer
        // than a chunk.
        const float odd[] = {usym, 11, -3, nan, inf, 0, 10, 1e30f, -inf, 5};
        const bool is_odd = k % 300 > 280 || k % 37 == 3;
        mixed.x.push_back(k % 53 == 7 ? usym : x);
        mixed.y.push_back(is_odd ? odd[k % 10] : y);
        outside.x.push_back(x);
        outside.y.push_back(k < 100 || k > 1100 ? 20 - y : y);
    }
    return {line, mixed, outside};
}

}  // namespace

TEST_F(Runs, SameBytesAndStateAsPointByPoint)
{
    struct mode {
        int32_t padding, fast;
    } modes[] = {{0, 1}, {1, 1}, {2, 1}, {1, 4}, {0, 4}};
    for (const auto& s : all_series()) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(s.what) + ", padding " + std::to_string(m.padding) + ", fast " +
                         std::to_string(m.fast));
            devopt.padding = m.padding;
            devopt.fast = m.fast;
            const drawing want = draw(s.x, s.y, 0);
            ASSERT_GT(want.bytes.size(), 1000u);
            for (size_t step : {1, 7, 256, 300, 5000})
                EXPECT_EQ(draw(s.x, s.y, step), want) << "runs of " << step;
        }
    }
}
