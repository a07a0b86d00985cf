// The fast path on several threads. The walk's blocks are dealt out in
// chunks of up to 16 blocks; each thread reads a chunk with one positioned
// read into a buffer of its own and works on it. The scan gathers the
// extremes, the count and the histogram of its chunks in any order (the
// sum, which depends on the order, is added up on a thread of its own).
// The drawing works out each chunk's device addresses with a summary of
// each group of 40 samples; the chunks are then thinned in order, by one
// thread at a time, as one thread would thin them, a group skipped on its
// summary alone where all of it lies within reach of the last point drawn.
// The stream is the one-thread stream, byte for byte.
#include "fastpar.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

#include "blockread.h"
#include "device.h"
#include "inorder.h"
#include "kkthin.h"
#include "plot.h"
#include "tofloat.h"

int64_t first_index()
{
    if (run.begdate >= Begdate)
        return 0;
    const double ivl = bot_ivl(bp);
    const double q = (Begdate - run.begdate) / (ivl == 0 ? 1.0 : ivl);
    if (!(q > 0))
        return 0;
    if (q >= static_cast<double>(run.numpts))
        return run.numpts;
    return static_cast<int64_t>(q);
}

int32_t fastwalk::count(int64_t b) const
{
    return static_cast<int32_t>(std::min<int64_t>(run.numpts - index(b), fast_block));
}

double fastwalk::time(int64_t b) const { return run.begdate + static_cast<double>(index(b)) * plot_glob->tgrain; }

int64_t fastwalk::sample(int64_t b) const { return bsamnum(bp, time(b)); }

fastwalk fast_walk()
{
    fastwalk w{first_index(), 0};
    // The first sample of a block grows with the block (the interval is
    // positive), so the blocks up to the bottle's end are found by halving.
    int64_t lo = 0, hi = (run.numpts - w.first + fast_block - 1) / fast_block;
    const int64_t nsam = bot_nsam(bp);
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (w.sample(mid) >= nsam)
            hi = mid;
        else
            lo = mid + 1;
    }
    w.nblocks = std::max<int64_t>(lo, 0);
    return w;
}

namespace {

// More threads than this gain little: the page cache hands out a bottle's
// bytes to 8 to 15 readers at about 30 GB/s all told, which 16 threads
// working at 2 to 4 ns a sample do not reach; and each thread takes its
// buffers (about 120 KB) out of the memory the fast path may use.
constexpr int32_t max_auto_threads = 16;
// An explicit count is kept within this.
constexpr int32_t max_threads = 64;
// A thread of its own only for this many blocks or more.
constexpr int64_t blocks_per_thread = 16;
constexpr int64_t max_chunk_blocks = 16;

// The processors this process may run on (taskset, a container's set), or
// the machine's.
int64_t processors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return std::thread::hardware_concurrency();
}

// How many blocks a chunk has: at least eight chunks a thread, so that a
// thread slowed down by others is waited for briefly.
int64_t chunk_blocks(int64_t nblocks, int32_t threads)
{
    return std::clamp<int64_t>(nblocks / (int64_t{threads} * 8), 1, max_chunk_blocks);
}

// What the scan gathers of a block, but for the sum.
[[gnu::flatten]] KK_CLONES void gather_block(extent& e, int32_t* hist, const float* y, int32_t n, float usym)
{
    e.take<false, false>(y, n, usym);
    if (hist)
        add_histogram(hist, y, n, usym);
}

}  // namespace

int32_t fast_threads(int64_t nblocks)
{
    // The page buffer's trace of every transfer comes from its own reads.
    if (Verbose)
        return 1;
    int64_t n = 0;
    if (const char* e = getenv("KIVO_THREADS")) {
        char* end;
        const long v = strtol(e, &end, 10);
        if (end != e && *end == 0 && v >= 1)
            n = std::min<long>(v, max_threads);
    }
    if (n == 0) {
        n = std::min<int64_t>(processors(), max_auto_threads);
        n = std::min(n, nblocks / blocks_per_thread);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(std::min(n, nblocks), 1, max_threads));
}

