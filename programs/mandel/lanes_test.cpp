// The escape loop on the vector units: whole pictures, pixel for pixel, as
// the scalar loop draws them, for every recursion and kind, shallow and deep,
// inside the sets, on their boundaries and far outside; and the choice of
// the unit from the MW_SIMD setting.
#include "lanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escape.h"
#include "rows.h"
#include "testprint.h"

using namespace mandel;
using enum mandel::recursion;
using enum mandel::picturekind;

namespace {

struct place {
    const char* what;
    region area;
    cpoint c;  // the Julia point of Julia pictures
};

struct typecase {
    recursion type;
    double bound;
    place mandelbrot[3], julia[3];  // inside, on the boundary, far outside
};

const typecase table[] = {
    {quadratic,
     4,
     {{"inside", {-0.45, 0.15, -0.2, 0.25}, {}},
      {"boundary", {-0.8, -0.7, 0.0625, 0.1375}, {}},
      {"outside", {2, 3, 1.5, 2.5}, {}}},
     {{"inside", {-0.3, 0.3, -0.2, 0.2}, {-0.1, 0.1}},
      {"boundary", {-1.8, 1.8, -1.6, 1.6}, {-0.123, 0.745}},
      {"outside", {2, 3, 1.5, 2.5}, {-1, 0.35}}}},
    {cubic,
     10,
     {{"inside", {-0.3, 0.3, -0.2, 0.2}, {}},
      {"boundary", {-0.7, -0.3, 0.6, 0.9}, {}},
      {"outside", {3, 4, 2, 3}, {}}},
     {{"inside", {-0.3, 0.3, -0.2, 0.2}, {0.1, 0.1}},
      {"boundary", {-2, 2, -1.5, 1.5}, {0.4, 0.3}},
      {"outside", {3, 4, 2, 3}, {-1, 1}}}},
    // These two stay on the scalar loop on every unit; their table shows that they do so unharmed.
    {expcubic,
     12,
     {{"inside", {-0.3, 0.3, -0.3, 0.3}, {}}, {"boundary", {-3, 1, -5, 5}, {}}, {"outside", {3, 4, 3, 4}, {}}},
     {{"inside", {-0.1, 0.1, -0.1, 0.1}, {0, 0.7}},
      {"boundary", {-2, 2, -1.5, 1.5}, {0, 0.7}},
      {"outside", {3, 4, 3, 4}, {0, 0.7}}}},
    {januar,
     20,
     {{"inside", {-0.5, 0.5, 3, 4}, {}}, {"boundary", {-3.5, 3.5, 0, 8}, {}}, {"outside", {6, 8, 6, 8}, {}}},
     {{"inside", {-0.5, 0.5, 3, 4}, {-2, 3}},
      {"boundary", {-3.5, 3.5, 0, 8}, {-2, 3}},
      {"outside", {6, 8, 6, 8}, {-2, 3}}}},
};

// A whole picture caught in memory, every pixel's colour.
struct canvas {
    int width;
    std::vector<int> colour;
    canvas(const mapping& m) : width(m.maxx + 1), colour(static_cast<size_t>(m.maxx + 1) * (m.maxy + 1), -1) {}
    void operator()(int x, int y, int c) { colour[static_cast<size_t>(y) * width + x] = c; }
    bool operator==(const canvas&) const = default;
};

// Where two pictures first differ, for the message.
std::string firstdifference(const canvas& a, const canvas& b) {
    for (size_t n = 0; n < a.colour.size(); ++n)
        if (a.colour[n] != b.colour[n])
            return "first at " + std::to_string(n % a.width) + "," + std::to_string(n / a.width) + ": " +
                   std::to_string(a.colour[n]) + " against " + std::to_string(b.colour[n]);
    return "none";
}

// The rows on a pool of threads, which hands on the pixels the scan of one
// thread gives (rows_test.cpp).
canvas drawn(const picturespec& p, const mapping& m, bool watch, vectorunit unit) {
    static rowpool pool(8);
    canvas c(m);
    scanpooled(p, m, pool, c, watch, {}, unit);
    return c;
}

// Every picture of the table on the unit, with and without the watching for
// cycles, against the scalar loop that watches; and the two deep full-size
// pictures of the benchmark, computed on a pool of threads.
void drawsthescalarpictures(vectorunit unit) {
    if (!available(unit)) GTEST_SKIP() << "this processor has no " << unitname(unit);
    for (const typecase& t : table)
        for (picturekind kind : {mandelbrot, julia})
            for (const place& at : kind == mandelbrot ? t.mandelbrot : t.julia)
                for (int16_t depth : {20, 1000, 10000}) {
                    picturespec p;
                    p.type = t.type;
                    p.kind = kind;
                    p.area = at.area;
                    p.c = at.c;
                    p.it = {depth, t.bound, 2};
                    p.blackwhite = depth == 1000;
                    // The exponential recursions cost the most and stay on the scalar loop.
                    const bool scalar = !onlanes(unit, p);
                    const mapping m = scalar ? computemapping(p.area, 63, 47) : computemapping(p.area, 127, 95);
                    const canvas want = drawn(p, m, true, vectorunit::scalar);
                    for (bool watch : {true, false}) {
                        if (scalar && !watch) continue;
                        const canvas got = drawn(p, m, watch, unit);
                        EXPECT_TRUE(got == want) << unitname(unit) << " " << t.type << kind << " " << at.what
                                                 << " depth " << depth << (watch ? " watched" : " unwatched") << ", "
                                                 << firstdifference(got, want);
                    }
                }
    const picturespec big[] = {
        {quadratic, mandelbrot, false, {-0.8, -0.7, 0.0625, 0.1375}, {}, {1000, 4, 2}},
        {quadratic, mandelbrot, false, {-0.45, 0.15, -0.2, 0.25}, {}, {10000, 4, 2}},
        {cubic, julia, false, {-2, 2, -1.5, 1.5}, {0.4, 0.3}, {10000, 10, 2}},
    };
    for (const picturespec& p : big) {
        const mapping m = computemapping(p.area, 639, 479);
        const canvas want = drawn(p, m, true, vectorunit::scalar), got = drawn(p, m, true, unit);
        EXPECT_TRUE(got == want) << unitname(unit) << " " << p.type << p.kind << " depth " << p.it.depth << ", "
                                 << firstdifference(got, want);
    }
}

}  // namespace

