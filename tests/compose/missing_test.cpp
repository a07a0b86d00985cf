// Bars and tics over a run of points whose y is missing: dgeneral_missing
// leaves the picture that the points drawn one by one leave, and the same
// point state, in a number of device operations that follows the device
// columns the run covers rather than its length.
#include <set>
#include <tuple>

#include "drawfix.h"
#include "teksvg.h"

namespace {

// The picture: its distinct marks, whatever their order and how often each
// was drawn.
using mark = std::tuple<markkind, int32_t, int32_t, int32_t, int32_t>;

struct drawing {
    std::string bytes;
    std::set<mark> marks;
    size_t ops;
    int32_t lastok, currok, firstpt;
    double xlast, ylast;
};

// The points of indices 0 .. n-1, y missing from `first` to `last`; x is
// the index times mult plus add, unless the index is the missing value.
struct series {
    const char* what;
    int32_t type;
    float mult, add, usym;
    int64_t n, first, last;
    std::array<float, 5> box;  // DXA, DXZ, DYA, DYZ, barbase
    const char* symbol = nullptr;
    int64_t from = 0;  // the index of the first point
};

// The device operations of a run over the window's columns, with a few for
// the six points around it: to each column a tic's dot (a move and a
// vector), or two bars of a dot, a vector and a dot, the first reaching
// into the column.
size_t most_ops(int32_t type)
{
    const auto columns = static_cast<size_t>(devx(344.5) - devx(33.2) + 1);
    return (type == type_bar ? 10 : 2) * columns + 60;
}

struct Missing : DrawFixture {
    float x_of(const series& s, int64_t k) const
    {
        const auto v = static_cast<float>(k);
        return v == s.usym ? v : v * s.mult + s.add;
    }
    float y_of(const series& s, int64_t k) const
    {
        return k >= s.first && k <= s.last ? s.usym : s.box[2] + (s.box[3] - s.box[2]) * static_cast<float>(k % 7) / 6;
    }

    // Drawn point by point, or with the run given to dgeneral_missing whole.
    drawing draw(const series& s, bool whole)
    {
        plotrec* p = plot_glob;
        setplot(33.2f, 344.5f, 11.7f, 259.2f);
        setdata(s.box[0], s.box[1], s.box[2], s.box[3]);
        p->barbase = s.box[4];
        p->usym = s.usym;
        p->type = s.type;
        p->symbol = s.symbol;
        mopenpl();  // the file anew, and nothing held by the terminal
        newdplot();
        for (int64_t k = s.from; k < s.n; k++) {
            if (whole && k == s.first) {
                dgeneral_missing(s.first, s.last, s.mult, s.add);
                k = s.last;
                continue;
            }
            dgeneral(x_of(s, k), y_of(s, k));
        }
        drawing d{{}, {}, 0, lastok, currok, firstpt, xlast, ylast};
        fflush(dev_stream());
        const auto b = read_file(stream);
        d.bytes.assign(b.begin(), b.end());
        const std::vector<tekop> ops = tek_decode(d.bytes);
        d.ops = ops.size();
        for (const tekmark& m : tek_marks(ops))
            d.marks.insert({m.kind, m.x1, m.y1, m.x2, m.y2});
        p->symbol = nullptr;
        return d;
    }
};

}  // namespace