bool par_scan(const fastwalk& w, int32_t threads, bool sum, int32_t* hist, extent& out)
{
    const int64_t per = chunk_blocks(w.nblocks, threads);
    const auto chunks = static_cast<int32_t>((w.nblocks + per - 1) / per);
    const float usym = plot_glob->usym;
    // What a thread gathers over the chunks it takes. The extremes do not
    // depend on the order of the chunks but for the sign of an extreme of
    // 0: that of the first 0 of the walk, which is the extreme of the first
    // chunk whose extreme is 0.
    struct part {
        explicit part(int64_t blocks) : rd(blocks * fast_block) {}
        blockreader rd;
        extent e;
        int32_t lo_at = INT32_MAX, hi_at = INT32_MAX;  // first chunk whose extreme is 0
        float lo = 0, hi = 0;                          // and that extreme
        int32_t hist[median_bins] = {};
        float y[fast_block];
    };
    std::vector<std::unique_ptr<part>> parts;
    for (int32_t t = 0; t < threads; t++)
        parts.push_back(std::make_unique<part>(per));
    std::atomic<int32_t> next{0};
    std::atomic<bool> failed{false};
    const auto gather = [&](part& p) {
        for (int32_t c; !failed.load() && (c = next.fetch_add(1)) < chunks;) {
            extent e;
            for (int64_t b = c * per; b < std::min(w.nblocks, (c + 1) * per); b++) {
                const float* y = p.rd.get(w.sample(b), w.count(b), p.y);
                if (!y) {
                    failed.store(true);
                    return;
                }
                gather_block(e, hist ? p.hist : nullptr, y, w.count(b), usym);
            }
            if (e.n > 0 && e.min == 0 && c < p.lo_at) {
                p.lo_at = c;
                p.lo = e.min;
            }
            if (e.n > 0 && e.max == 0 && c < p.hi_at) {
                p.hi_at = c;
                p.hi = e.max;
            }
            p.e.merge(e);
        }
    };
    // The sum is the one gathering whose value depends on the order of all
    // samples: one more thread adds them up in the walk's order (without
    // it, one thread does the whole scan).
    bool sum_read = true;
    float total = 0;
    const auto add = [&] {
        blockreader rd(max_chunk_blocks * fast_block);
        extent e;
        float y[fast_block];
        for (int64_t b = 0; b < w.nblocks && sum_read; b++) {
            const float* v = rd.get(w.sample(b), w.count(b), y);
            sum_read = v != nullptr;
            if (sum_read)
                e.take<false, true>(v, w.count(b), usym);
        }
        total = e.sum;
    };
    {
        std::jthread adder;
        try {
            if (sum)
                adder = std::jthread(add);
        } catch (const std::system_error&) {
            return false;
        }
        std::vector<std::jthread> pool;
        spawn(pool, threads, [&](int32_t t) { gather(*parts[static_cast<size_t>(t)]); });
        gather(*parts[0]);
    }
    if (failed.load() || !sum_read)
        return false;
    int32_t lo_at = INT32_MAX, hi_at = INT32_MAX;
    float lo = 0, hi = 0;
    for (const auto& p : parts) {
        out.merge(p->e);
        if (p->lo_at < lo_at) {
            lo_at = p->lo_at;
            lo = p->lo;
        }
        if (p->hi_at < hi_at) {
            hi_at = p->hi_at;
            hi = p->hi;
        }
        if (hist)
            for (int32_t k = 0; k < median_bins; k++)
                hist[k] += p->hist[k];
    }
    if (out.n > 0 && out.min == 0)
        out.min = lo;
    if (out.n > 0 && out.max == 0)
        out.max = hi;
    out.sum = total;
    return true;
}

namespace {

// A chunk for the drawing: its points' groups and side arrays as
// kk_address makes them, and how many points were read (fewer than the
// chunk's when a block could not be read).
struct drawslot {
    int32_t *ix, *iy;
    kkgroup* groups;
    int64_t read;
};

}  // namespace

int64_t par_draw(const fastwalk& w, int32_t threads)
{
    const int64_t per = chunk_blocks(w.nblocks, threads);
    const auto chunks = static_cast<int32_t>((w.nblocks + per - 1) / per);
    const kkmap map = kk_map();
    if (!kk_addressable(map))
        return 0;
    struct ctx {
        blockreader rd;
        float y[fast_block];
    };
    static_assert(fast_block % kk_group == 0, "a block is a whole number of groups");
    std::vector<std::unique_ptr<ctx>> cx;
    for (int32_t t = 0; t < threads; t++)
        cx.push_back(std::unique_ptr<ctx>(new ctx{blockreader(per * fast_block), {}}));
    // The slots' arrays, each one allocation for all: large ones are mapped
    // anew, so that the pages never written (most of ix and iy: only wide
    // groups use them) are never taken.
    const auto size = static_cast<size_t>(per * fast_block);
    const size_t ngroups = (size + kk_group - 1) / kk_group;
    std::vector<drawslot> slots(static_cast<size_t>(threads) * 2 + 2);
    const std::unique_ptr<int32_t[]> xs(new int32_t[size * slots.size()]), ys(new int32_t[size * slots.size()]);
    const std::unique_ptr<kkgroup[]> groups(new kkgroup[ngroups * slots.size()]);
    for (size_t i = 0; i < slots.size(); i++)
        slots[i] = {xs.get() + i * size, ys.get() + i * size, groups.get() + i * ngroups, 0};
    kkstate s{kk_lastok, kk_currok, x_las, y_las};
    int64_t failed = w.nblocks;
    in_order(
        chunks, threads, slots,
        [&](int32_t t, int32_t c, drawslot& slot) {
            ctx& x = *cx[static_cast<size_t>(t)];
            slot.read = 0;
            int32_t side = 0;
            for (int64_t b = c * per; b < std::min(w.nblocks, (c + 1) * per); b++) {
                const float* y = x.rd.get(w.sample(b), w.count(b), x.y);
                if (!y)
                    break;
                const int64_t at = slot.read;
                kk_address(map, w.index(b), y, w.count(b), slot.groups + at / kk_group, slot.ix, slot.iy, side);
                slot.read += w.count(b);
            }
        },
        [&](int32_t c, const drawslot& slot) {
            kkthin_addressed(map, s, slot.groups, slot.ix, slot.iy, static_cast<int32_t>(slot.read),
                             [](int32_t, int32_t ix, int32_t iy, bool joined) {
                                 if (joined)
                                     cont(ix, iy);
                                 else
                                     point(ix, iy);
                             });
            const int64_t b1 = std::min(w.nblocks, (c + 1) * per);
            if (w.index(c * per) + slot.read < w.index(b1 - 1) + w.count(b1 - 1)) {
                failed = c * per + slot.read / fast_block;
                return false;
            }
            return true;
        });
    kk_lastok = s.last;
    kk_currok = s.curr;
    x_las = s.xl;
    y_las = s.yl;
    return failed;
}
