// Pictures computed on several threads, by a host's helpers and with cycles
// watched: the same pixels, handed on in the same order, as the scan of one
// pixel after the other; and the pool's queue on its own.
#include "rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "mandel.h"
#include "platform/platform.h"
#include "testprint.h"

using namespace mandel;
using enum mandel::recursion;
using enum mandel::picturekind;

namespace {

// Every call a scan makes to its sink, in order.
using calls = std::vector<std::tuple<int, int, int>>;

struct recorder {
    calls* out;
    void operator()(int x, int y, int colour) const { out->emplace_back(x, y, colour); }
};

// A sink that takes whole rows where they come whole: what it was handed, as
// the calls of single pixels, and how many rows came whole.
struct rowrecorder {
    calls* out;
    int* rows;
    void operator()(int x, int y, int colour) const { out->emplace_back(x, y, colour); }
    void row(int y, const uint8_t* colours, int n) const {
        ++*rows;
        for (int x = 0; x < n; ++x) out->emplace_back(x, y, colours[x]);
    }
};

// The colour of every pixel from its own escape count, one pixel at a time.
std::vector<int> oracle(const picturespec& p, const mapping& m) {
    std::vector<int> colours(static_cast<size_t>(m.maxx + 1) * (m.maxy + 1), 0);
    const bool mirror = mirrored(p);
    for (int i = 0; i <= m.maxy; ++i)
        for (int j = 0; j < m.maxx; ++j) {
            const int row = mirror && i > m.maxy / 2 ? m.maxy - i : i;
            const cpoint z{p.area.xmin + j * m.dx, p.area.ymax - row * m.dy};
            const int k = escapecount(p.type, z, p.kind == mandelbrot ? z : p.c, p.it.bound, p.it.depth);
            colours[static_cast<size_t>(i) * (m.maxx + 1) + j] = colourof(k, p.it.depth, p.it.startcolour, p.blackwhite);
        }
    return colours;
}

std::vector<int> painted(const calls& c, const mapping& m) {
    std::vector<int> colours(static_cast<size_t>(m.maxx + 1) * (m.maxy + 1), 0);
    for (const auto& [x, y, colour] : c) colours[static_cast<size_t>(y) * (m.maxx + 1) + x] = colour;
    return colours;
}

picturespec picture(recursion type, picturekind kind, region area, int16_t depth, cpoint c = {}, double bound = 4) {
    picturespec p;
    p.type = type;
    p.kind = kind;
    p.area = area;
    p.c = c;
    p.it = {depth, bound, 2};
    return p;
}

}  // namespace

