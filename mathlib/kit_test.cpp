// The kit's way for long work to look at the keyboard.
#include "kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "headless/headless.h"
#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"

using namespace mw;

TEST(Escapewatch, LooksEveryGivenUnitsAndStaysStoppedOnceEscaped) {
    // Two looks find nothing ({idle 2}), the third the Escape behind "ab".
    headlesshost h("ab{idle 2}{esc}c");
    long units = 0;
    std::string after;
    int code = runprogram(h, [&] {
        escapewatch watch(100);
        while (!watch.stop()) ++units;
        EXPECT_TRUE(watch.stop());
        EXPECT_TRUE(watch.look());
        for (int i = 0; i < 3; ++i) after += static_cast<char>(ReadKey());
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(units, 299);
    EXPECT_EQ(after, "abc");
}

TEST(Escapewatch, APauseLooksEveryTenMillisecondsAndEndsAtTheEscape) {
    // Four looks find nothing, the fifth, 40 ms into the pause, the Escape.
    headlesshost h("x{idle 4}{esc}");
    bool stopped = false;
    EXPECT_EQ(runprogram(h, [&] {
        escapewatch watch;
        stopped = watch.pause(1000);
        EXPECT_TRUE(watch.pause(1000));  // stopped work pauses no more
        return 0;
    }), 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(h.elapsedms(), 40);
    headlesshost quiet("x");
    EXPECT_EQ(runprogram(quiet, [&] {
        escapewatch watch;
        EXPECT_FALSE(watch.pause(25));
        return 0;
    }), 0);
    EXPECT_EQ(quiet.elapsedms(), 25);
}

TEST(Escapewatch, ABigStepOfWorkLooksAtOnce) {
    headlesshost h("{esc}x");
    int code = runprogram(h, [&] {
        escapewatch watch(1000);
        EXPECT_FALSE(watch.stop(999));
        EXPECT_TRUE(watch.stop(5000));
        return ReadKey() == 'x' ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST(Strokecells, EveryCellAStrokeCrossesOnceInOrderWithoutGaps) {
    struct row {
        int x1, y1, x2, y2;
        std::vector<gridcell> cells;
    };
    const row rows[] = {
        {5, 5, 5, 5, {{0, 0}}},
        {5, 5, 34, 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {34, 5, 5, 5, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {-1, -1, 0, 0, {{-1, -1}, {0, 0}}},  // left of and above pixel 0 count backwards
        {-11, 3, -10, 3, {{-2, 0}, {-1, 0}}},
    };
    for (const row& r : rows) EXPECT_EQ(strokecells(r.x1, r.y1, r.x2, r.y2, 10, 10), r.cells) << r.x1 << "," << r.y1;
    // A long slanted stroke in one report: each cell a neighbour of the one before.
    const std::vector<gridcell> c = strokecells(3, 620, 637, 2, 8, 16);
    ASSERT_GE(c.size(), 80u);
    EXPECT_EQ(c.front(), (gridcell{0, 38}));
    EXPECT_EQ(c.back(), (gridcell{79, 0}));
    for (size_t i = 1; i < c.size(); ++i) {
        EXPECT_LE(std::abs(c[i].column - c[i - 1].column), 1) << i;
        EXPECT_LE(std::abs(c[i].row - c[i - 1].row), 1) << i;
    }
}
