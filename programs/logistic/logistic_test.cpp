// The logistic program as a pupil keys it: the r prompt, the picture of the
// staircase step by step, the end of an observation, the print and the end.
#include "logistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/print/escp.h"
#include "platform/platform.h"
#include "staircase.h"
#include "testing.h"
#include "turtle.h"

using namespace mw;
using namespace mw::testing;

namespace {

// r, then one key per step (the last one "b" when given), the print offer's
// key and the end offer's key.
std::string pass(const std::string& r, int enters, const std::string& last, char print, char end) {
    return r + "\n" + std::string(enters, '\n') + last + print + end;
}

// The row of the bar top of step n (from 1) for r.
long steprow(double r, int n) {
    double px = logistic::startcolumn(r);
    logistic::step s{};
    for (int i = 0; i < n; ++i) {
        s = logistic::nextstep(r, px);
        px = logistic::nextcolumn(s.py);
    }
    return s.iy;
}

// Whether the page shows screen pixel (x, y) of a 640 x 480 screen as ink.
bool printed(const escppage& page, int x, int y) {
    return page.at(escpleftmargin + 3 * (479 - y) + 1, escptopmargin + 3 * x + 1) != 0;
}

}  // namespace

TEST(Logistic, PromptTakesTheFirstNumberOfItsRangeAndRefusesOtherText) {
    const struct {
        std::string keys;
        double r;
        int prompts, tones;
    } rows[] = {
        {"5.99\n", 5.99, 1, 0},
        {"-3\n", -3, 1, 0},
        {"6\n-3.5\n-3.0001\n2.8\n", 2.8, 4, 0},  // out of range: asked again
        {"2,8\nx\n\n  2.8 9 x\n", 2.8, 4, 3},    // no number: the tone as well
        {"1e3\n.5\n", 0.5, 2, 0},
    };
    for (const auto& row : rows) {
        double r = 0;
        outcome o = run(row.keys, [&] { r = logistic::readr(); });
        EXPECT_EQ(o.code, 0) << row.keys;
        EXPECT_EQ(r, row.r) << row.keys;
        EXPECT_EQ(count(o.transcript, "r eingeben:   "), row.prompts) << row.keys;
        ASSERT_EQ(static_cast<int>(o.tones.size()), row.tones) << row.keys;
        for (const tone& t : o.tones) EXPECT_TRUE(t.hz == 220 && t.ms == 200) << row.keys;
    }
}

TEST(Logistic, TextScreenThenOnePassPerR) {
    headlesshost h(pass("2.8", 2, "b", 'x', 'x') + pass("0.8", 0, "b", 'x', 'e'));
    ASSERT_EQ(runprogram(h, logistic::info, logistic::run), 0);
    const std::string screen =
        "\n+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n"
        "+++++++++++++Logistische Parabel und Logistische Kurve+++++++++++\n"
        "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n\n"
        "Der Parameter r für die logistische Parabel  x(n+1)=r*x(n)(1-x(n)\n"
        "kann frei gewählt werden. \n"
        "Der Startwert liegt jeweils fest.\n"
        "Gegenübergestellt wird die zeitliche Entwicklung der \"Population\",\n"
        "so daß die üblichen logistischen Kurven sichtbar werden.\n\n"
        "++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n\n"
        "lohnende Werte für r :     \n"
        "0.8 1    Typ 1     \n"
        "     1  1.8  2  2.8  3    Typ 2 \n"
        "                     3  3.4  3.46  3.5     Typ 3 \n"
        "                                   3.5   3.72   3.9 4    Typ 4 \n"
        "                                                    4.1    Typ 5\n"
        "r eingeben:   ";
    EXPECT_EQ(count(h.transcript, screen), 2) << h.transcript;
    ASSERT_EQ(h.pictures.size(), 2u);
    // The end offer took the place of the hints.
    EXPECT_TRUE(inked(h.pictures[0], 20, 459, 500, 466));
    EXPECT_FALSE(inked(h.pictures[0], 20, 431, 639, 458));
    // r = 0.8 starts in the middle: the first step rises at column 200.
    EXPECT_EQ(h.pictures[1].at(200, 320), 15);
    EXPECT_EQ(h.pictures[1].at(60, 326), 0);
    EXPECT_EQ(h.pictures[0].at(60, 326), 15);
    // Its parabola begins with a straight line from the origin back to
    // column 1, row 376, which runs a pixel below the curve at column 25.
    EXPECT_EQ(h.pictures[1].at(1, 376), 14);
    EXPECT_EQ(h.pictures[1].at(25, 353), 14);
    EXPECT_EQ(h.pictures[1].at(25, 352), 14);
}