TEST(Rows, EveryWayOfScanningGivesEachPixelItsOwnCount) {
    // Default pictures, regions inside the set (where cycles are found),
    // the boundary, the mirrored case, Julia pictures with interiors, and
    // depths 1 and 0; on a small screen so that the deep ones stay quick.
    struct row {
        picturespec p;
        int maxx, maxy;
    };
    const region m2{-2.6, 1, -1.2, 1.2}, j2{-1.8, 1.8, -1.6, 1.6}, std3{-2, 2, -1.5, 1.5};
    const row rows[] = {
        {picture(quadratic, mandelbrot, m2, 20), 639, 479},
        {picture(quadratic, julia, j2, 20, {-1, 0.35}), 639, 349},
        {picture(cubic, mandelbrot, std3, 20, {}, 10), 159, 119},
        {picture(cubic, julia, std3, 20, {-1, 1}, 10), 159, 119},
        {picture(expcubic, mandelbrot, {-3, 1, -5, 5}, 12, {}, 12), 159, 119},
        {picture(expcubic, julia, std3, 12, {0, 0.7}, 12), 159, 119},
        {picture(januar, mandelbrot, {-3.5, 3.5, 0, 8}, 12, {}, 20), 159, 119},
        {picture(januar, julia, {-3.5, 3.5, 0, 8}, 12, {-2, 3}, 20), 159, 119},
        // Inside the main cardioid, unmirrored and mirrored; the period-2 bulb; the boundary.
        {picture(quadratic, mandelbrot, {-0.4, 0.1, -0.2, 0.3}, 10000), 63, 47},
        {picture(quadratic, mandelbrot, {-0.4, 0.1, -0.25, 0.25}, 10000), 63, 47},
        {picture(quadratic, mandelbrot, {-1.1, -0.9, -0.1, 0.1}, 5000), 63, 47},
        {picture(quadratic, mandelbrot, {-0.8, -0.7, 0.0625, 0.1375}, 1000), 79, 59},
        {picture(cubic, mandelbrot, {-0.3, 0.3, -0.2, 0.2}, 5000, {}, 10), 63, 47},
        {picture(expcubic, mandelbrot, {-0.3, 0.3, -0.3, 0.3}, 5000, {}, 12), 63, 47},
        {picture(januar, mandelbrot, {-3.5, 3.5, 0, 8}, 3000, {}, 20), 63, 47},
        {picture(quadratic, julia, j2, 5000, {-0.1, 0.1}), 63, 47},
        {picture(quadratic, julia, j2, 5000, {-1, 0.05}), 63, 47},
        {picture(cubic, julia, std3, 3000, {0.1, 0.1}, 10), 63, 47},
        {picture(expcubic, julia, std3, 3000, {0, 0.7}, 12), 63, 47},
        {picture(januar, julia, {-3.5, 3.5, 0, 8}, 3000, {-2, 3}, 20), 63, 47},
        {picture(quadratic, mandelbrot, m2, 1), 159, 119},
        {picture(quadratic, julia, j2, 0, {-1, 0.35}), 159, 119},
        {picture(expcubic, mandelbrot, {-3, 1, -5, 5}, 0, {}, 12), 159, 118},
    };
    rowpool alone(1), three(3), eight(8);
    ASSERT_EQ(alone.workers(), 0);
    ASSERT_EQ(three.workers(), 3);
    for (const row& r : rows) {
        const picturespec& p = r.p;
        const mapping m = computemapping(p.area, r.maxx, r.maxy);
        calls plain, watched, onalone, onthree, oneight;
        scan(p, m, recorder{&plain}, false);
        scan(p, m, recorder{&watched}, true);
        scanpooled(p, m, alone, recorder{&onalone});
        scanpooled(p, m, three, recorder{&onthree});
        scanpooled(p, m, eight, recorder{&oneight}, false);
        const auto msg = [&] {
            return testing::Message() << p.type << p.kind << " " << p.area.xmin << ".." << p.area.xmax << " / "
                                      << p.area.ymin << ".." << p.area.ymax << " depth " << p.it.depth;
        };
        ASSERT_EQ(painted(plain, m), oracle(p, m)) << msg();
        // Each pixel but the last column once; a middle row of its own mirror image twice.
        const bool middle = mirrored(p) && m.maxy % 2 == 0;
        EXPECT_EQ(plain.size(), static_cast<size_t>(m.maxx) * (m.maxy + 1 + middle)) << msg();
        EXPECT_TRUE(watched == plain) << msg();
        EXPECT_TRUE(onalone == plain) << msg();
        EXPECT_TRUE(onthree == plain) << msg();
        EXPECT_TRUE(oneight == plain) << msg();
    }
}

TEST(Rows, PoolDeliversRowsInOrderOnceEachIsComputed) {
    rowpool pool(4);
    for (int rows : {0, 1, 3, 480}) {
        std::vector<std::atomic<int>> computed(static_cast<size_t>(rows));
        std::vector<int> delivered;
        bool early = false;
        pool.run(
            rows, [&](int i) { computed[static_cast<size_t>(i)]++; },
            [&](int i) {
                early = early || computed[static_cast<size_t>(i)] != 1;
                delivered.push_back(i);
            });
        std::vector<int> want;
        for (int i = 0; i < rows; ++i) want.push_back(i);
        EXPECT_EQ(delivered, want) << rows;
        EXPECT_FALSE(early) << rows;
        for (const auto& n : computed) EXPECT_EQ(n.load(), 1) << rows;
    }
}

TEST(Rows, PoolOutlivesADeliveryThatThrows) {
    // A window closed during a picture ends the program from inside a
    // delivery; the workers must let go of the picture before it goes away.
    // Rows from 10 on wait until the delivery gives up, so some are in
    // the workers' hands then.
    rowpool pool(3);
    std::atomic<int> running{0};
    std::atomic<bool> givenup{false};
    bool stopped = false;
    try {
        pool.run(
            1000,
            [&](int i) {
                running++;
                while (i >= 10 && !givenup.load()) std::this_thread::yield();
                running--;
            },
            [&](int i) {
                if (i == 5) {
                    givenup = true;
                    throw std::runtime_error("closed");
                }
            });
    } catch (const std::runtime_error&) {
        stopped = true;
        EXPECT_EQ(running.load(), 0);
    }
    EXPECT_TRUE(stopped);
    // The pool takes the next picture as before.
    int delivered = 0;
    pool.run(10, [](int) {}, [&](int) { ++delivered; });
    EXPECT_EQ(delivered, 10);
}

