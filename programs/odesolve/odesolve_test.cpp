// The pictures of the runs and the program as a pupil keys it: the dialogs,
// their refusals, the waits of a comparison, the listing offer and printing.
#include "odesolve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "coords.h"
#include "platform/print/hardcopy.h"
#include "model.h"
#include "platform/platform.h"
#include "testing.h"
#include "turtle.h"

using namespace mw;
using namespace odesolve;
using mw::testing::count;

namespace {

// --- drawing in-process ---

// The picture that body draws over the axis cross of equation e's window.
picture drawn(int e, const std::function<void()>& body, const std::string& keys = "") {
    // One key more than the drawing waits for, so that its looks at the
    // keyboard find keys but no Escape.
    headlesshost h(keys + "~");
    EXPECT_EQ(runprogram(h, info, [&] {
        graphstart();
        coordvariant v;
        v.unit = 100;
        v.labels = true;
        plotdefaults(v);
        installwindow(e);
        drawaxes(v);
        body();
        CloseGraph();
        return 0;
    }), 0);
    // Every key the drawing waits for is given, and no more is read.
    EXPECT_EQ(h.exitcode, 0);
    return h.pictures.back();
}

odesolvestate params(int e, method m, double h, int n) {
    odesolvestate s;
    s.equation = e;
    s.chosen = m;
    s.h = h;
    s.n = static_cast<int16_t>(n);
    return s;
}

// The colours found in a box.
std::set<int> colours(const picture& p, int x1, int y1, int x2, int y2) {
    std::set<int> found;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (p.at(x, y) != 0) found.insert(p.at(x, y));
    return found;
}

std::set<int> colours(const picture& p) { return colours(p, 0, 0, p.width - 1, p.height - 1); }

// The labels stand 200 pixels left of the right edge, one below the other.
std::set<int> labelcolours(const picture& p, method m) {
    int row = 479 - (m == method::euler ? 120 : m == method::heun ? 100 : 80);
    return colours(p, 439, row, 639, row + 7);
}

// --- whole runs in-process ---

struct session {
    int code;
    std::string transcript;
    std::vector<picture> pictures;
    std::vector<tone> tones;
    std::string printer;
};

session keyed(const std::string& keys) {
    headlesshost h(keys);
    int code = runprogram(h, info, odesolve::run);
    return {code, h.transcript, h.pictures, h.tones, h.printer};
}

// The title's key, the set-up dialog left with Enter and the stock's Enter.
const std::string toequation = "x\n\n";
// Answers to the equation dialog, each "" for Enter alone.
std::string answers(const std::string& e, const std::string& m, const std::string& h, const std::string& n) {
    return e + "\n" + m + "\n" + h + "\n" + n + "\n";
}
// After an equation with an exact solution: its key, no family, the cycle's Enter.
const std::string exactkeys = "x\n\n";
// The set-up dialog left, the end chosen.
const std::string theend = "\ne";

}  // namespace

// --- pictures ---

TEST(Drawing, EulerStepsAlternateTwoColoursInTheEquationsWindow) {
    odesolvestate s = params(1, method::euler, 0.4, 6);
    picture p = drawn(1, [&] {
        EXPECT_EQ(plot().unitx, 107);
        EXPECT_EQ(plot().unity, 106);
        EXPECT_EQ(plot().originx, 214);
        EXPECT_EQ(plot().originy, 267);
        runmethod(s, method::euler, plot().pencolour);
        EXPECT_EQ(GetColor(), 15);
    });
    for (int k = 0; k < 6; ++k) {
        int x = screenx((s.xtable[k] + s.xtable[k + 1]) / 2), y = screeny((s.eulertable[k] + s.eulertable[k + 1]) / 2);
        EXPECT_EQ(colours(p, x - 1, y - 1, x + 1, y + 1).count(3 + k % 2), 1u) << k;
    }
    EXPECT_EQ(labelcolours(p, method::euler), std::set<int>{4});
    EXPECT_TRUE(s.valuesexist);
    EXPECT_FALSE(s.noexactsolution);
}