TEST(Logistic, PictureOfR28StepByStep) {
    // One step, then fourteen: the 14th bar stands at column 651, off the screen.
    headlesshost h(pass("2.8", 0, "b", 'x', 'x') + pass("2.8", 13, "b", 'x', 'e'));
    ASSERT_EQ(runprogram(h, logistic::info, logistic::run), 0);
    ASSERT_EQ(h.pictures.size(), 2u);
    const picture& p = h.pictures[0];
    // Axes, diagonal and captions.
    EXPECT_EQ(p.at(200, 330), 15);
    EXPECT_EQ(p.at(50, 100), 15);
    EXPECT_EQ(p.at(500, 330), 15);
    EXPECT_EQ(p.at(370, 100), 15);
    EXPECT_EQ(p.at(200, 180), 15);  // on the diagonal
    EXPECT_TRUE(inked(p, 60, 10, 211, 17));
    EXPECT_TRUE(inked(p, 380, 30, 595, 37));
    // The parabola in yellow.
    EXPECT_EQ(p.at(200, 330 - 210), 14);  // the vertex, 300 r / 4 above the axis
    EXPECT_EQ(p.at(350, 330), 14);
    // The first step: up column 60 to row 303, across to column 77, green down.
    for (int y = 304; y < 330; ++y) EXPECT_EQ(p.at(60, y), 15) << y;
    for (int x = 61; x < 77; ++x) EXPECT_EQ(p.at(x, 303), 15) << x;
    for (int y = 303; y <= 330; ++y) EXPECT_EQ(p.at(77, y), 2) << y;
    // Its bar at column 391, its top joined to the start value's height.
    for (int y = 303; y < 330; ++y) EXPECT_EQ(p.at(391, y), 15) << y;
    EXPECT_EQ(p.at(391, 302), 0);
    EXPECT_EQ(p.at(371, 320), 15);
    EXPECT_FALSE(inked(p, 392, 40, 639, 329));
    // The 13th bar at column 631.
    const picture& q = h.pictures[1];
    const long top13 = steprow(2.8, 13);
    for (long y = top13; y < 330; ++y) EXPECT_EQ(q.at(631, static_cast<int>(y)), 15) << y;
    EXPECT_EQ(q.at(631, static_cast<int>(top13) - 1), 0);
}

TEST(Logistic, ObservationEndsOnBOrWithTheStepThatRunsOffFarBelow) {
    // Exactly the steps given, then the print and end offers: any other count
    // leaves keys for a step or runs out of keys (exit code 3).
    const struct {
        std::string r;
        int steps;
        bool b;  // ended by "b"
    } rows[] = {
        {"4.1", 7, false}, {"4.06", 8, false}, {"-3", 4, false}, {"5.99", 6, false},
        {"2.8", 1, true},  {"2.8", 30, true},
    };
    for (const auto& row : rows) {
        const std::string keys =
            row.b ? pass(row.r, row.steps - 1, "b", 'x', 'e') : pass(row.r, row.steps, "", 'x', 'e');
        headlesshost h(keys);
        EXPECT_EQ(runprogram(h, logistic::info, logistic::run), 0) << row.r << " " << row.steps;
        EXPECT_EQ(count(h.transcript, "r eingeben:"), 1) << row.r;
        // Whatever ends it, the last key is "b" or any other.
        if (!row.b) {
            headlesshost other(pass(row.r, row.steps - 1, "b", 'x', 'e'));
            EXPECT_EQ(runprogram(other, logistic::info, logistic::run), 0) << row.r;
        }
    }
}