TEST_F(Missing, ThePictureOfThePointsOneByOne)
{
    constexpr float none = 1e30f;  // a missing value that no x meets
    constexpr int64_t n = 12000;   // more than 3 points to a device column of the window
    const std::vector<series> all = {
        {"bars in the box", type_bar, 1, 0, none, n, 3, n - 4, {-1, n - 1, 0, 10, 0}},
        {"tics in the box", type_tic, 1, 0, none, n, 3, n - 4, {0, n - 1, 0, 10, 0}},
        {"bars, the run first", type_bar, 1, 0, none, n, 0, n - 4, {-1, n - 1, 0, 10, 0}},
        {"bars across both edges", type_bar, 1, 0, none, n, 3, n - 4, {3000, 9000, 0, 10, 2}},
        {"tics across both edges", type_tic, 1, 0, none, n, 3, n - 4, {3000, 9000, 0, 10, 2}},
        {"bars across a narrow box", type_bar, 1, 0, none, n, 3, n - 4, {2000, 4000, 0, 10, 2}},
        {"bars backwards across both edges", type_bar, -1, n, none, n, 3, n - 4, {3000, 9000, 0, 10, 2}},
        {"tics backwards", type_tic, -1, n, none, n, 3, n - 4, {-1, n, 0, 10, 2}},
        // x is missing at index 20000, which is not scaled, and at 17500,
        // whose x is scaled to 20000; the first halving of the stretch from
        // 17500 to the end of the run falls on 20000.
        {"bars where x is missing", type_bar, 2, -15000, 20000, 22503, 3, 22499, {19000, 26000, 0, 10, 0}},
        {"tics where x is missing", type_tic, 2, -15000, 20000, 22503, 3, 22499, {19000, 26000, 0, 10, 0}},
        {"bars at one x", type_bar, 0, 7, none, n, 3, n - 4, {-1, 10, 0, 10, 0}},
        {"bars on a base outside the box", type_bar, 1, 0, none, n, 3, n - 4, {-1, n - 1, 0, 10, -5}},
        {"tics with a symbol", type_tic, 1, 0, none, n, 3, n - 4, {0, n - 1, 0, 10, 0}, "o"},
        // Beyond 2^25 a single real holds every fourth index only.
        {"bars where indices share an x",
         type_bar,
         1,
         0,
         none,
         (1 << 25) + n,
         (1 << 25) + 3,
         (1 << 25) + n - 4,
         {1 << 25, (1 << 25) + n, 0, 10, 0},
         nullptr,
         1 << 25},
    };
    struct mode {
        int32_t fast, padding, window;
    } modes[] = {{1, 0, 0}, {4, 0, 0}, {4, 2, 1}};
    for (const series& s : all) {
        for (const mode& m : modes) {
            SCOPED_TRACE(std::string(s.what) + ", fast " + std::to_string(m.fast) + ", padding " +
                         std::to_string(m.padding) + ", window " + std::to_string(m.window));
            devopt.fast = m.fast;
            devopt.padding = m.padding;
            plot_glob->window = m.window;
            const drawing want = draw(s, false), got = draw(s, true);
            EXPECT_TRUE(got.marks == want.marks) << got.marks.size() << " marks for " << want.marks.size();
            EXPECT_EQ(got.lastok, want.lastok);
            EXPECT_EQ(got.currok, want.currok);
            EXPECT_EQ(got.firstpt, want.firstpt);
            EXPECT_EQ(got.xlast, want.xlast);
            EXPECT_EQ(got.ylast, want.ylast);
            EXPECT_LE(got.ops, most_ops(s.type)) << want.ops;
        }
    }
    plot_glob->window = 0;
}

TEST_F(Missing, ASparseRunSendsTheBytesOfThePointsOneByOne)
{
    // 300 points over 3637 columns: each has columns of its own.
    for (int32_t type : {type_bar, type_tic}) {
        const series s{"sparse", type, 1, 0, 1e30f, 300, 3, 296, {-1, 299, 0, 10, 0}};
        SCOPED_TRACE(type);
        EXPECT_EQ(draw(s, true).bytes, draw(s, false).bytes);
    }
}

TEST_F(Missing, TheWholeIndexRangeInAFewThousandOperations)
{
    // Every index a point has: about 590000 to a device column.
    const int64_t last = INT32_MAX - 1;
    for (int32_t type : {type_bar, type_tic}) {
        const series s{"all indices", type, 1, 0, 1e30f, last + 1, 0, last, {-1, static_cast<float>(last), 0, 10, 0}};
        SCOPED_TRACE(type);
        const drawing d = draw(s, true);
        EXPECT_LE(d.ops, most_ops(type));
        // A dot at the foot of each column from the left edge to the right.
        std::set<int32_t> feet;
        for (const mark& m : d.marks)
            if (std::get<0>(m) == markkind::dot)
                feet.insert(std::get<1>(m));
        EXPECT_EQ(feet.size(), static_cast<size_t>(devx(344.5) - devx(33.2) + 1));
        EXPECT_EQ(*feet.begin(), devx(33.2));
        EXPECT_EQ(*feet.rbegin(), devx(344.5));
    }
}