TEST(Lanes, FourLanesDrawTheScalarPictures) { drawsthescalarpictures(vectorunit::fourlanes); }
TEST(Lanes, TwoLanesDrawTheScalarPictures) { drawsthescalarpictures(vectorunit::twolanes); }

TEST(Lanes, EdgesOfTheParametersGiveTheScalarCounts) {
    // Depths where no step or a single one is made, a bound whose square
    // overflows (so the values run to infinity and then stop being
    // numbers), a bound of 0, a start colour below zero, and the mirrored
    // default picture, whose middle row is its own mirror image.
    struct edge {
        const char* what;
        picturespec p;
    };
    const region whole{-2.6, 1, -1.2, 1.2};
    const edge edges[] = {
        {"depth 0", {quadratic, mandelbrot, false, whole, {}, {0, 4, 2}}},
        {"depth 1", {quadratic, julia, false, whole, {-1, 0.35}, {1, 4, 2}}},
        {"depth 2", {cubic, mandelbrot, false, whole, {}, {2, 10, 2}}},
        {"depth 65", {quadratic, mandelbrot, false, whole, {}, {65, 4, 2}}},
        {"overflowing bound", {quadratic, mandelbrot, false, whole, {}, {3000, 1e200, 2}}},
        {"overflowing bound", {cubic, julia, false, whole, {0.4, 0.3}, {3000, 1e200, 2}}},
        {"bound 0", {quadratic, julia, false, whole, {0, 0}, {50, 0, 2}}},
        {"negative start colour", {cubic, mandelbrot, true, {-2, 2, -1.5, 1.5}, {}, {200, 10, -7}}},
        {"default picture", {quadratic, mandelbrot, false, whole, {}, {20, 4, 2}}},
    };
    for (vectorunit unit : {vectorunit::twolanes, vectorunit::fourlanes}) {
        if (!available(unit)) {
            std::printf("this processor has no %s: its edges are not tried\n", unitname(unit));
            continue;
        }
        for (const edge& e : edges)
            for (int maxy : {479, 349}) {
                const mapping m = computemapping(e.p.area, 639, maxy);
                const canvas want = drawn(e.p, m, true, vectorunit::scalar), got = drawn(e.p, m, true, unit);
                EXPECT_TRUE(got == want) << unitname(unit) << " " << e.what << " " << maxy << ", "
                                         << firstdifference(got, want);
            }
    }
}

TEST(Lanes, SettingChoosesTheUnit) {
    std::string complaint;
    EXPECT_EQ(unitof(std::nullopt, complaint), widestunit());
    EXPECT_EQ(unitof("auto", complaint), widestunit());
    EXPECT_EQ(unitof("scalar", complaint), vectorunit::scalar);
    EXPECT_EQ(complaint, "");
    for (vectorunit u : {vectorunit::twolanes, vectorunit::fourlanes}) {
        complaint.clear();
        EXPECT_EQ(unitof(unitname(u), complaint), available(u) ? u : widestunit()) << unitname(u);
        EXPECT_EQ(complaint.empty(), available(u)) << complaint;
    }
    for (const char* bad : {"mmx", "", "AVX2", "avx2 "}) {
        complaint.clear();
        EXPECT_EQ(unitof(std::string(bad), complaint), widestunit()) << bad;
        EXPECT_NE(complaint.find("MW_SIMD=" + std::string(bad) + " ist keins von auto, scalar"), std::string::npos)
            << complaint;
    }
    // On x86-64 every processor has two lanes.
#if defined(__x86_64__)
    EXPECT_TRUE(available(vectorunit::twolanes));
    EXPECT_STREQ(unitname(vectorunit::twolanes), "sse2");
    EXPECT_STREQ(unitname(vectorunit::fourlanes), "avx2");
#endif
}
