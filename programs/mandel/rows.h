// The rows of a picture computed on every core: a pool of workers, started
// once, takes rows from a queue in order from the top, while the program
// thread alone hands the finished rows to the screen, in the same order, so
// that the platform stays single-threaded and the picture grows from the top
// as before.
//
// Sections: the pool; the pooled scan; the program's picture.
#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "escape.h"
#include "platform/host.h"

namespace mandel {

// --- the pool ---

// Workers that compute the rows of one picture at a time. They share the
// queue: the next row to take and which rows are done, kept in atomics, so
// that the workers of a short picture neither queue up for a lock nor wake
// one another one after the other; only the calling thread, while it waits
// for a row, is woken by the worker that finishes that row.
class rowpool {
public:
    // Fewer than two workers start no thread: the caller computes alone.
    explicit rowpool(int wanted);
    ~rowpool();
    rowpool(const rowpool&) = delete;
    rowpool& operator=(const rowpool&) = delete;

    int workers() const { return static_cast<int>(threads.size()); }

    // compute(row) for rows 0 to count - 1 on the workers; deliver(row) on
    // the calling thread for each row in order, once it is computed. When
    // deliver throws, the rows not yet taken are dropped and the workers
    // finish the ones they hold before the exception goes on. stop (if
    // given) is asked on the calling thread after each row and every few
    // milliseconds while it waits; true ends the picture so, and run gives false.
    bool run(int count, const std::function<void(int)>& compute, const std::function<void(int)>& deliver,
             const std::function<bool()>& stop = {});

private:
    void work();
    void stopall();

    std::vector<std::thread> threads;
    // Bumped for each picture (and once more to stop): the workers sleep on it.
    std::atomic<unsigned> picture{0};
    std::atomic<bool> stopping{false};
    // The picture the workers may join: its number, 0 when none is open.
    // compute and count are set before it opens and kept until it is closed
    // and no worker is inside any more.
    std::atomic<unsigned> open{0};
    std::atomic<int> inside{0};
    const std::function<void(int)>* compute = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::unique_ptr<std::atomic<uint8_t>[]> done;
    int donesize = 0;
    // The row the calling thread waits for, -1 when it does not wait; the
    // worker that finishes it wakes the caller through the lock.
    std::atomic<int> awaited{-1};
    std::mutex lock;
    std::condition_variable rowdone;
};

// How many threads compute a picture: the MW_THREADS setting when it is a
// whole number from 1 to maxthreads, else the cores of the machine (at least
// one). A setting that cannot be used is said in complaint.
constexpr int maxthreads = 1024;
int threadcount(const std::optional<std::string>& setting, unsigned cores, std::string& complaint);

// The run's pool, started at its first use in the run with the threads the
// run's thread setting (MW_THREADS) asks for.
rowpool& sharedpool();

// --- the pooled scan ---

// The picture as scan draws it, every pixel handed to sink(column, row,
// colour) on the calling thread, row by row from the top, the mirror row
// after each pixel where the short-cut applies; the rows are computed on
// the pool's workers, or on the calling thread alone without them.
// stop is asked every few milliseconds; true ends the picture with the
// rows handed on so far, and scanpooled gives false. Each row is computed
// on the vector unit given, where it takes the recursion.
template <class Sink>
bool scanpooled(const picturespec& p, const mapping& m, rowpool& pool, Sink&& sink, bool watch = true,
                const std::function<bool()>& stop = {}, vectorunit unit = vectorunit::scalar) {
    if (pool.workers() < 2) return scan(p, m, sink, watch, stop, unit);
    const bool mirror = mirrored(p);
    const int rows = computedrows(p, m), width = std::max(m.maxx, 0);
    // Each worker writes only the rows it took; the program thread reads a
    // row only once the queue says it is done.
    std::vector<uint8_t> colours(static_cast<size_t>(rows) * width);
    return pool.run(
        rows,
        [&](int i) {
            uint8_t* row = colours.data() + static_cast<size_t>(i) * width;
            scanrow(p, m, i, watch, [&](int j, int colour) { row[j] = static_cast<uint8_t>(colour); }, unit);
        },
        [&](int i) {
            const uint8_t* row = colours.data() + static_cast<size_t>(i) * width;
            for (int j = 0; j < width; ++j) {
                sink(j, i, row[j]);
                if (mirror) sink(j, m.maxy - i, row[j]);
            }
        },
        stop);
}

// The unit of the run, from its MW_SIMD setting, chosen at its first use in
// the run; a setting that cannot be used is said on standard error then.
vectorunit rununit();

// --- the program's picture ---

// The name of the helper code that computes rows (helper/rowhelper.cpp).
inline constexpr const char* rowhelper = "mandelrows";

// The picture as the program draws it, the pixels handed to sink as
// scanpooled hands them on: its rows computed by the host's helpers where it
// has them (a page's workers; the rest here should they fail), else on the
// pool, each row on the unit given. A sink with row(y, colours, width) takes
// the helpers' rows whole, a row and then its mirror row. stop is asked every
// few milliseconds; true ends the picture, and scanpicture gives false.
template <class Sink>
bool scanpicture(const picturespec& p, const mapping& m, rowpool& pool, Sink&& sink,
                 const std::function<bool()>& stop, vectorunit unit) {
    const bool mirror = mirrored(p);
    const int rows = computedrows(p, m), width = m.maxx;
    if (width > 0) {
        const rowjob job{p, m, true};
        mw::helperjob h{rowhelper, {}, rows, width};
        h.input.resize(sizeof job);
        std::memcpy(h.input.data(), &job, sizeof job);
        const auto deliver = [&](int i, const uint8_t* row) {
            if constexpr (requires { sink.row(i, row, width); }) {
                sink.row(i, row, width);
                if (mirror) sink.row(m.maxy - i, row, width);
            } else {
                for (int j = 0; j < width; ++j) {
                    sink(j, i, row[j]);
                    if (mirror) sink(j, m.maxy - i, row[j]);
                }
            }
        };
        bool stopped = false;
        const int done = mw::runhelpers(h, deliver, [&] { return stopped = stopped || (stop && stop()); });
        if (done >= 0) {
            if (stopped) return false;
            std::vector<uint8_t> row(static_cast<size_t>(width));
            for (int i = done; i < rows; ++i) {
                rowcolours(job, i, unit, row.data());
                deliver(i, row.data());
                if (stop && stop()) return false;
            }
            return true;
        }
    }
    return scanpooled(p, m, pool, sink, true, stop, unit);
}

}  // namespace mandel