TEST(Drawing, WithTheYAxisDownTheEquationsWindowIsStillTheScreen) {
    // y down: the window's lower bound stands at row 0, its upper bound at the bottom.
    odesolvestate s = params(1, method::euler, 0.4, 6);
    picture p = drawn(1, [&] {
        plot().ydir = 1;
        installwindow(1);
        EXPECT_DOUBLE_EQ(plot().wintop, -2);
        EXPECT_DOUBLE_EQ(plot().winbottom, 2.5);
        EXPECT_EQ(plot().unity, 106);
        EXPECT_EQ(screeny(-2), 0);
        EXPECT_EQ(screeny(2.5), 477);
        EXPECT_EQ(plot().originx, 214);
        runmethod(s, method::euler, plot().pencolour);
    });
    // The third segment, from x = 0.8 to 1.2, in 15 + 4.
    int x = screenx(1.0), y = screeny((s.eulertable[2] + s.eulertable[3]) / 2);
    EXPECT_EQ(colours(p, x - 1, y - 1, x + 1, y + 1).count(3), 1u);
}

TEST(Drawing, TheStepThatStopsARunColoursTheLabelButDrawsNothing) {
    struct row {
        int e;
        double h;
        int n;
        int label;  // 15 + 4 for an even step, 15 + 5 for an odd one
    };
    const row rows[] = {
        {3, 0.4, 7, 4},      // the sixth step reaches 3200
        {8, -0.25, 6, 3},    // the fifth meets x = 0
        {4, -1, 6, 4},       // the second takes the root of a negative number
        {1, 0.4, 0, 15},     // no step: the pen's colour
        {5, 3, 200, -1},     // far below and above the screen
        {5, 1e30, 200, -1},  // far to the right at once
    };
    for (const row& r : rows) {
        odesolvestate s = params(r.e, method::euler, r.h, r.n);
        picture p = drawn(r.e, [&] { runmethod(s, method::euler, 15); });
        if (r.label >= 0) {
            EXPECT_EQ(labelcolours(p, method::euler), std::set<int>{r.label}) << r.e << " " << r.h;
        }
    }
    // The stopped step of equation 3 would cross the window from (2.0, 268.8): nothing is drawn beyond the fifth point.
    odesolvestate s = params(3, method::euler, 0.4, 6);
    picture p = drawn(3, [&] {
        runmethod(s, method::euler, 15);
        EXPECT_EQ(GetX(), screenx(s.xtable[5]));
        EXPECT_EQ(GetY(), screeny(s.eulertable[5]));
    });
    EXPECT_FALSE(mw::testing::inked(p, screenx(2.0) + 2, 0, screenx(2.4) + 2, 300));
    // The fifth step, to 268.8 far above the window's top of 40, draws its part up to row 0.
    const double xtop = 1.6 + 0.4 * (40 - s.eulertable[4]) / (s.eulertable[5] - s.eulertable[4]);
    EXPECT_EQ(colours(p, screenx(xtop) - 2, 0, screenx(xtop) + 2, 0), std::set<int>{3});
}

TEST(Drawing, AComparisonStacksItsLabelsAndGivesThePenColourBack) {
    struct row {
        int pen;
        int euler, heun, rungekutta;
    };
    for (const row& r : {row{15, 4, 10, 12}, row{14, 3, 9, 11}}) {
        odesolvestate s = params(1, method::comparison, 0.4, 6);
        picture p = drawn(
            1,
            [&] {
                plot().pencolour = static_cast<int16_t>(r.pen);
                SetColor(r.pen);
                runcomparison(s);
                EXPECT_EQ(plot().pencolour, r.pen);
                EXPECT_EQ(GetColor(), r.pen);
            },
            "\n\n\n" + exactkeys);
        EXPECT_EQ(labelcolours(p, method::euler), std::set<int>{r.euler}) << r.pen;
        EXPECT_EQ(labelcolours(p, method::heun), std::set<int>{r.heun}) << r.pen;
        EXPECT_EQ(labelcolours(p, method::rungekutta), std::set<int>{r.rungekutta}) << r.pen;
        for (int k = 0; k <= 6; ++k) EXPECT_EQ(s.exacttable[k], exactsolution(1, 0.4 * k, s.K)) << k;
    }
}

