// The diagrams' arithmetic: colours, the limit of the water-drop model, the
// column of a value, the captions' number format, and whole diagrams
// collected point by point.
#include "diagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace bifurcation;

namespace {

constexpr int W = 639, H = 479;

// The points of a diagram as the screen would keep them: the last one on a pixel wins.
struct collected {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480, 0);
    long points = 0;
    int firstx = -1, firsty = -1;
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + x]; }
};

collected draw(const diagramsettings& d) {
    collected c;
    diagram(d, W, H, [&](int x, int y, int colour) {
        EXPECT_TRUE(x >= 0 && x <= W && y >= 50 && y <= H) << x << "," << y;
        if (c.points++ == 0) c.firstx = x, c.firsty = y;
        c.pixels[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(colour);
    });
    return c;
}

diagramsettings logisticspec(double rmin, double rmax, int32_t n) {
    diagramsettings d;
    d.rmin = rmin, d.rmax = rmax, d.n = n;
    return d;
}

diagramsettings waterdropspec(double rmin, double rmax, int32_t n, int32_t v, int16_t s) {
    diagramsettings d = logisticspec(rmin, rmax, n);
    d.kind = model::waterdrop;
    d.v = v, d.s = s;
    return d;
}

}  // namespace

TEST(Diagram, PointColoursSkipBlackAndDarkGrey) {
    const int want[16] = {3, 1, 2, 3, 4, 5, 6, 7, 3, 9, 10, 11, 12, 13, 14, 15};
    for (int64_t i = 1; i <= 48; ++i) EXPECT_EQ(pointcolour(i, palette::colours), want[i % 16]) << i;
    EXPECT_EQ(pointcolour(2147483647, palette::colours), 15);
    for (int64_t i : {1, 8, 16, 2147483647}) EXPECT_EQ(pointcolour(i, palette::white), 15);
}

TEST(Diagram, WaterDropRunsOneSequenceBeyondHalfAMillionSteps) {
    const struct {
        int16_t s;
        int32_t v, n;
        int sequences;
    } rows[] = {
        {5, 0, 100000, 5},
        {5, 0, 100001, 1},
        {4, 25000, 100000, 4},
        {4, 25001, 100000, 1},
        {2, 0, 2147483647, 1},           // 2^32 - 2, which 32 bits would make -2
        {32767, 32767, 2147483647, 1},
        {-3, 0, 100, -3},                // no sequence at all
        {3, -32768, 100, 3},
    };
    for (const auto& r : rows) EXPECT_EQ(sequencecount(r.s, r.v, r.n), r.sequences) << r.s << " " << r.v << " " << r.n;
}

TEST(Diagram, ColumnRoundsHalvesUpAndLeavesWhatIsOffTheScreen) {
    const double inf = std::numeric_limits<double>::infinity();
    // A width of 1024, so that x = c / 1024 gives back c exactly.
    const struct {
        double c;  // 1024 x
        int column;
    } rows[] = {
        {0, 0}, {2.5, 3}, {2.4999999, 2}, {-0.4999, 0}, {-0.5, -1}, {1023.5, 1024}, {1024.4999, 1024},
        {1024.5, -1}, {1e300, -1}, {-1e300, -1}, {inf, -1}, {-inf, -1}, {std::nan(""), -1},
    };
    for (const auto& r : rows) EXPECT_EQ(column(r.c / 1024, 1024), r.column) << r.c;
    // Exactly on the half, whatever the value that gave it.
    EXPECT_EQ(column(0.5, 639), 320);
    EXPECT_EQ(column(1, 639), 639);
}

TEST(Diagram, CaptionsShowRealsInExponentFormOf17Characters) {
    const struct {
        double v;
        const char* text;
    } rows[] = {
        {2.9, " 2.9000000000E+00"},   {3.57, " 3.5700000000E+00"},  {-2.9, "-2.9000000000E+00"},
        {0, " 0.0000000000E+00"},     {-0.0, " 0.0000000000E+00"},   {1e38, " 1.0000000000E+38"},
        {0.001, " 1.0000000000E-03"}, {9.99999999999, " 1.0000000000E+01"},
    };
    for (const auto& r : rows) EXPECT_EQ(fmtexp(r.v), r.text) << r.v;
}

TEST(Diagram, TwoCycleOfR32OnEveryRow) {
    const collected c = draw(logisticspec(3.2, 3.2, 222));
    for (int y = 50; y <= H - 10; ++y) {
        int points = 0;
        for (int x = 0; x <= W; ++x) points += c.at(x, y) != 0;
        ASSERT_EQ(points, 2) << y;
        // 222 steps in the dark from 0.5 end near the lower point; the even
        // steps come back to it, and the last of them is the 222nd.
        EXPECT_EQ(c.at(328, y), 14) << y;
        EXPECT_EQ(c.at(511, y), 13) << y;
    }
    // Each pixel is handed over once.
    EXPECT_EQ(c.points, 420L * 2);
    for (int y : {0, 49, H - 9, H}) {
        for (int x = 0; x <= W; ++x) ASSERT_EQ(c.at(x, y), 0) << x << "," << y;
    }
}

TEST(Diagram, ARowThatEveryColumnReaches) {
    // Near r = 4 the orbit comes near every value of [0, 1].
    const collected c = draw(logisticspec(3.99999, 3.99999, 30000));
    for (int y : {50, 200, 469}) {
        int points = 0;
        for (int x = 0; x <= W; ++x) points += c.at(x, y) != 0;
        EXPECT_EQ(points, 640) << y;
    }
}

