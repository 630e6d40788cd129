#include "rows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/host.h"

namespace mandel {

namespace {
// How long the calling thread waits for a row before it asks whether to stop:
// the waits overshoot, and a look costs nothing beside a row.
constexpr std::chrono::milliseconds lookinterval(1);

// How long a worker that has no row left looks out for the next picture
// before it sleeps: waking a sleeping thread takes the system some 10 to 30
// microseconds, one thread after the other, a good part of a picture that
// all cores finish in a millisecond.
constexpr std::chrono::microseconds lingering(200);

}  // namespace

rowpool::rowpool(int wanted) {
    if (wanted < 2) return;
    try {
        for (int i = 0; i < wanted; ++i) threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // A machine that gives fewer threads than asked gets a pool of those
        // it gave; with one or none the caller computes alone.
        std::fprintf(stderr, "Nur %d von %d Rechenfäden konnten für die Bilder gestartet werden.\n", workers(), wanted);
        if (threads.size() == 1) stopall();
    }
}

rowpool::~rowpool() { stopall(); }

void rowpool::stopall() {
    stopping = true;
    picture.fetch_add(1);
    picture.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
}

void rowpool::work() {
    unsigned seen = 0;
    for (;;) {
        if (seen != 0)
            for (const auto until = std::chrono::steady_clock::now() + lingering;
                 picture.load(std::memory_order_relaxed) == seen && std::chrono::steady_clock::now() < until;)
                // Giving the core away at once to a thread that needs it, as
                // the calling thread does to hand on the last rows.
                std::this_thread::yield();
        picture.wait(seen);
        if (stopping) return;
        seen = picture.load();
        // Inside before looking whether the picture is open: the caller
        // closes it before it waits for the workers inside to leave, so a
        // worker either sees it closed or is waited for.
        inside.fetch_add(1);
        if (open.load() == seen) {
            const std::function<void(int)>& job = *compute;
            const int rows = count;
            for (int row; (row = next.fetch_add(1)) < rows;) {
                job(row);
                done[static_cast<size_t>(row)].store(1);
                if (awaited.load() == row) {
                    std::lock_guard<std::mutex> g(lock);
                    rowdone.notify_all();
                }
            }
        }
        if (inside.fetch_sub(1) == 1) inside.notify_all();
    }
}

bool rowpool::run(int rows, const std::function<void(int)>& job, const std::function<void(int)>& deliver,
                  const std::function<bool()>& stop) {
    if (rows <= 0) return true;
    if (rows > donesize) {
        done = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(rows));
        donesize = rows;
    }
    for (int i = 0; i < rows; ++i) done[static_cast<size_t>(i)].store(0, std::memory_order_relaxed);
    compute = &job;
    count = rows;
    next = 0;
    const unsigned number = picture.load() + 1;
    open = number;
    picture = number;
    picture.notify_all();
    // However the delivery ends, no worker may still hold a row of this
    // picture when the caller's buffers go away.
    struct finish {
        rowpool& pool;
        ~finish() {
            pool.next = pool.count;
            pool.open = 0;
            for (int n; (n = pool.inside.load()) != 0;) pool.inside.wait(n);
            pool.compute = nullptr;
        }
    } finishing{*this};
    for (int i = 0; i < rows; ++i) {
        std::atomic<uint8_t>& row = done[static_cast<size_t>(i)];
        // Once workers run out of rows their cores are free, and the last
        // rows are looked out for as the next picture is.
        if (!row.load() && inside.load() < workers())
            for (const auto until = std::chrono::steady_clock::now() + lingering;
                 !row.load() && std::chrono::steady_clock::now() < until;)
                std::this_thread::yield();
        if (!row.load()) {
            std::unique_lock<std::mutex> g(lock);
            awaited = i;
            while (!row.load()) {
                if (rowdone.wait_for(g, lookinterval, [&] { return row.load() != 0; })) break;
                awaited = -1;
                g.unlock();
                if (stop && stop()) return false;
                g.lock();
                awaited = i;
            }
            awaited = -1;
        }
        deliver(i);
        if (stop && stop()) return false;
    }
    return true;
}

int threadcount(const std::optional<std::string>& setting, unsigned cores, std::string& complaint) {
    const int fallback = cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, maxthreads));
    if (!setting) return fallback;
    const std::string& v = *setting;
    long n = 0;
    bool number = !v.empty() && v.size() <= 5;
    for (char ch : v) {
        if (ch < '0' || ch > '9') number = false;
        if (number) n = n * 10 + (ch - '0');
    }
    if (number && n >= 1 && n <= maxthreads) return static_cast<int>(n);
    complaint = "MW_THREADS=" + v + " ist keine Zahl der Rechenfäden von 1 bis " + std::to_string(maxthreads) +
                "; die Bilder werden mit " + std::to_string(fallback) + " gerechnet.";
    return fallback;
}

rowpool& sharedpool() {
    return mw::runscoped<rowpool>([] {
        std::string complaint;
        const int n = threadcount(mw::threadsetting(), std::thread::hardware_concurrency(), complaint);
        if (!complaint.empty()) std::fprintf(stderr, "%s\n", complaint.c_str());
        return std::make_shared<rowpool>(n);
    });
}

vectorunit rununit() {
    struct chosen {
        vectorunit unit;
    };
    return mw::runscoped<chosen>([] {
               std::string complaint;
               auto c = std::make_shared<chosen>(chosen{unitof(mw::simdsetting(), complaint)});
               if (!complaint.empty()) std::fprintf(stderr, "%s\n", complaint.c_str());
               return c;
           })
        .unit;
}

}  // namespace mandel