TEST(Drawing, TheFamilyTakesAColourForEachConstant) {
    // Equation 2 from K' = -0.8 in steps of 0.5: Round(2K') = -2, -1, 0, 1, ... added to the pen's 15.
    const std::set<int> family = {13, 14, 1, 6, 7, 8};
    odesolvestate s = params(2, method::euler, 0.4, 6);
    picture with = drawn(2, [&] { runsingle(s, method::euler, 15); }, "xa");
    for (int c : family) EXPECT_EQ(colours(with).count(c), 1u) << c;
    // The family leaves the exact table of the main curve.
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(s.exacttable[k], exactsolution(2, 0.4 * k, 1)) << k;

    odesolvestate alone = params(2, method::euler, 0.4, 6);
    picture without = drawn(2, [&] { runsingle(alone, method::euler, 15); }, "x\n");
    for (int c : family) EXPECT_EQ(colours(without).count(c), 0u) << c;

    // With pen colour 0 the first two curves are 14 and 15, and the last is 0 + 9.
    odesolvestate dark = params(2, method::euler, 0.4, 6);
    picture p = drawn(2, [&] {
        plot().pencolour = 0;
        runsingle(dark, method::euler, 0);
    }, "xa");
    for (int c : {14, 15, 9}) EXPECT_EQ(colours(p).count(c), 1u) << c;
}

TEST(Drawing, WithoutAnExactSolutionOnlyTheMessageFollows) {
    for (int e : {3, 4}) {
        odesolvestate s = params(e, method::euler, 0.4, 6);
        picture p = drawn(e, [&] { runsingle(s, method::euler, 15); });
        EXPECT_TRUE(s.noexactsolution);
        EXPECT_EQ(s.lastexact, -1);
        EXPECT_TRUE(mw::testing::inked(p, 10, 479 - 35, 400, 479 - 28)) << e;
    }
}

// --- the program ---

TEST(Program, EnterAtEveryPromptRunsTheFirstEquationByEuler) {
    session r = keyed(toequation + answers("", "", "", "") + exactkeys + "w\n" + theend);
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.transcript.find("\f              DGL 1. Ordnung numerisch \nAuswahl:\n\n"
                                "<1>             dy/dx = sin 2x  -  2 y sin x\n"
                                "                                              mit  y(0) = 0 \n\n"),
              std::string::npos);
    EXPECT_NE(r.transcript.find("<4>             dy/dx =Wurzel(x+y) \n"
                                "                                              mit  y(1) = 1 \n\n"
                                "<5>             dy/dx =x-y \n"
                                "                                              mit  y(1) = 1 \n"
                                "<6>          ( dy/dx ) hoch 3 = 27 y hoch 2           \n"),
              std::string::npos);
    EXPECT_NE(r.transcript.find("             aber anderere Anfangsbedingungen      y(1) = 1.5 \n\n"
                                "Es gilt  1 , bitte neue Zeichenkette   oder ╝   \n\n\n"
                                "<e> für Verfahren nach EULER\n"
                                "<h> für Verfahren von HEUN , Runge-Kutta (2.Ordnung)\n"
                                "<r> für Verfahren Runge-Kutta (4.Ordnung)\n"
                                "<a> für beide Verfahren im Vergleich\n\n\n"
                                "Es gilt  e , bitte neue Zeichenkette   oder ╝   \n\n"
                                "Schrittweite h : Es gilt 0.400000 , bitte neue real-Zahl   oder ╝   \n"
                                "Schrittzahl  n ; Es gilt 6 , bitte neue Integer-Zahl   oder ╝   \n\n"
                                // The cycle's Enter is echoed into the hidden text screen.
                                "\n\f"
                                "<w>  Werte der vorigen Zeichnung ansehen oder mit ╝  weiter\n\n"
                                "Gewählt war Gleichung 1 .\n\n"
                                "  k    x_k      y_k EULER          Theoretischer Wert\n"
                                "  0   0.00000     0.00000000     theor.:      0.00000000\n"
                                "  1   0.40000     0.00000000     theor.:      0.14013007\n"
                                "  2   0.80000     0.28694244     theor.:      0.37889363\n"),
              std::string::npos)
        << r.transcript;
    EXPECT_NE(r.transcript.find("  6   2.40000    -0.28707974     theor.:     -0.28384634\n" + std::string(73, '_') + "\n"),
              std::string::npos);
    // The equation's window stays for the next set-up dialog.
    EXPECT_NE(r.transcript.find("( 214 / 267 )"), std::string::npos);
    EXPECT_EQ(r.pictures.size(), 2u);  // the size learnt at the start, then the picture
    EXPECT_TRUE(r.tones.empty());
    EXPECT_EQ(r.printer, "");
}

