// The staircase in pixels: where it starts, how its rows round, and after how
// many steps a value that runs away ends the observation.
#include "staircase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace logistic;

TEST(Staircase, StartsAtATenthOfTheWayAboveROf1AndInTheMiddleOtherwise) {
    const struct {
        double r, column;
    } rows[] = {{2.8, 60}, {1.0001, 60}, {5.99, 60}, {1, 200}, {0.8, 200}, {-3, 200}};
    for (const auto& row : rows) EXPECT_EQ(startcolumn(row.r), row.column) << row.r;
}

TEST(Staircase, FirstStepOfR28RisesToRow303) {
    const step s = nextstep(2.8, startcolumn(2.8));
    // Column 60 means x = 10/300 = 1/30 and 1 - x = 29/30, so the row is 330 - 27.0667 = 302.9333,
    // which rounds to 303.
    EXPECT_NEAR(s.py, 330 - 300 * 2.8 * (1.0 / 30) * (29.0 / 30), 1e-9);
    EXPECT_EQ(s.ix, 60);
    EXPECT_EQ(s.iy, 303);
    EXPECT_FALSE(s.last);
    // The next value stands where the row meets the diagonal, unrounded.
    EXPECT_DOUBLE_EQ(nextcolumn(s.py), 380 - s.py);
}

TEST(Staircase, RowsRoundHalvesAwayFromZeroAndStayWithinReach) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        long want;
    } rows[] = {{302.5, 303}, {302.49, 302}, {-2.5, -3}, {-2.49, -2}, {1e300, 1 << 30},
                {-1e300, -(1 << 30)}, {inf, 1 << 30}, {-inf, -(1 << 30)}, {std::nan(""), 1 << 30}};
    for (const auto& row : rows) EXPECT_EQ(pixel(row.v), row.want) << row.v;
}

TEST(Staircase, FarBelowOrBeyondSixteenBitsEndsTheObservation) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double py;
        bool ends;
    } rows[] = {
        {2000.49, false}, {2000.5, true}, {38708, true},  // 38708 would be -26828 in 16 bits
        {-2001, false},   {-32768.49, false}, {-32768.5, true}, {-1e9, true},
        {inf, true},      {-inf, true},       {std::nan(""), true},
    };
    for (const auto& row : rows) EXPECT_EQ(endsobservation(row.py), row.ends) << row.py;
}

TEST(Staircase, EscapingValuesEndAfterAFewSteps) {
    const struct {
        double r;
        int steps;  // the step that ends the observation
        // The rounded row of that last step, not the constant lastrow of the namespace, which is
        // the limit it has passed.
        long lastrow;
    } rows[] = {
        {4.1, 7, 9587},
        {4.06, 8, 38708},
        {5.99, 6, 27051},
        {-3, 4, -1052073},  // runs away upwards
        {-2.5, 4, -63924},
    };
    for (const auto& row : rows) {
        double px = startcolumn(row.r);
        int n = 0;
        step s{};
        // The ending step leaves the loop before ++n is reached, so n + 1 counts it as well. The
        // bound of 1000 turns a value that stays in the panel into a failed comparison instead of
        // an endless loop.
        do {
            s = nextstep(row.r, px);
            px = nextcolumn(s.py);
        } while (!s.last && ++n < 1000);
        EXPECT_EQ(n + 1, row.steps) << row.r;
        EXPECT_EQ(s.iy, row.lastrow) << row.r;
    }
}

TEST(Staircase, ValuesOfRUpTo4StayInThePanelForever) {
    // For r from 0 to 4 the peak r/4 is at most 1, so x stays within 0 ... 1. That is row 330 for
    // x = 0 up to row 30 for x = 1.
    for (double r : {0.8, 1.0, 2.8, 3.5, 3.9, 4.0}) {
        double px = startcolumn(r);
        for (int n = 0; n < 10000; ++n) {
            const step s = nextstep(r, px);
            ASSERT_FALSE(s.last) << r << " step " << n;
            ASSERT_GE(s.iy, 30) << r;
            ASSERT_LE(s.iy, 330) << r;
            px = nextcolumn(s.py);
        }
    }
}
