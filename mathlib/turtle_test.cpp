// The turtle walks in whole pixels, each step rounded on its own; the grid
// overlay puts its lines and numbers at fixed places.
#include "turtle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "headless/headless.h"
#include "platform/screen/graph.h"

using namespace mw;

namespace {

// Runs body on a fresh 640x480 graphics screen with the turtle as graphstart leaves it.
template <class F>
void ongraphics(F body, halfrounding rounding = halfrounding::toeven) {
    headlesshost h;
    int code = runprogram(h, [&] {
        // The whole state is replaced first and the rounding set after it, since the reset would
        // wipe out a rounding chosen earlier; graphstart then has to leave that choice alone.
        turtle = turtlestate{};
        turtle.rounding = rounding;
        graphstart();
        body();
        return 0;
    });
    // The body's own path returns 0, so another code means that the run ended early and later
    // expectations may not have run.
    EXPECT_EQ(code, 0);
}

struct xy {
    int x, y;
    bool operator==(const xy&) const = default;
};
xy position() { return {GetX(), GetY()}; }

// Colours row by row from the top left, so pixel (x, y) is at y * (GetMaxX() + 1) + x; two
// pictures match only if each pixel does.
std::vector<uint8_t> screen() {
    std::vector<uint8_t> s;
    for (int y = 0; y <= GetMaxY(); ++y)
        for (int x = 0; x <= GetMaxX(); ++x) s.push_back(static_cast<uint8_t>(GetPixel(x, y)));
    return s;
}

}  // namespace

TEST(Turtle, SetheadingTakesOffWholeTurnsKeepingTheSign) {
    // Each pair is the heading given and the one kept: -725 loses two turns of -360 and leaves -5,
    // not 355.
    const double rows[][2] = {{-90, -90}, {450, 90}, {-450, -90}, {720, 0}, {-360, 0}, {359.5, 359.5}, {-725, -5}};
    for (const auto& r : rows) {
        setheading(r[0]);
        EXPECT_EQ(turtle.heading, r[1]) << r[0];
    }
    setheading(10);
    // 10 + 400 = 410, less one turn is 50; the left turn by 100 then gives -50, which stays
    // negative.
    turnright(400);
    EXPECT_EQ(turtle.heading, 50);
    turnleft(100);
    EXPECT_EQ(turtle.heading, -50);
}

TEST(Turtle, StepsGoRightAndDownTheScreen) {
    ongraphics([] {
        MoveTo(100, 100);
        forward(10);
        EXPECT_EQ(position(), (xy{110, 100}));
        turnright(90);
        forward(10);
        EXPECT_EQ(position(), (xy{110, 110}));
        EXPECT_EQ(GetPixel(105, 100), 15);
        EXPECT_EQ(GetPixel(110, 105), 15);
        // An absolute heading, not a turn: -90 points up the screen, so y falls from 110 to 105.
        setheading(-90);
        forward(5);
        EXPECT_EQ(position(), (xy{110, 105}));
        // Backwards to the left, the heading unchanged.
        home();
        // home has set the heading to 0 but left the position at (110, 105), so ten steps back end
        // at x = 100.
        back(10);
        EXPECT_EQ(position(), (xy{100, 105}));
        EXPECT_EQ(turtle.heading, 0);
    });
}

TEST(Turtle, EveryStepIsRoundedOnItsOwn) {
    ongraphics([] {
        MoveTo(100, 100);
        setheading(30);
        // Each step moves 10 * cos 30° = 8.66, rounded to 9, across and 5 down, so three steps
        // make 27 and 15.
        for (int i = 0; i < 3; ++i) forward(10);
        EXPECT_EQ(position(), (xy{127, 115}));
        MoveTo(100, 100);
        // MoveTo kept the heading of 30. One step of 30 rounds 25.98 to 26, a pixel less than the
        // three short steps.
        forward(30);
        EXPECT_EQ(position(), (xy{126, 115}));
    });
}

TEST(Turtle, ExactHalvesFollowTheProgramsRounding) {
    struct row {
        double d;
        int toeven, awayfromzero;
    };
    // 2.5 and 0.5 tell the two rules apart; 3.5 goes to 4 under both, and 2.4 is no half at all.
    const row rows[] = {{2.5, 2, 3}, {3.5, 4, 4}, {-2.5, -2, -3}, {0.5, 0, 1}, {2.4, 2, 2}};
    for (const row& r : rows) {
        ongraphics([&] {
            MoveTo(100, 100);
            forward(r.d);
            EXPECT_EQ(GetX() - 100, r.toeven) << r.d;
        });
        ongraphics(
            [&] {
                MoveTo(100, 100);
                forward(r.d);
                EXPECT_EQ(GetX() - 100, r.awayfromzero) << r.d;
            },
            halfrounding::awayfromzero);
    }
}

