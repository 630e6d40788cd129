// The escape-time computation without a screen: the four recursions, the
// escape loop and its colours, the mapping, and whole scans into memory.
#include "escape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <vector>

#include "mandel.h"
#include "testprint.h"

using namespace mandel;
using enum mandel::recursion;
using enum mandel::picturekind;

namespace {

// A scan caught in memory: colour and how often each pixel was set.
struct canvas {
    int width, height;
    std::vector<int> colour, hits;
    std::vector<int> roworder;  // rows in the order they were first touched
    canvas(int w, int h) : width(w), height(h), colour(w * h, 0), hits(w * h, 0) {}
    void operator()(int x, int y, int c) {
        ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << "," << y;
        colour[y * width + x] = c;
        if (hits[y * width + x]++ == 0 && (roworder.empty() || roworder.back() != y)) roworder.push_back(y);
    }
    int at(int x, int y) const { return colour[y * width + x]; }
    int hitsat(int x, int y) const { return hits[y * width + x]; }
};

mandelstate defaults(recursion type) {
    mandelstate s;
    loaddefaults(s, type);
    return s;
}

canvas scanned(const picturespec& p, int maxy = 479) {
    canvas c(640, maxy + 1);
    scan(p, computemapping(p.area, 639, maxy), c);
    return c;
}

}  // namespace

TEST(Step, EachRecursionGivesItsFormula) {
    const double pi = std::numbers::pi;
    struct row {
        recursion type;
        cpoint c, z, want;
    };
    const row rows[] = {
        {quadratic, {0.5, -0.5}, {1, 2}, {1 - 4 + 0.5, 4 - 0.5}},
        {cubic, {0.25, 0.5}, {1, 1}, {-2 + 0.25, 2 + 0.5}},
        {cubic, {0, 0}, {0, 2}, {0, -8}},  // (2i)^3 = -8i
        {expcubic, {0.5, 0.25}, {1, 0}, {std::exp(1.0) + 0.5, 0.25}},
        // e^(i pi/2) (i pi/2)^3 = i * (-i pi^3/8) = pi^3/8
        {expcubic, {0, 0}, {0, pi / 2}, {pi * pi * pi / 8, 0}},
        // cosh and sinh written out: -0.65 cosh x cos y + 0.832 sinh x sin y in the real part.
        {januar, {0.1, -0.2}, {0.3, 0.7},
         {-0.65 * std::cosh(0.3) * std::cos(0.7) + 0.832 * std::sinh(0.3) * std::sin(0.7) + 0.1,
          -0.65 * std::cosh(0.3) * std::cos(0.7) - 0.832 * std::sinh(0.3) * std::sin(0.7) - 0.2}},
    };
    for (const row& r : rows) {
        const cpoint got = complexstep(r.type, r.c, r.z);
        EXPECT_NEAR(got.x, r.want.x, 1e-12) << r.type;
        EXPECT_NEAR(got.y, r.want.y, 1e-12) << r.type;
    }
}

TEST(Escape, CountsTheStepsUntilTheBoundIsLeft) {
    struct row {
        recursion type;
        cpoint z, c;
        double bound;
        int depth, want;
    };
    const row rows[] = {
        {quadratic, {0, 0}, {1, 0}, 4, 20, 4},     // 0, 1, 2, 5: 25 > 16 at the fourth count
        {quadratic, {0, 0}, {0, 0}, 4, 20, 20},    // stays at 0: bounded
        {quadratic, {3, 3}, {3, 3}, 4, 20, 1},     // outside from the start
        {quadratic, {2, 0}, {0, 0}, 2, 20, 2},     // |z| = bound is still inside; 4 > 2 leaves
        {quadratic, {0, 0}, {0, 0}, 4, 1, 1},      // depth 1: no step at all
        {quadratic, {9, 9}, {9, 9}, 4, 0, 1},      // depth 0 or below: the loop never runs
        {quadratic, {9, 9}, {9, 9}, 4, -5, 1},
        {cubic, {0, 0}, {0, 0}, 10, 20, 20},
        {januar, {30, 0}, {0, 0}, 20, 12, 1},
    };
    for (const row& r : rows)
        EXPECT_EQ(escapecount(r.type, r.z, r.c, r.bound, r.depth), r.want)
            << r.type << " z=" << r.z.x << "," << r.z.y << " c=" << r.c.x << "," << r.c.y;
}