TEST(Diagram, LogisticRowsFollowTheFormula) {
    const int32_t n = 100;
    const collected c = draw(logisticspec(2.9, 3.5, n));
    std::vector<uint8_t> want(640 * 480, 0);
    for (int row = 0; row <= 419; ++row) {
        const double r = 2.9 + (row / 419.0) * (3.5 - 2.9);
        double x = 0.5;
        for (int i = 0; i < n; ++i) x = r * x * (1 - x);
        for (int i = 1; i <= n; ++i) {
            x = r * x * (1 - x);
            int colour = i % 16 == 0 || i % 16 == 8 ? 3 : i % 16;
            want[static_cast<size_t>(row + 50) * 640 + std::lround(639 * x)] = static_cast<uint8_t>(colour);
        }
    }
    EXPECT_TRUE(c.pixels == want);
    // Upside down when rmin is the larger.
    const collected flipped = draw(logisticspec(3.5, 2.9, n));
    for (int row = 0; row <= 419; ++row)
        for (int x = 0; x <= W; ++x) ASSERT_EQ(flipped.at(x, row + 50), c.at(x, 469 - row)) << x << "," << row;
}

TEST(Diagram, NoStepsDrawNothing) {
    for (int32_t n : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(draw(logisticspec(2.9, 4, n)).points, 0) << n;
        EXPECT_EQ(draw(waterdropspec(2.9, 4, n, 0, 1)).points, 0) << n;
    }
}

TEST(Diagram, OrbitsThatRunAwayLeaveTheirRowsEmptyAndEndAtOnce) {
    // The most steps there can be: only stopping each orbit makes this quick.
    const int32_t most = 2147483647;
    EXPECT_EQ(draw(logisticspec(4.01, 1e30, most)).points, 0);
    EXPECT_EQ(draw(logisticspec(-10, -3, most)).points, 0);
    EXPECT_EQ(draw(logisticspec(5, 1e30, most)).points, 0);
    // The first step from 0.9 with r = 4.5 still lands inside.
    EXPECT_EQ(draw(waterdropspec(4.5, 6, most, 0, 1)).points, 1);
    EXPECT_EQ(draw(waterdropspec(4.5, 6, 100, 32767, 3)).points, 0);
    // From 3.9 to 4.5 the rows of r up to 4 fill, those beyond stay empty once
    // the sequence has left [0, 1].
    const collected c = draw(waterdropspec(3.9, 4.5, 100000, 0, 1));
    const int row4 = 50 + static_cast<int>((4 - 3.9) / 0.6 * 429);
    int lastfilled = 0;
    for (int y = 50; y <= H; ++y)
        for (int x = 0; x <= W; ++x)
            if (c.at(x, y)) lastfilled = y;
    EXPECT_GE(lastfilled, row4 - 2);
    EXPECT_LE(lastfilled, row4 + 30);
}

TEST(Diagram, WaterDropSequencesStartSpreadAndItsRowsReachTheBottom) {
    // With r = 2 each sequence falls to 0.5 at once; its first point is
    // 2 x (1 - x) of its start value, in row 50 for large N.
    const struct {
        int16_t s;
        int32_t n;
        int firstx, firsty;
        bool first;  // the first of five sequences, from 0.26: its first point at column 246
    } rows[] = {
        {5, 100000, 246, 50, true},    // starts at 0.26, 0.42, 0.58, 0.74 and 0.9
        {5, 100001, 115, 50, false},   // one sequence, from 0.9
        {1, 10, 115, 93, false},       // row 429 / 10, rounded
    };
    for (const auto& r : rows) {
        const collected c = draw(waterdropspec(2, 2, r.n, 0, r.s));
        EXPECT_EQ(c.firstx, r.firstx) << r.s << " " << r.n;
        EXPECT_EQ(c.firsty, r.firsty) << r.s << " " << r.n;
        EXPECT_EQ(c.at(115, r.firsty), 1) << r.s << " " << r.n;
        EXPECT_EQ(c.at(246, 50) != 0, r.first) << r.s << " " << r.n;
    }
    // Past i = 5005859, i*(H - 50) no longer fits 32 bits: the rows still run down to H.
    const int32_t n = 6000000;
    int lasty = 0;
    bool down = true;
    diagram(waterdropspec(2, 2, n, 0, 1), W, H, [&](int, int y, int) {
        down = down && y >= lasty;
        lasty = y;
    });
    EXPECT_TRUE(down);
    EXPECT_EQ(lasty, H);
}

TEST(Diagram, WaterDropFollowsTheFormulaSequenceAfterSequence) {
    // Three sequences over the chaos, each over the pixels of the one before.
    const int16_t sequences = 3;
    const int32_t n = 30000, v = 7;
    const collected c = draw(waterdropspec(3.5, 4, n, v, sequences));
    std::vector<uint8_t> want(640 * 480, 0);
    for (int s = 1; s <= sequences; ++s) {
        double r = 3.5, x = s * 0.8 / sequences + 0.1;
        for (int i = 0; i < v; ++i) x = r * x * (1 - x);
        for (int i = 1; i <= n; ++i) {
            x = r * x * (1 - x);
            r = 3.5 + static_cast<double>(i) * (4 - 3.5) / n;
            const long row = std::lround(static_cast<double>(i) * 429 / n);
            int colour = i % 16 == 0 || i % 16 == 8 ? 3 : i % 16;
            want[static_cast<size_t>(row + 50) * 640 + std::lround(639 * x)] = static_cast<uint8_t>(colour);
        }
    }
    EXPECT_TRUE(c.pixels == want);
}