TEST(Turtle, PenDecidesWhetherAStepDraws) {
    ongraphics([] {
        MoveTo(50, 50);
        forward(0);  // a step of 0 draws its single pixel
        EXPECT_EQ(GetPixel(50, 50), 15);
        EXPECT_EQ(GetPixel(51, 50), 0);
        penup();
        forward(20);
        EXPECT_EQ(position(), (xy{70, 50}));
        EXPECT_EQ(GetPixel(60, 50), 0);
        pendown();
        forward(5);
        EXPECT_EQ(GetPixel(73, 50), 15);
        // A new picture starts pen down and heading right, whatever was before.
        penup();
        setheading(123);
        // Only graphstart runs again here, without the reset in ongraphics, so it must restore
        // heading and pen itself.
        CloseGraph();
        graphstart();
        EXPECT_EQ(turtle.heading, 0);
        EXPECT_TRUE(turtle.pendown);
    });
}

TEST(Turtle, ClearhomeStartsAtTheViewportCornerAndCentrehomeAtTheMiddle) {
    ongraphics([] {
        SetViewPort(100, 200, 300, 400, true);
        MoveTo(50, 50);
        forward(10);
        setheading(77);
        clearhome();
        EXPECT_EQ(GetPixel(55, 50), 0);
        EXPECT_EQ(position(), (xy{0, 0}));
        EXPECT_EQ(turtle.heading, 0);
        forward(5);
        // Coordinates count from the viewport's corner. With the full screen back, the step's end
        // at (5, 0) is read at (105, 200).
        SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
        EXPECT_EQ(GetPixel(105, 200), 15);

        setheading(45);
        centrehome();
        // The start point is fixed at (360, 174), not the exact centre of 640x480.
        EXPECT_EQ(position(), (xy{360, 174}));
        EXPECT_EQ(turtle.heading, 0);
    });
}

TEST(Turtle, RunawayStepsStayDefined) {
    // A huge start size or a heading that is no number must not end the program.
    ongraphics([] {
        MoveTo(10, 10);
        penup();
        // The second step starts from an already huge x, so the sum must stay in the range of int
        // as well as the step.
        forward(1e300);
        forward(1e300);
        EXPECT_GT(GetX(), 1000000);
        back(1e300);
        setheading(std::numeric_limits<double>::infinity());
        forward(10);
        setheading(std::numeric_limits<double>::quiet_NaN());
        forward(10);
    });
}

TEST(Gridoverlay, Width48ShowsTheLinesAndOnlyTheNumbersOnTheScreen) {
    ongraphics([] {
        gridoverlay(48, true);
        std::vector<uint8_t> grid = screen();

        ClearDevice();
        // The last vertical line is at 10 + 13 * 48 = 634; the last horizontal one is at 10 + 9 *
        // 48 = 442, as 490 is off the screen.
        for (int x = 10; x <= 634; x += 48) Line(x, 10, x, 479);
        for (int y = 10; y <= 442; y += 48) Line(10, y, 639, y);
        OutTextXY(68, 0, "Weite 48 Pixel");
        OutTextXY(10, 0, "1");
        OutTextXY(442, 0, "10");
        OutTextXY(0, 12, "1");
        OutTextXY(0, 444, "10");
        EXPECT_TRUE(grid == screen());
        EXPECT_EQ(GetPixel(634, 300), 15);
        EXPECT_EQ(GetPixel(635, 300), 0);
    });
}

TEST(Gridoverlay, LabelWithoutUnitAndNarrowAndHugeWidths) {
    ongraphics([] {
        SetColor(4);
        gridoverlay(100, false);
        std::vector<uint8_t> grid = screen();
        ClearDevice();
        for (int x = 10; x <= 610; x += 100) Line(x, 10, x, 479);
        for (int y = 10; y <= 410; y += 100) Line(10, y, 639, y);
        // The label begins 10 pixels right of the second line: 10 + 100 + 10 = 120, as 68 for
        // width 48.
        OutTextXY(120, 0, "Weite 100");
        OutTextXY(10, 0, "1");
        OutTextXY(0, 12, "1");
        EXPECT_TRUE(grid == screen());
        EXPECT_EQ(GetPixel(10, 300), 4);  // the current colour

        // Every pixel column from 10 on is a grid line; a width past the
        // screen leaves only the lines and numbers at 10.
        ClearDevice();
        gridoverlay(1, true);
        EXPECT_EQ(GetPixel(639, 479), 4);
        ClearDevice();
        // A second line would be at 2000000010, which still fits a 32-bit int; adding the width
        // once more would overflow.
        gridoverlay(2000000000, true);
        EXPECT_EQ(GetPixel(10, 479), 4);
        EXPECT_EQ(GetPixel(639, 10), 4);
        EXPECT_EQ(GetPixel(11, 479), 0);
    });
}