TEST(Escape, ValuesThatOverflowOrStopBeingNumbersEscape) {
    // e^800 overflows; with y = 0 the imaginary part becomes inf * 0.
    const cpoint far{800, 0};
    const cpoint next = complexstep(expcubic, {0, 0}, far);
    ASSERT_TRUE(std::isnan(next.y));
    EXPECT_EQ(escapecount(expcubic, far, {0, 0}, 1e38, 1000), 2);
    // Type 5 divides by e^x, which is 0 far to the left.
    EXPECT_EQ(escapecount(januar, {-800, 0}, {0, 0}, 1e38, 1000), 2);
    // A bound beyond every value still ends the loop once the squares overflow.
    EXPECT_LT(escapecount(quadratic, {2, 2}, {2, 2}, 1.7e38, 32767), 20);
    EXPECT_LT(escapecount(cubic, {1, 1}, {1, 1}, 1.7e38, 32767), 20);
}

TEST(Escape, PairedSequencesCountAsEachAlone) {
    // Pairs that part at different counts, in either order, stay together to
    // the end, start outside, or run into overflow while the other goes on;
    // watched for cycles, also when one of them cycles and the other goes on
    // or escapes late, and at depths round the count where watching begins.
    struct row {
        recursion type;
        cpoint z0, z1;
        double bound;
        int depth;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const row rows[] = {
        {quadratic, {0, 0}, {1, 0}, 4, 20},        {quadratic, {1, 0}, {0, 0}, 4, 20},
        {quadratic, {0.3, 0.5}, {-0.1, 0.2}, 4, 1000},
        {quadratic, {3, 3}, {0, 0}, 4, 20},        {quadratic, {0, 0}, {0, 0}, 4, 1},
        {quadratic, {9, 9}, {0, 0}, 4, 0},         {quadratic, {2, 2}, {0.25, 0}, 1.7e38, 500},
        {cubic, {0.5, 0.5}, {1, 1}, 10, 20},   {expcubic, {800, 0}, {0.1, 0.1}, 1e38, 100},
        {expcubic, {0.9, 0}, {-0.5, 0.2}, 12, 12}, {januar, {-800, 0}, {0.3, 2}, 1e38, 100},
        {januar, {0.2, 4}, {-1, 6}, 20, 12},    {quadratic, {inf, 0}, {0.1, 0}, 4, 20},
        {quadratic, {-0.1, 0.1}, {0.3, 0.5}, 4, 20000},  {quadratic, {0.3, 0.5}, {-0.1, 0.1}, 4, 20000},
        {quadratic, {-1, 0.05}, {-0.1, 0.1}, 4, 20000},  {quadratic, {-0.75, 0.1}, {-0.1, 0.1}, 4, 5000},
        {quadratic, {-0.1, 0.1}, {-0.1, 0.1}, 4, plainsteps - 1}, {quadratic, {-0.1, 0.1}, {-1, 0}, 4, plainsteps},
        {quadratic, {-0.1, 0.1}, {-1, 0}, 4, plainsteps + 1},     {quadratic, {-0.1, 0.1}, {-1, 0}, 4, plainsteps + 2},
        {cubic, {0.1, 0.1}, {0.5, 0.6}, 10, 5000},       {expcubic, {0.1, 0.1}, {-0.2, 0.3}, 12, 5000},
        {januar, {0.1, 0.1}, {-1.5, 2}, 20, 5000},       {quadratic, {0.25, 0}, {0.2501, 0}, 4, 3000},
    };
    for (const row& r : rows) {
        const double b2 = r.bound * r.bound;
        for (bool julia : {false, true})
            for (bool watch : {false, true}) {
                const cpoint c0 = julia ? cpoint{-1, 0.35} : r.z0, c1 = julia ? cpoint{-1, 0.35} : r.z1;
                int k0 = -1, k1 = -1;
                switch (r.type) {
                    case cubic: escapepair<cubic>(r.z0, c0, r.z1, c1, b2, r.depth, k0, k1, watch); break;
                    case expcubic: escapepair<expcubic>(r.z0, c0, r.z1, c1, b2, r.depth, k0, k1, watch); break;
                    case januar: escapepair<januar>(r.z0, c0, r.z1, c1, b2, r.depth, k0, k1, watch); break;
                    default: escapepair<quadratic>(r.z0, c0, r.z1, c1, b2, r.depth, k0, k1, watch); break;
                }
                EXPECT_EQ(k0, escapecount(r.type, r.z0, c0, r.bound, r.depth))
                    << r.type << " " << r.z0.x << "," << r.z0.y << " depth " << r.depth << " watch " << watch;
                EXPECT_EQ(k1, escapecount(r.type, r.z1, c1, r.bound, r.depth))
                    << r.type << " " << r.z1.x << "," << r.z1.y << " depth " << r.depth << " watch " << watch;
            }
    }
}

TEST(Escape, WatchedSequencesThatComeBackStopAtOnce) {
    // At the largest depth there is, a bounded sequence that was not found
    // to come back would take billions of steps; each of these settles on a
    // cycle (a fixed point, period 2, period 3, the other formulas' own) and
    // counts as bounded at once. A sequence that escapes is never taken for one.
    struct row {
        recursion type;
        cpoint z, c;
        double bound;
        int want;
    };
    const int deepest = std::numeric_limits<int>::max();
    const row rows[] = {
        {quadratic, {0, 0}, {-0.1, 0.1}, 4, deepest},
        {quadratic, {0, 0}, {-1, 0.05}, 4, deepest},
        {quadratic, {0, 0}, {-0.12, 0.75}, 4, deepest},  // the period-3 bulb above the cardioid
        {quadratic, {0, 0}, {0, 0}, 4, deepest},          // 0 comes back after one step
        {cubic, {0, 0}, {0.1, 0.1}, 10, deepest},
        {expcubic, {0.1, 0.1}, {0.1, 0.1}, 12, deepest},
        {quadratic, {0, 0}, {0.2501, 0}, 4, escapecount(quadratic, {0, 0}, {0.2501, 0}, 4, 100000)},
    };
    for (const row& r : rows) {
        int k = -1;
        switch (r.type) {
            case cubic: k = escapewatching<cubic>(r.z, r.c, r.bound * r.bound, deepest, 1); break;
            case expcubic: k = escapewatching<expcubic>(r.z, r.c, r.bound * r.bound, deepest, 1); break;
            default: k = escapewatching<quadratic>(r.z, r.c, r.bound * r.bound, deepest, 1); break;
        }
        EXPECT_EQ(k, r.want) << r.type << " c=" << r.c.x << "," << r.c.y;
    }
    // Equal values are equal bits: a value and its signed zero twin are not the same.
    EXPECT_FALSE(samebits({0.0, 0.5}, {-0.0, 0.5}));
    EXPECT_TRUE(samebits({0.1, -0.0}, {0.1, -0.0}));
}

TEST(Colour, BoundedBlackEscapedByCountAndMode) {
    struct row {
        int k, depth, start;
        bool bw;
        int want;
    };
    const row rows[] = {
        {20, 20, 2, false, 0},  {1, 20, 2, false, 3},   {13, 20, 2, false, 15},
        {14, 20, 2, false, 6},  // 16 mod 16 = 0 is shown brown
        {15, 20, 2, false, 1},  {1, 20, -3, false, 14}, // low bits of a negative sum
        {1, 20, -1, false, 6},  {1, 20, 2, true, 15},   {2, 20, 2, true, 0},
        {3, 20, 2, true, 15},   {20, 20, 3, true, 0},   {1, 20, -2, true, 15},
        {1, 0, 2, false, 3},    // depth 0: nothing counts as bounded
    };
    for (const row& r : rows)
        EXPECT_EQ(colourof(r.k, r.depth, r.start, r.bw), r.want) << r.k << " " << r.start << " " << r.bw;
}

TEST(Mapping, CornersOriginAndPointsOfTheRegion) {
    const region r{-2.6, 1, -1.2, 1.2};
    for (int maxy : {479, 349}) {
        const mapping m = computemapping(r, 639, maxy);
        EXPECT_DOUBLE_EQ(m.dx, 3.6 / 639);
        EXPECT_DOUBLE_EQ(m.dy, 2.4 / maxy);
        EXPECT_EQ(screencolumn(m, r, r.xmin), 0);
        EXPECT_EQ(screencolumn(m, r, r.xmax), 639);
        EXPECT_EQ(screenrow(m, r, r.ymax), 0);
        EXPECT_EQ(screenrow(m, r, r.ymin), maxy);
        for (int j = 0; j <= 639; j += 71) EXPECT_EQ(screencolumn(m, r, r.xmin + j * m.dx), j);
        for (int i = 0; i <= maxy; i += 53) EXPECT_EQ(screenrow(m, r, r.ymax - i * m.dy), i);
        EXPECT_EQ(screencolumn(m, r, -1), 284);
        EXPECT_EQ(std::abs(m.originrow - maxy / 2.0), 0.5);
    }
    const mapping m = computemapping(r, 639, 479);
    EXPECT_EQ(screenrow(m, r, 0.35), 170);  // 169.65
    // Far-off and undefined points stay whole numbers well inside the int range.
    for (double v : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        const int col = screencolumn(m, r, v);
        EXPECT_GE(std::abs(static_cast<long>(col)), 1L << 29) << v;
        EXPECT_LT(std::abs(static_cast<long>(col)), 1L << 31) << v;
    }
}

TEST(Scan, DefaultPictureIsMirroredWithItsMainCardioidBlack) {
    const mandelstate s = defaults(quadratic);
    const picturespec p = specof(s, mandelbrot);
    ASSERT_TRUE(mirrored(p));
    const canvas c = scanned(p);
    for (int i = 0; i < 480; ++i)
        for (int j = 0; j < 640; ++j) {
            ASSERT_EQ(c.hitsat(j, i), j < 639 ? 1 : 0) << j << "," << i;
            ASSERT_EQ(c.at(j, i), c.at(j, 479 - i)) << j << "," << i;
        }
    // Computed rows 0..239 from the top, each mirrored at once.
    ASSERT_GE(c.roworder.size(), 2u);
    EXPECT_EQ(c.roworder[0], 0);
    EXPECT_EQ(c.roworder[1], 479);
    const mapping m = computemapping(p.area, 639, 479);
    for (cpoint z : {cpoint{0, 0}, cpoint{-0.2, 0.3}, cpoint{0.1, -0.1}, cpoint{-1, 0}})
        EXPECT_EQ(c.at(screencolumn(m, p.area, z.x), screenrow(m, p.area, z.y)), 0) << z.x << "," << z.y;
    // Far outside the set points escape early; the corner escapes at the third count.
    EXPECT_EQ(c.at(0, 0), colourof(escapecount(quadratic, {-2.6, 1.2}, {-2.6, 1.2}, 4, 20), 20, 2, false));
    EXPECT_NE(c.at(0, 0), 0);
}

TEST(Scan, OnlySymmetricMandelbrotRegionsOfTheSymmetricFormulasAreMirrored) {
    struct row {
        recursion type;
        picturekind kind;
        region area;
        bool mirror;
    };
    const row rows[] = {
        {quadratic, mandelbrot, {-2.6, 1, -1.2, 1.2}, true},  {cubic, mandelbrot, {-2, 2, -1.5, 1.5}, true},
        {expcubic, mandelbrot, {-3, 1, -5, 5}, true},        {januar, mandelbrot, {-3.5, 3.5, 0, 8}, false},
        {januar, mandelbrot, {-3.5, 3.5, -4, 4}, false},   {quadratic, mandelbrot, {-2.6, 1, -1.2, 1.3}, false},
        {quadratic, julia, {-1.8, 1.8, -1.6, 1.6}, false},
    };
    for (const row& r : rows) {
        picturespec p;
        p.type = r.type;
        p.kind = r.kind;
        p.area = r.area;
        EXPECT_EQ(mirrored(p), r.mirror) << r.type << r.kind;
    }
}

TEST(Scan, UnmirroredPicturesComputeEveryRowFromTheTop) {
    mandelstate s = defaults(quadratic);
    s.mregion.ymax = 1.3;
    mandelstate five = defaults(januar);
    for (const picturespec& p : {specof(s, mandelbrot), specof(five, mandelbrot), specof(s, julia)}) {
        const canvas c = scanned(p);
        std::vector<int> rows(480);
        for (int i = 0; i < 480; ++i) rows[i] = i;
        EXPECT_EQ(c.roworder, rows) << p.type << p.kind;
        for (int i = 0; i < 480; ++i) {
            ASSERT_EQ(c.hitsat(638, i), 1);
            ASSERT_EQ(c.hitsat(639, i), 0);
        }
    }
    // The type 5 picture is not a mirror image.
    const canvas c = scanned(specof(five, mandelbrot));
    int differ = 0;
    for (int i = 0; i < 240; ++i)
        for (int j = 0; j < 639; ++j) differ += c.at(j, i) != c.at(j, 479 - i);
    EXPECT_GT(differ, 1000);
}

TEST(Scan, DepthOneAllBlackDepthZeroAllOneColour) {
    struct row {
        int16_t depth, start;
        int want;
    };
    for (const row& r : {row{1, 2, 0}, row{0, 2, 3}, row{-7, 2, 3}, row{0, 15, 6}}) {
        mandelstate s = defaults(cubic);
        s.mit.depth = r.depth;
        s.mit.startcolour = r.start;
        const canvas c = scanned(specof(s, mandelbrot));
        std::set<int> colours;
        for (int i = 0; i < 480; ++i)
            for (int j = 0; j < 639; ++j) colours.insert(c.at(j, i));
        EXPECT_EQ(colours, std::set<int>{r.want}) << r.depth << " " << r.start;
    }
}

TEST(Scan, BlackAndWhiteBandsFollowTheCount) {
    mandelstate s = defaults(quadratic);
    s.blackwhite = true;
    const picturespec p = specof(s, julia);
    const mapping m = computemapping(p.area, 639, 479);
    const canvas c = scanned(p);
    std::set<int> colours;
    for (int i = 0; i < 480; i += 3)
        for (int j = 0; j < 639; j += 3) {
            const cpoint z{p.area.xmin + j * m.dx, p.area.ymax - i * m.dy};
            const int k = escapecount(quadratic, z, p.c, 4, 20);
            ASSERT_EQ(c.at(j, i), k == 20 || k % 2 == 0 ? 0 : 15) << j << "," << i;
            colours.insert(c.at(j, i));
        }
    EXPECT_EQ(colours, (std::set<int>{0, 15}));
}

TEST(Scan, HugeBoundWithExponentialRecursionFinishes) {
    mandelstate s = defaults(expcubic);
    s.mit.bound = 1.7e38;
    s.mit.depth = 60;
    const picturespec p = specof(s, mandelbrot);
    const canvas c = scanned(p, 349);
    // On the real axis right of the origin e^x z^3 grows until it overflows.
    const mapping m = computemapping(p.area, 639, 349);
    EXPECT_NE(c.at(screencolumn(m, p.area, 0.9), screenrow(m, p.area, 0)), 0);
    EXPECT_EQ(c.at(screencolumn(m, p.area, 0), screenrow(m, p.area, 0)), 0);
}

TEST(Scan, EveryPixelHasTheColourOfItsOwnCount) {
    // The scan works pixels in pairs; each must still get the colour its own
    // sequence gives, in every formula and kind, also near the set's edge and
    // where the values overflow.
    for (recursion type : {quadratic, cubic, expcubic, januar})
        for (picturekind kind : {mandelbrot, julia}) {
            mandelstate s = defaults(type);
            s.blackwhite = type == cubic;
            if (type == quadratic && kind == mandelbrot) s.mregion = {-0.8, -0.7, 0.0625, 0.1375}, s.mit.depth = 200;
            if (type == expcubic) s.mit.bound = s.jit.bound = 1.7e38;
            const picturespec p = specof(s, kind);
            const mapping m = computemapping(p.area, 639, 479);
            const canvas c = scanned(p);
            for (int i = 0; i < 480; ++i)
                for (int j = 0; j < 639; ++j) {
                    const cpoint z{p.area.xmin + j * m.dx, mirrored(p) && i > 239 ? p.area.ymax - (479 - i) * m.dy
                                                                                   : p.area.ymax - i * m.dy};
                    const int k = escapecount(type, z, kind == mandelbrot ? z : p.c, p.it.bound, p.it.depth);
                    ASSERT_EQ(c.at(j, i), colourof(k, p.it.depth, p.it.startcolour, p.blackwhite))
                        << type << kind << " " << j << "," << i;
                }
        }
}
