// Work on several threads whose results are taken in order: the chunks of
// a walk over a long bottle are worked out on any thread and handed, one
// at a time and in the walk's order, to the code that draws them.
#pragma once

#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

// Starts body (t) for t = 1 .. threads - 1 on threads of its own, as many
// as the system lets it start: the calling thread, body (0), does what is
// left.
template <class Body>
void spawn(std::vector<std::jthread>& pool, int32_t threads, const Body& body)
{
    try {
        for (int32_t t = 1; t < threads; t++)
            pool.emplace_back(body, t);
    } catch (const std::system_error&) {
    }
}

// Runs work (t, c, slot) for the chunks c = 0 .. n - 1 on `threads`
// threads, the calling one (t = 0) and threads - 1 more (t = 1 ..), each
// chunk into slot c modulo the slots, at most that many chunks ahead of
// the chunk taken next, and take (c, slot) for each chunk in order, on
// one thread at a time: whichever finds the next chunk ready and nobody
// taking. So no thread's delay holds up the taking but that of the chunk
// due. When take returns false no chunk is started any more, and the call
// returns once the threads are done. Each wait is on an atomic value of
// its own, so that only the threads waiting for it are woken.
template <class Slot, class Work, class Take>
void in_order(int32_t n, int32_t threads, std::vector<Slot>& slots, Work work, Take take)
{
    const auto depth = static_cast<int32_t>(slots.size());
    std::atomic<int32_t> next{0}, taken{0};
    std::atomic<bool> stop{false}, taking{false};
    // Per slot: the chunk whose result it holds, and the chunk that may
    // use it next.
    std::vector<std::atomic<int32_t>> ready(static_cast<size_t>(depth)), free(static_cast<size_t>(depth));
    for (int32_t i = 0; i < depth; i++) {
        ready[static_cast<size_t>(i)].store(-1);
        free[static_cast<size_t>(i)].store(i);
    }
    const auto at = [&](auto& v, int32_t c) -> std::atomic<int32_t>& { return v[static_cast<size_t>(c % depth)]; };
    const auto due = [&] {
        const int32_t c = taken.load();
        return !stop.load() && c < n && at(ready, c).load() == c;
    };
    // Takes the chunks that are ready, in order. A chunk made ready while
    // another thread was taking, after it looked, is taken on the second
    // look.
    const auto take_ready = [&] {
        while (due() && !taking.exchange(true)) {
            for (int32_t c; due();) {
                c = taken.load();
                const bool go = take(c, slots[static_cast<size_t>(c % depth)]);
                if (go) {
                    at(free, c).store(c + depth);
                    at(free, c).notify_all();
                } else {
                    stop.store(true);
                    for (auto& f : free) {
                        f.store(-1);
                        f.notify_all();
                    }
                }
                taken.store(c + 1);
                taken.notify_all();
            }
            taking.store(false);
        }
    };
    const auto worker = [&](int32_t t) {
        for (int32_t c; (c = next.fetch_add(1)) < n;) {
            for (int32_t k; (k = at(free, c).load()) != c && !stop.load();)
                at(free, c).wait(k);
            if (stop.load())
                return;
            work(t, c, slots[static_cast<size_t>(c % depth)]);
            at(ready, c).store(c);
            take_ready();
        }
    };
    {
        std::vector<std::jthread> pool;
        spawn(pool, threads, worker);
        worker(0);
        for (int32_t k; (k = taken.load()) < n && !stop.load();)
            taken.wait(k);
    }
}
