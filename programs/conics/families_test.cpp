// The families: the ring pattern against the parity of its relation at every
// pixel, the circles' box, the hyperbolas and what they leave of a and b.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "conicstest.h"
#include "testing.h"

using namespace mw;
using namespace conics;
using conics::test::draw;
using conics::test::has;
using conics::test::noaxes;

namespace {

struct box {
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};

box boxof(const picture& p, int colour) {
    box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) == colour) {
                b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
            }
    return b;
}

}  // namespace

TEST(Families, RingsFollowTheParityOfTheRoundedRelationAtEveryPixel) {
    for (int ydir : {-1, 1}) {
        auto d = draw([](conicsstate& params) { drawentry(params, 'r'); }, [&] {
            if (ydir == 1) turnyaxis();
        });
        long mismatches = 0;
        for (int j = 0; j <= 479; ++j)
            for (int i = 0; i <= 639; ++i) {
                double x = (i - 320) / 20.0, y = (j - 240) / 20.0;
                long long k = std::llround(std::fabs(std::sin(x) * std::sin(x) + y * y));
                mismatches += d.pic.at(i, j) != (k % 2 == 0 ? 15 : 0);
            }
        EXPECT_EQ(mismatches, 0) << ydir;
    }
    EXPECT_EQ(ringcolour(0.49), 15);
    EXPECT_EQ(ringcolour(0.5), 16);  // halves away from zero
    EXPECT_EQ(ringcolour(-2.5), 16);  // by magnitude
    EXPECT_EQ(ringcolour(-3.4), 16);
    EXPECT_EQ(ringcolour(1e30), 15);
    // A pixel without a value shows the background.
    EXPECT_EQ(ringcolour(std::numeric_limits<double>::quiet_NaN()), 16);
}

TEST(Families, CirclesFillTheBoxFrom20To620And20To460) {
    auto d = draw([](conicsstate& params) { drawentry(params, 'k'); }, noaxes);
    box b = boxof(d.pic, 14);
    EXPECT_EQ(b.x1, 20);
    EXPECT_EQ(b.y1, 20);
    EXPECT_EQ(b.x2, 620);
    EXPECT_EQ(b.y2, 460);
    EXPECT_FALSE(has(d.pic, 15));
    EXPECT_EQ(d.pic.at(80 + 10, 240), 14);  // the smallest circle round (−4, 0): radius 10 pixels
    // Mirrored x axis: the same circles, round the centres swapped.
    auto mirrored = draw([](conicsstate& params) { drawentry(params, 'k'); }, [] {
        noaxes();
        plot().unitx = -20;
    });
    EXPECT_EQ(mirrored.pic.pixels, d.pic.pixels);
    auto mono = draw([](conicsstate& params) { drawentry(params, 'k'); }, [] {
        noaxes();
        plot().colourflag = 0;
    });
    EXPECT_FALSE(has(mono.pic, 14));
    b = boxof(mono.pic, 15);
    EXPECT_EQ(b.x1, 20);
    EXPECT_EQ(b.x2, 620);
}

TEST(Families, AllHyperbolasLeaveAAndBAtTheLastValuesWhileWithCirclesKeepsThem) {
    auto y = draw([](conicsstate& params) {
        drawentry(params, 'y');
        EXPECT_DOUBLE_EQ(params.axisa, 4);
        EXPECT_DOUBLE_EQ(params.axisb, std::sqrt(3.75));
    }, noaxes);
    // Seven hyperbolas with vertices at x = ±0.5 … ±3.5, in the pen colour.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(y.pic.at(320 + 10 * n, 240), 15) << n;
        EXPECT_EQ(y.pic.at(320 - 10 * n, 240), 15) << n;
    }
    EXPECT_EQ(y.pic.at(320, 240), 0);
    EXPECT_EQ(y.pic.at(400, 240), 0);  // no hyperbola with a = 4
    auto z = draw([](conicsstate& params) {
        drawentry(params, 'z');
        EXPECT_DOUBLE_EQ(params.axisa, 15);
        EXPECT_DOUBLE_EQ(params.axisb, 8);
    }, noaxes);
    EXPECT_TRUE(has(z.pic, 14));
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(z.pic.at(320 + 10 * n, 240 - 0), 15) << n;
}