TEST(Program, TheTitleWaitsForOneKeyAndAnExtendedKeyWritesItAgain) {
    session once = keyed("x\ne");
    EXPECT_EQ(once.code, 0);
    EXPECT_EQ(once.transcript.find("\f        ************************************************\n"
                                   "        *                                              *\n"
                                   "        *         Differentialgleichungen              *\n"),
              0u);
    EXPECT_NE(once.transcript.find("        * Taste  ╝  drücken                            *\n\f"), std::string::npos);
    EXPECT_EQ(count(once.transcript, "Differentialgleichungen"), 1);
    // The scan code 55 is a "7": read with its 0, it opens no colour dialog.
    session twice = keyed("{#0}{#55}\ne");
    EXPECT_EQ(twice.code, 0);
    EXPECT_EQ(count(twice.transcript, "Differentialgleichungen"), 2);
    EXPECT_EQ(count(twice.transcript, "Als Farbnummern"), 0);
}

TEST(Program, RefusedAnswersSoundOnceEachAndTheQuestionComesAgain) {
    // Equation 0 and "x", method "b" and "E", step counts 201 and -1.
    session r = keyed(toequation + "0\n{bs}x\n{bs}3\n" + "b\n{bs}E\n{bs}h\n" + "\n" + "201\n-1\n5\n" + "\n" + "w\n" + theend);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.tones.size(), 6u);
    for (const tone& t : r.tones) EXPECT_EQ(t.hz, 220);
    // Each new question shows the last valid answer.
    EXPECT_EQ(count(r.transcript, "Es gilt  1 , bitte neue Zeichenkette"), 3);
    EXPECT_EQ(count(r.transcript, "Es gilt  e , bitte neue Zeichenkette"), 3);
    EXPECT_EQ(count(r.transcript, "Schrittzahl  n ; Es gilt 6 ,"), 3);
    EXPECT_NE(r.transcript.find("Gewählt war Gleichung 3 .\n\n  k    x_k      y_k HEUN           Theoretischer Wert\n"),
              std::string::npos);
    // Heun passes 3200 in its fourth step.
    EXPECT_NE(r.transcript.find("  4   1.600003388748.94851206     theor.: Keine\n_"), std::string::npos);
    EXPECT_NE(r.transcript.find("     theor.: Keine\n"), std::string::npos);
}

TEST(Program, AComparisonWaitsForThreeEntersThenTheExactCurve) {
    const std::string upto = toequation + answers("", "a", "", "");
    session r = keyed(upto + "\n\n\n" + exactkeys + "w\n" + theend);
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.transcript.find("  k    x_k        y_k EULER      y_k HEUN       y_k RUNGE-K.   Theor.Wert\n"
                                "  0   0.00000     0.00000000     0.00000000     0.00000000     0.00000000\n"
                                "  1   0.40000     0.00000000     0.14347122     0.14009737     0.14013007\n"),
              std::string::npos);
    // One Enter short, the keys run out while the program still waits.
    EXPECT_EQ(keyed(upto + "\n\n" + exactkeys + "w\n" + theend).code, 3);
}

TEST(Program, NoListingIsOfferedAfterTheSine) {
    session r = keyed(toequation + answers("", "", "", "") + exactkeys + "\n" + "\ns\n" + "\ne");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(count(r.transcript, "<w>  Werte der vorigen Zeichnung"), 1);
    ASSERT_EQ(r.pictures.size(), 3u);
}