TEST(Rows, ThreadSettingTakesWholeNumbersAndSaysWhatItCannotUse) {
    struct row {
        std::optional<std::string> setting;
        unsigned cores;
        int want;
        bool complains;
    };
    const row rows[] = {
        {std::nullopt, 15, 15, false}, {std::nullopt, 0, 1, false}, {"1", 15, 1, false},
        {"4", 15, 4, false},           {"64", 2, 64, false},        {"1024", 15, 1024, false},
        {"0", 15, 15, true},           {"1025", 15, 15, true},      {"-2", 15, 15, true},
        {"", 8, 8, true},              {"4 ", 8, 8, true},          {"vier", 8, 8, true},
        {"99999999999999999999", 8, 8, true},                      {std::nullopt, 5000, 1024, false},
    };
    for (const row& r : rows) {
        std::string complaint;
        EXPECT_EQ(threadcount(r.setting, r.cores, complaint), r.want) << r.setting.value_or("(none)");
        EXPECT_EQ(!complaint.empty(), r.complains) << r.setting.value_or("(none)") << ": " << complaint;
    }
}

namespace {

// A host with helpers of its own that work as a page's workers do: from the
// job's bytes alone, one piece after another. They give up after failafter
// pieces, or have none at all (failafter < 0).
struct helpinghost final : mw::Host {
    int failafter = 1 << 30;
    int stopafter = 1 << 30;  // pieces delivered before the program is asked to stop
    int delivered = 0;
    std::string kernel;
    int takekey() override { return 27; }
    bool keyready() override { return false; }
    bool takeescape() override { return delivered >= stopafter; }
    int helpers(const mw::helperjob& job, const std::function<void(int, const uint8_t*)>& deliver,
                const std::function<bool()>& stop) override {
        if (failafter < 0) return -1;
        kernel = job.kernel;
        rowjob rj;
        if (job.input.size() != sizeof rj) return -1;
        std::memcpy(&rj, job.input.data(), sizeof rj);
        std::vector<uint8_t> piece(static_cast<size_t>(job.piecesize));
        for (int i = 0; i < job.count; ++i) {
            if (i == failafter) return i;
            rowcolours(rj, i, widestunit(), piece.data());
            deliver(i, piece.data());
            ++delivered;
            if (stop()) return i + 1;
        }
        return job.count;
    }
};

}  // namespace

TEST(Rows, HostHelpersDrawThePictureAndThePoolOrTheProgramTheRest) {
    // The mirrored default picture and a deep unmirrored one: on helpers that
    // finish, on helpers that fail on the way (the program computes the
    // rest), without helpers (the pool); and stopped after 30 rows.
    const picturespec pictures[] = {
        picture(quadratic, mandelbrot, {-2.6, 1, -1.2, 1.2}, 20),
        picture(cubic, julia, {-2, 2, -1.5, 1.5}, 2000, {0.4, 0.3}, 10),
    };
    rowpool pool(3);
    for (const picturespec& p : pictures) {
        const mapping m = computemapping(p.area, 639, 479);
        calls want;
        scan(p, m, recorder{&want}, true);
        for (int failafter : {1 << 30, 57, 0, -1}) {
            helpinghost h;
            h.failafter = failafter;
            calls got;
            bool finished = false;
            EXPECT_EQ(mw::runprogram(h, [&] {
                finished = scanpicture(p, m, pool, recorder{&got}, [] { return mw::takeescape(); }, widestunit());
                return 0;
            }), 0);
            EXPECT_TRUE(finished) << failafter;
            EXPECT_TRUE(got == want) << p.type << " helpers failing after " << failafter;
            EXPECT_EQ(h.kernel, failafter < 0 ? "" : rowhelper);
            // Taken as whole rows, the helpers' rows and their mirrors; the same pixels.
            helpinghost hr;
            hr.failafter = failafter;
            calls gotrows;
            int rows = 0;
            EXPECT_EQ(mw::runprogram(hr, [&] {
                finished = scanpicture(p, m, pool, rowrecorder{&gotrows, &rows}, [] { return mw::takeescape(); },
                                       widestunit());
                return 0;
            }), 0);
            EXPECT_TRUE(finished) << failafter;
            std::sort(gotrows.begin(), gotrows.end());
            calls sorted = want;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_TRUE(gotrows == sorted) << p.type << " whole rows, helpers failing after " << failafter;
            // The rows after a failure too; the pool hands on single pixels.
            EXPECT_EQ(rows, failafter < 0 ? 0 : computedrows(p, m) * (mirrored(p) ? 2 : 1)) << failafter;
        }
        helpinghost h;
        h.stopafter = 30;
        calls got;
        bool finished = true;
        EXPECT_EQ(mw::runprogram(h, [&] {
            finished = scanpicture(p, m, pool, recorder{&got}, [] { return mw::takeescape(); }, widestunit());
            return 0;
        }), 0);
        EXPECT_FALSE(finished);
        EXPECT_EQ(h.delivered, 30);
        ASSERT_LE(got.size(), want.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
        EXPECT_EQ(got.size(), static_cast<size_t>(30) * 639 * (mirrored(p) ? 2 : 1));
    }
}
