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
}  // namespace

rowpool::rowpool(int wanted) {
    if (wanted < 2) return;
    try {
        for (int i = 0; i < wanted; ++i) threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // A machine that gives fewer threads than asked gets a pool of those
        // it gave; with one or none the caller computes alone.
        std::fprintf(stderr, "Nur %d von %d Rechenfäden konnten für die Bilder gestartet werden.\n", workers(), wanted);
        if (threads.size() == 1) {
            {
                std::lock_guard<std::mutex> g(lock);
                stopping = true;
            }
            rowswaiting.notify_all();
            threads.front().join();
            threads.clear();
        }
    }
}

rowpool::~rowpool() {
    {
        std::lock_guard<std::mutex> g(lock);
        stopping = true;
    }
    rowswaiting.notify_all();
    for (std::thread& t : threads) t.join();
}

void rowpool::work() {
    std::unique_lock<std::mutex> g(lock);
    for (;;) {
        rowswaiting.wait(g, [&] { return stopping || (compute && next < count); });
        if (stopping) return;
        const int row = next++;
        ++busy;
        const std::function<void(int)>& job = *compute;
        g.unlock();
        job(row);
        g.lock();
        done[static_cast<size_t>(row)] = 1;
        --busy;
        rowdone.notify_all();
    }
}

bool rowpool::run(int rows, const std::function<void(int)>& job, const std::function<void(int)>& deliver,
                  const std::function<bool()>& stop) {
    if (rows <= 0) return true;
    {
        std::lock_guard<std::mutex> g(lock);
        compute = &job;
        count = rows;
        next = 0;
        busy = 0;
        done.assign(static_cast<size_t>(rows), 0);
    }
    rowswaiting.notify_all();
    // However the delivery ends, no worker may still hold a row of this
    // picture when the caller's buffers go away.
    struct finish {
        rowpool& pool;
        ~finish() {
            std::unique_lock<std::mutex> g(pool.lock);
            pool.next = pool.count;
            pool.rowdone.wait(g, [&] { return pool.busy == 0; });
            pool.compute = nullptr;
        }
    } finishing{*this};
    for (int i = 0; i < rows; ++i) {
        for (;;) {
            {
                std::unique_lock<std::mutex> g(lock);
                if (rowdone.wait_for(g, lookinterval, [&] { return done[static_cast<size_t>(i)] != 0; })) break;
            }
            if (stop && stop()) return false;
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