TEST(Program, PrintChoiceDPrintsEveryPictureAsTheScreen) {
    // Entry 7: the colours kept, then "d"; an equation and the sine.
    session r = keyed("x7\n\n\n\nd\n" + answers("", "", "", "") + exactkeys + "\n" + "\ns\n" + "\ne");
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.pictures.size(), 3u);
    const size_t one = mw::testing::hardcopybytes(640, 480);
    ASSERT_EQ(one, 230885u);
    ASSERT_EQ(r.printer.size(), 2 * one);
    for (int i = 0; i < 2; ++i) {
        const picture& shown = r.pictures[i + 1];
        headlesshost h;
        EXPECT_EQ(runprogram(h, [&] {
            graphstart();
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x) PutPixel(x, y, shown.at(x, y));
            hardcopy(false);
            return 0;
        }), 0);
        EXPECT_TRUE(r.printer.compare(i * one, one, h.printer) == 0) << i;
    }
    // Without the choice nothing prints, and no picture asks.
    EXPECT_EQ(keyed(toequation + answers("", "", "", "") + exactkeys + "\n" + theend).printer, "");
}

TEST(Program, FarOffPointsRunCleanInTheExecutable) {
    // Equation 5 falls below -2000 with h = 3 and stops at 4132; with h = 1e30 x runs past every pixel.
    // The second pass starts at the set-up dialog and the stock.
    std::string keys = toequation + answers("5", "", "3", "200") + exactkeys + "w\n" + "\n\n" + answers("", "", "1e30", "") + exactkeys +
           "w\n" + theend;
    scriptedrun r = runbinary(PROGRAM_BIN, keys);
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 3);
    EXPECT_NE(r.transcript.find("4132.00000000"), std::string::npos);
    EXPECT_NE(r.transcript.find("-2015.00000000"), std::string::npos);
    std::error_code ec;
    std::filesystem::remove_all(r.dir, ec);
}

TEST(Program, EntrySevenAsksTheDisplayModeAndTheColours) {
    // Colour, the pen 14, then "1" back to the menu, which names the mode.
    session colour = keyed("x7f\n\n14\n\n1\n\n" + answers("", "", "", "") + exactkeys + "\n" + theend);
    ASSERT_EQ(colour.code, 0);
    EXPECT_NE(colour.transcript.find("Im Modus SchwarzWeiß  ist mit \n"
                                     "         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich.\n\n"
                                     "Im DGL-Programm lassen sich Zeichenfarben nicht abschalten.\n\n"
                                     "Wähle den Modus  farbig <f> oder  Schwarzweiß <s>\n"
                                     "Es gilt  farbig , bitte neue Zeichenkette   oder ╝   f\n"
                                     "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2\n\n"
                                     "Hintergrundfarbe: Es gilt 0 , bitte neue Integer-Zahl   oder ╝   \n\n"
                                     "Zeichenfarbe    : Es gilt 15 ,"),
              std::string::npos)
        << colour.transcript;
    EXPECT_EQ(count(colour.transcript, "Farben ändern und evt. Edeldruck       < 7 > Modus farbig\n"), 3);
    // The pen 14 steps in 14 + 4 and 14 + 5; the label takes the last step's 3.
    ASSERT_EQ(colour.pictures.size(), 2u);
    EXPECT_EQ(labelcolours(colour.pictures[1], method::euler), std::set<int>{3});

    // Black and white: no colour is asked, the axes turn white.
    session mono = keyed("x7s\n1\n\n" + answers("", "", "", "") + exactkeys + "\n" + theend);
    ASSERT_EQ(mono.code, 0);
    EXPECT_EQ(count(mono.transcript, "Hintergrundfarbe"), 0);
    EXPECT_EQ(count(mono.transcript, "< 7 > Modus schwarz-weiß\n"), 2);
    EXPECT_EQ(mono.pictures[1].at(214, 10), 15);  // the y axis
}
