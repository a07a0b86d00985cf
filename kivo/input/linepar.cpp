// The general path over a long bottle on several threads. The stretch is
// dealt out in chunks of 8192 points; each thread reads a chunk with one
// positioned read into a buffer of its own and works out its points as the
// one-thread pass does (x the index, y the sample, both scaled).
#include "linepar.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "blockread.h"
#include "device.h"
#include "fastpar.h"
#include "inorder.h"
#include "linemap.h"
#include "plot.h"
#include "scaled.h"
#include "tekencode.h"

namespace {

constexpr int32_t chunk_points = 8192;
// Fewer chunks than this are not worth the threads.
constexpr int64_t min_chunks = 8;

// The points of plot indices i0 .. i0 + n - 1 as the reader makes them
// from a bottle, the samples v[0 .. n-1].
struct pointmaker {
    float usym = plot_glob->usym;
    float xmult = run.xmult, xadd = run.xadd, ymult = run.ymult, yadd = run.yadd;

    void operator()(int64_t i0, const float* __restrict v, int32_t n, float* __restrict x, float* __restrict y) const
    {
        const auto j0 = static_cast<int32_t>(i0);
        for (int32_t k = 0; k < n; k++) {
            const float fx = static_cast<float>(j0 + k), fy = v[k];
            x[k] = scaled(fx, usym, xmult, xadd);
            y[k] = scaled(fy, usym, ymult, yadd);
        }
    }
};

int64_t chunks_of(const linestretch& s) { return (s.to - s.from + chunk_points - 1) / chunk_points; }

}  // namespace

linestretch line_stretch()
{
    linestretch s;
    if (!reads_bottle_points() || debug || pdebug || run.numpts < 0)
        return s;
    // The recorded samples' indices, past those whose values a pass keeps
    // in the cache: a pass visits every recorded index, so the cache is
    // full, and a pass keeps no more, one value past it.
    const int64_t s0 = bsamnum(bp, run.begdate);
    const int64_t from = std::max<int64_t>(-s0, 0) + max_cache + 1;
    const int64_t to = std::min<int64_t>({run.numpts, bot_nsam(bp) - s0, INT32_MAX - 1});
    if (to - from < min_chunks * chunk_points)
        return s;
    const int32_t threads = fast_threads((to - from) / fast_block);
    if (threads <= 1)
        return s;
    return {from, to, threads};
}

bool par_extents(const linestretch& s, extent& ex, extent& ey, int32_t* hist)
{
    const auto chunks = static_cast<int32_t>(chunks_of(s));
    const int64_t s0 = bsamnum(bp, run.begdate);
    const pointmaker make;
    struct part {
        blockreader rd{chunk_points};
        float v[chunk_points], x[chunk_points], y[chunk_points];
        int32_t hist[median_bins] = {};
    };
    std::vector<std::unique_ptr<part>> parts;
    for (int32_t t = 0; t < s.threads; t++)
        parts.push_back(std::make_unique<part>());
    // Each chunk's extremes, merged in order below: of equal extremes the
    // first is kept, as the one-thread scan keeps it.
    std::vector<extent> cx(static_cast<size_t>(chunks)), cy(static_cast<size_t>(chunks));
    std::atomic<int32_t> next{0};
    std::atomic<bool> failed{false};
    const auto gather = [&](int32_t t) {
        part& p = *parts[static_cast<size_t>(t)];
        for (int32_t c; !failed.load() && (c = next.fetch_add(1)) < chunks;) {
            const int64_t i0 = s.from + int64_t{c} * chunk_points;
            const auto n = static_cast<int32_t>(std::min<int64_t>(chunk_points, s.to - i0));
            const float* v = p.rd.get(s0 + i0, n, p.v);
            if (!v) {
                failed.store(true);
                return;
            }
            make(i0, v, n, p.x, p.y);
            cx[static_cast<size_t>(c)].take<false, false>(p.x, n, make.usym);
            cy[static_cast<size_t>(c)].take<false, false>(p.y, n, make.usym);
            if (hist)
                add_histogram(p.hist, p.y, n, make.usym);
        }
    };
    {
        std::vector<std::jthread> pool;
        spawn(pool, s.threads, gather);
        gather(0);
    }
    if (failed.load())
        return false;
    for (int32_t c = 0; c < chunks; c++) {
        ex.merge(cx[static_cast<size_t>(c)]);
        ey.merge(cy[static_cast<size_t>(c)]);
    }
    if (hist)
        for (const auto& p : parts)
            for (int32_t k = 0; k < median_bins; k++)
                hist[k] += p->hist[k];
    return true;
}

namespace {

// A chunk of the line: its points, and where all of them go on the line,
// their addresses and the bytes encoded from the address of the point
// before the chunk.
struct lineslot {
    float x[chunk_points + 1], y[chunk_points + 1];  // from the point before the chunk
    int32_t ax[chunk_points], ay[chunk_points];
    char bytes[chunk_points * max_address];
    tekrun run;
    int32_t n = 0, m = 0;
    bool read = false, on_line = false;
};

}  // namespace

int64_t par_line(const linestretch& s)
{
    const std::optional<linemapper> mapper = line_mapper();
    if (!mapper)
        return s.from;
    const auto chunks = static_cast<int32_t>(chunks_of(s));
    const int64_t s0 = bsamnum(bp, run.begdate);
    const pointmaker make;
    const tekline line = tek_line();
    struct ctx {
        blockreader rd{chunk_points + 1};
        float v[chunk_points + 1];
    };
    std::vector<std::unique_ptr<ctx>> cx;
    for (int32_t t = 0; t < s.threads; t++)
        cx.push_back(std::make_unique<ctx>());
    std::vector<std::unique_ptr<lineslot>> owned;
    std::vector<lineslot*> slots;
    for (int32_t k = 0; k < s.threads + 2; k++) {
        owned.push_back(std::make_unique<lineslot>());
        slots.push_back(owned.back().get());
    }
    int64_t resume = s.to;
    in_order(
        chunks, s.threads, slots,
        [&](int32_t t, int32_t c, lineslot* slot) {
            ctx& x = *cx[static_cast<size_t>(t)];
            const int64_t i0 = s.from + int64_t{c} * chunk_points;
            const auto n = static_cast<int32_t>(std::min<int64_t>(chunk_points, s.to - i0));
            slot->n = n;
            const float* v = x.rd.get(s0 + i0 - 1, n + 1, x.v);
            slot->read = v != nullptr;
            if (!v)
                return;
            make(i0 - 1, v, n + 1, slot->x, slot->y);
            // The point before the chunk: where the line comes from when it
            // is under way.
            int32_t px, py, pm;
            slot->on_line = (*mapper)(slot->x, slot->y, 1, &px, &py, pm) && pm == 1 &&
                            (*mapper)(slot->x + 1, slot->y + 1, n, slot->ax, slot->ay, slot->m);
            if (slot->on_line)
                tek_encode_run(line, px, py, slot->ax, slot->ay, slot->m, slot->bytes, slot->run);
        },
        [&](int32_t c, lineslot* slot) {
            if (!slot->read) {
                resume = s.from + int64_t{c} * chunk_points;
                return false;
            }
            const int32_t n = slot->n;
            if (slot->on_line && line_under_way()) {
                tek_send_run(slot->run, slot->bytes, slot->ax, slot->ay, slot->m);
                line_ran_to(slot->x[n], slot->y[n]);
            } else {
                dgeneral_run(slot->x + 1, slot->y + 1, n);
            }
            return true;
        });
    return resume;
}