TEST(Logistic, ClearboxClearsCornersIncludedAndStopsAtTheScreenEdge) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        graphstart();
        SetFillStyle(SolidFill, 15);
        Bar(0, 0, 639, 479);
        logistic::clearbox(630, 470, 700, 500);
        logistic::clearbox(-5, -5, 0, 0);
        logistic::clearbox(100, 100, 99, 200);  // empty
        logistic::clearbox(200, 201, 300, 200);
        EXPECT_EQ(GetPixel(629, 479), 15);
        EXPECT_EQ(GetPixel(639, 469), 15);
        EXPECT_EQ(GetPixel(630, 470), 0);
        EXPECT_EQ(GetPixel(639, 479), 0);
        EXPECT_EQ(GetPixel(0, 0), 0);
        EXPECT_EQ(GetPixel(1, 0), 15);
        EXPECT_EQ(GetPixel(100, 150), 15);
        EXPECT_EQ(GetPixel(99, 150), 15);
        EXPECT_EQ(GetPixel(250, 200), 15);
        return 0;
    }), 0);
}

TEST(Logistic, DPrintsThePictureWithTheThreeHintLines) {
    headlesshost h(pass("3.5", 20, "b", 'd', 'e'));
    ASSERT_EQ(runprogram(h, logistic::info, logistic::run), 0);
    ASSERT_EQ(h.printer.size(), hardcopybytes(640, 480));
    ASSERT_EQ(h.pictures.size(), 1u);
    const escppage page = escpdecode(h.printer);
    const picture& p = h.pictures[0];
    // Above the hints the screen has not changed since the print.
    int mismatches = 0;
    for (int y = 0; y < 431; ++y)
        for (int x = 0; x < 640; ++x) mismatches += printed(page, x, y) != (p.at(x, y) != 0);
    EXPECT_EQ(mismatches, 0);
    // The three lines at rows 439, 449 and 459, the step hint below them gone:
    // right of the longest print line (59 characters) nothing is printed.
    for (int y : {439, 449, 459}) {
        bool line = false;
        for (int x = 20; x < 100 && !line; ++x)
            for (int dy = 0; dy < 8; ++dy) line = line || printed(page, x, y + dy);
        EXPECT_TRUE(line) << y;
    }
    bool rest = false;
    for (int y = 451; y < 480; ++y)
        for (int x = 20 + 8 * 59; x < 640; ++x) rest = rest || printed(page, x, y);
    EXPECT_FALSE(rest);
    // Any other key prints nothing.
    headlesshost none(pass("3.5", 2, "b", 'D', 'e'));
    ASSERT_EQ(runprogram(none, logistic::info, logistic::run), 0);
    EXPECT_EQ(none.printer, "");
}

TEST(Logistic, ExecutableRunsAPassAndEnds) {
    auto r = runbinary(PROGRAM_BIN, pass("4.06", 8, "", 'd', 'e'));
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 1);
    EXPECT_EQ(r.printer.size(), hardcopybytes(640, 480));
}

TEST(Logistic, ThePointerShowsBothPanelsInTheirOwnCoordinates) {
    const std::vector<pointermap> maps{logistic::parabolamap(), logistic::curvemap()};
    struct row {
        int x, y;
        const char* shown;
    };
    const row rows[] = {
        {50, 330, "x = 0.00000  y = 0.00000"},   // the left panel's origin
        {200, 180, "x = 0.50000  y = 0.50000"},
        {350, 30, "x = 1.00000  y = 1.00000"},   // the diagonal's end
        {391, 105, "n = 1.00000  x = 0.75000"},  // the bar of the first step
        {371, 330, "n = 0.00000  x = 0.00000"},
        {631, 480, ""},                          // below the screen
    };
    for (const row& r : rows) EXPECT_EQ(pointertext(maps, r.x, r.y), r.shown) << r.x << "," << r.y;
}

TEST(Logistic, ACommaInRIsTakenWithTheSettingOnly) {
    const scriptedrun plain = runbinary(PROGRAM_BIN, "2,8\n" + pass("2.8", 2, "b", 'x', 'e'));
    const scriptedrun comma = runbinary(PROGRAM_BIN, pass("2,8", 2, "b", 'x', 'e'), {"MW_KOMMA=1"});
    ASSERT_EQ(plain.exitcode, 0);
    ASSERT_EQ(comma.exitcode, 0);
    EXPECT_EQ(count(plain.transcript, "r eingeben:   "), 2);
    EXPECT_EQ(count(comma.transcript, "r eingeben:   "), 1);
    ASSERT_EQ(comma.picturecount, 1);
    EXPECT_TRUE(comma.file("picture-001.png") == plain.file("picture-001.png"));
    const scriptedrun unclear = runbinary(PROGRAM_BIN, "", {"MW_KOMMA=vielleicht"});
    EXPECT_EQ(unclear.exitcode, 2);
}
