// The bifurcation program as a pupil keys it: title, instructions and
// model, the questions and their refusals, the picture with its captions,
// the print, and "nochmal".
#include "bifurcation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/print/escp.h"
#include "platform/platform.h"
#include "testing.h"
#include "turtle.h"

using namespace mw;
using namespace mw::testing;

namespace {

// A pass without the instructions: the print answer, the lines of the
// numbers, Enter after the picture, and the answer to "nochmal".
std::string pass(char print, const std::string& lines, char again) {
    // The leading "n" declines the instructions, and the rest follows the order in which run()
    // reads: print answer, numbers, ReadLine() after the picture, loop condition. The title key is
    // missing because title() is called once, before the loop, so callers put it in front of the
    // first pass. The lines must bring their own line ends: pass('x', "2.9\n4\n222\n", 'n') gives
    // "nx2.9\n4\n222\n\nn", where the second of the two line ends is the Enter after the picture.
    return std::string("n") + print + lines + "\n" + again;
}

// What the given drawing alone leaves on a fresh screen.
picture drawn(const std::function<void()>& drawing) {
    // This host gets no keys, so a drawing passed in here must not ask for input.
    headlesshost h;
    // The drawing runs between graphstart() and CloseGraph(), the same bracket run() uses, so that
    // both pictures arise under the same conditions. The check is an EXPECT because gtest's ASSERT
    // macros return without a value and cannot stand in a function that returns a picture.
    EXPECT_EQ(runprogram(h, [&] {
        graphstart();
        drawing();
        CloseGraph();
        return 0;
    }), 0);
    // Returned by value, so the picture outlives the host it was taken from.
    return h.pictures.back();
}

// The arrow and the captions of a picture.
picture captions(const std::string& n, const std::string& v, const std::string& range, bool waterdrop) {
    // Capturing by reference is sound here because drawn() calls the lambda before it returns,
    // while the arguments are still alive. The coordinates are written out again instead of
    // calling drawpicture(), since a comparison with its own output would prove nothing.
    return drawn([&] {
        MoveTo(0, 50);
        LineTo(0, 469);
        LineTo(10, 459);
        OutTextXY(2, 50, "Feigenbaum-Szenario");
        OutTextXY(2, 60, "Stufe ");
        OutTextXY(45, 60, n);
        OutTextXY(2, 70, "Vorlauf ");
        OutTextXY(65, 70, v);
        OutTextXY(2, 80, "Parameter r von ");
        // One string serves as both ends of the range, so this helper suits only passes whose min
        // and max are equal.
        OutTextXY(2, 90, range);
        OutTextXY(2, 100, "bis");
        OutTextXY(2, 110, range);
        OutTextXY(2, 449, "r ");
        if (waterdrop) OutTextXY(2, 130, "Wassertropfenmodell");
    });
}

// Left of the points of r = 3.2 (and of anything else) lie only the arrow and the captions.
bool leftpartequal(const picture& a, const picture& b, int y1 = 0, int y2 = 479) {
    // Both row limits are inclusive, and the defaults cover all 480 rows. A narrower band lets a
    // test look at a single caption and ignore the others.
    for (int y = y1; y <= y2; ++y)
        for (int x = 0; x < 300; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

}  // namespace

TEST(Bifurcation, TextsOfAPass) {
    headlesshost h("f" + pass('x', "2.9\n4\n222\n", 'n'));
    ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0);
    // Position 0 means the transcript must begin with exactly this text; what comes after it is
    // left open and "nochmal" is looked for separately. The typed numbers appear behind their
    // prompts, while the single keys f, n and x leave no trace.
    EXPECT_EQ(h.transcript.find("\f\n\n\n\n                 Feigenbaumscenario\n"
                                "************************************************************\n"
                                "************************************************************\n"
                                "Drücke   s   , wenn du einen Schwarz-Weiß-Monitor hast.\n"
                                "Drücke   f   oder  ╝ , wenn du einen Farb-Monitor hast.\n"
                                "Anleitung und Modellauswahl (j    /   n oder ╝)?\n"
                                "\f"
                                "Soll die Graphik dann gedruckt werden ?  j  / andere Taste für NEIN \n"
                                "Grenzen für den Parameter r   lohnend z.B. 2.9 < r < 4  \n"
                                "Grenzen r vor dem 1. Chaos                 3.4 < r < 3.6  \n"
                                "Grenzen r für die ersten Inseln          3.57  < r < 3.59  \n"
                                "Grenzen r für die zweitgrößte Insel      3.735 < r < 3.745  \n"
                                "Grenzen r für die ganz große Insel       3.82  < r < 3.87   \n"
                                "\n"
                                "min Wert: 2.9\n"
                                "max Wert: 4\n"
                                "Wie oft soll die Iteration wiederholt werden? (222 z.B.)\n"
                                "222\n"),
              0u)
        << h.transcript;
    EXPECT_NE(h.transcript.find("nochmal (j  oder ╝    /   n)?\n"), std::string::npos) << h.transcript;
    EXPECT_EQ(h.pictures.size(), 1u);
    EXPECT_EQ(h.printer, "");
}

TEST(Bifurcation, InstructionsChooseTheModelAndItStays) {
    const std::string waterdrop = "x3.2\n3.2\n0\n1\n1000\n\n";
    // Three passes: "jw" picks the water drop, then "n" skips the instructions and the model has
    // to stay, then "j" with Enter goes back to the logistic model. The second pass again supplies
    // a pre-run and a number of sequences; had the model been reset, those lines would answer the
    // wrong questions and the counts below would not come out.
    headlesshost h("f" + std::string("jw") + waterdrop + "j" + "n" + waterdrop + "j" + "j\n" + "x3.2\n3.2\n22\n\n" + "n");
    ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0) << h.transcript;
    EXPECT_EQ(count(h.transcript, "Die Folge x(n+1)= r* x(n) *( 1-x(n) )  ,\n"
                                  "die zur logistischen Parabel gehört,\n"
                                  "zeigt für 3 < r < 4\n"
                                  "bei kleinen Änderungen für r große Unterschiede im Verhalten.\n"
                                  "Sie ist nicht kontrahierend, kann aber nicht aus [0,1) heraus.\n\n"
                                  "Von oben nach unten ist eine r-Achse, von links nach rechts\n"
                                  "die x-Achse vorzustellen. Für jeden diskreten r-Wert wird\n"
                                  "die Formel n mal iteriert, dann die nächsten n Werte graphisch\n"
                                  "dargestellt.\n"
                                  "Für große n-Werte (über 1000) dauert es unnötig lange.\n"
                                  "Für kleine n-Werte (unter 20) geht es zwar schnell,\n"
                                  "es zeigen sich aber evt.Nebeneffekte.\n\n"
                                  "Wenn Wasser aus einem Hahn tropft, und der Wasserspiegel\n"
                                  "sich dauernd ändert, muß mann sich vorstellen, daß\n"
                                  "sich r stetig ändert.Dann entsteht aber fast dasselbe \n"
                                  "Feigenbaumdiagramm.\n"
                                  "Dies kann man sich bei Option w ansehen.\n\n"
                                  "Für das Wassertropfenmodell <w> drücken, sonst ╝ \f"),
              2);
    EXPECT_EQ(count(h.transcript, "min Wert: 3.2\nmax Wert: 3.2\n"
                                  "Wie lang soll der Vorlauf im Dunkeln sein ? (0 z.B.)\n0\n"
                                  "Bei kleiner Zahl der Iterationen( Eingabe unten) und\n"
                                  "kleinem Vorlauf lohnt es , mehrere Folgen zu betrachten.\n"
                                  "Anzahl der Folgen im Intervall [0.1, 0.9] ? 1 reicht meist.1\n"
                                  "Wie oft soll die Iteration wiederholt werden? (z.B.100000 oder mehr)\n1000\n"),
              2);
    // The logistic wording of the question belongs to the third pass alone, which shows that Enter
    // after the instructions undid the earlier choice.
    EXPECT_EQ(count(h.transcript, "(222 z.B.)\n22\n"), 1);
    ASSERT_EQ(h.pictures.size(), 3u);
    // The arrow's shaft in column 0 crosses the rows compared below, so it has to be drawn along
    // with the caption.
    const picture caption = drawn([] {
        Line(0, 50, 0, 469);
        OutTextXY(2, 130, "Wassertropfenmodell");
    });
    // Only rows 130 to 137, those of the model's caption, are compared, because the other captions
    // differ from pass to pass. The third picture must differ here: it is logistic and has no such
    // caption.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(leftpartequal(h.pictures[i], caption, 130, 137), i < 2) << i;
}

TEST(Bifurcation, CaptionsShowTheCountsAndTheRange) {
    const struct {
        std::string lines;
        bool waterdrop;
        std::string n, v;
    } rows[] = {
        // The logistic model shows N as its pre-run, wider than 16 bits.
        {"3.2\n3.2\n100000\n", false, "100000", "100000"},
        {"3.2\n3.2\n7\n2\n1000\n", true, "1000", "7"},
        {"3.2\n3.2\n-32768\n2\n$80000000\n", true, "-2147483648", "-32768"},
    };
    for (const auto& row : rows) {
        // pass() always declines the instructions and so cannot choose a model; the water-drop
        // keys are therefore spelled out: f at the title, j, w, then x for no print. In the last
        // row $80000000 is taken as a 32-bit pattern, which is why the caption reads -2147483648.
        const std::string keys = row.waterdrop ? "fjwx" + row.lines + "\nn"
                                               : "f" + pass('x', row.lines, 'n');
        headlesshost h(keys);
        ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0) << row.lines;
        ASSERT_EQ(h.pictures.size(), 1u);
        // The blank before 3.2 holds the place of a minus sign and belongs to the expected text.
        EXPECT_TRUE(leftpartequal(h.pictures[0], captions(row.n, row.v, " 3.2000000000E+00", row.waterdrop)))
            << row.lines;
    }
}

// At r = 3.2 the logistic map settles on two values, (4.2 ± √0.84) / 6.4, about 0.5130 and 0.7995.
// Times 639 these are 327.8 and 510.9, hence columns 328 and 511. The four rows show that Enter at
// the title means colour, and that white comes from either the monitor answer or the wish to
// print.
TEST(Bifurcation, TwoCycleInColourInWhiteAndPrinted) {
    const struct {
        char monitor, print;
        int low, high;  // the colours at columns 328 and 511
    } rows[] = {{'f', 'x', 14, 13}, {'\n', 'n', 14, 13}, {'s', 'x', 15, 15}, {'f', 'j', 15, 15}};
    for (const auto& row : rows) {
        headlesshost h(std::string(1, row.monitor) + pass(row.print, "3.2\n3.2\n222\n", 'n'));
        ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0) << row.monitor << row.print;
        ASSERT_EQ(h.pictures.size(), 1u);
        const picture& p = h.pictures[0];
        // Min and max are equal, so each row of the diagram has the same r and must show the same
        // two points. Counting starts at column 160 to leave out the arrow and the captions.
        for (int y = 50; y <= 469; ++y) {
            int points = 0;
            for (int x = 160; x < 640; ++x) points += p.at(x, y) != 0;
            ASSERT_EQ(points, 2) << y;
            ASSERT_EQ(p.at(328, y), row.low) << y;
            ASSERT_EQ(p.at(511, y), row.high) << y;
        }
        if (row.print != 'j') {
            EXPECT_EQ(h.printer, "");
            continue;
        }
        // The size is asserted first, so that an incomplete print stops here and is not decoded.
        ASSERT_EQ(h.printer.size(), hardcopybytes(640, 480));
        const escppage page = escpdecode(h.printer);
        // Mismatches are summed and checked once, since a separate check for each of the 307200
        // pixels would flood the output on failure. The print lies turned by a quarter: x runs
        // down the page and y from right to left, three dots to a pixel, and + 1 picks the middle
        // dot. Pixel (328, 100) is thus looked up 3 * 379 + 1 = 1138 dots across and 985 down from
        // the margins. Any colour but 0 counts as ink.
        int mismatches = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                mismatches += (page.at(escpleftmargin + 3 * (479 - y) + 1, escptopmargin + 3 * x + 1) != 0) !=
                              (p.at(x, y) != 0);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(Bifurcation, NothingToDrawLeavesArrowAndCaptions) {
    const struct {
        std::string lines;
        std::string n, range;
    } rows[] = {
        {"2.9\n2.9\n0\n", "0", " 2.9000000000E+00"},
        {"2.9\n2.9\n-5\n", "-5", " 2.9000000000E+00"},
        // Every orbit runs away at once, however many steps were asked for.
        {"4.5\n4.5\n2147483647\n", "2147483647", " 4.5000000000E+00"},
        {"-7\n-7\n2147483647\n", "2147483647", "-7.0000000000E+00"},
    };
    for (const auto& row : rows) {
        // With 2147483647 steps the last two rows also rely on the drawing giving up an orbit that
        // has run away; stepping through them all would hold up the test for very long.
        headlesshost h("f" + pass('x', row.lines, 'n'));
        ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0) << row.lines;
        ASSERT_EQ(h.pictures.size(), 1u);
        // N is passed twice because run() copies it into the pre-run for the logistic model.
        const picture want = captions(row.n, row.n, row.range, false);
        EXPECT_TRUE(leftpartequal(h.pictures[0], want)) << row.lines;
        // This takes columns 300 to 639, where the comparison above stops, so together they cover
        // the whole screen.
        EXPECT_FALSE(inked(h.pictures[0], 300, 0, 639, 479)) << row.lines;
    }
}

TEST(Bifurcation, RefusedAnswersSoundTheToneAndAskAgain) {
    const struct {
        std::string keys;  // from the print answer on
        const char* prompt;
        int prompts, tones;
    } rows[] = {
        {"xabc\n2,9\n\n  3.2 3.3 x\n3.2\n222\n", "min Wert: ", 4, 3},
        {"x3.2\n3.2.\n3.2e\n3.2\n222\n", "max Wert: ", 3, 2},
        {"x3.2\n3.2\n2147483648\n-$80000000\n222.0\n222\n", "Wie oft soll", 4, 3},
        {"x3.2\n3.2\n$DE 1\n", "Wie oft soll", 1, 0},  // hexadecimal 222
    };
    for (const auto& row : rows) {
        // "fn" answers the title and the instructions, because the keys of a row start at the
        // print answer.
        headlesshost h("fn" + row.keys + "\nn");
        ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0) << row.keys;
        // Each refusal repeats the prompt and sounds one tone, so prompts are one more than tones.
        // In the first row "abc", "2,9" and the empty line are refused, while "  3.2 3.3 x" passes
        // because its first word is a number.
        EXPECT_EQ(count(h.transcript, row.prompt), row.prompts) << row.keys;
        ASSERT_EQ(static_cast<int>(h.tones.size()), row.tones) << row.keys;
        for (const tone& t : h.tones) EXPECT_TRUE(t.hz == 220 && t.ms == 200);
        // r = 3.2 and N = 222 in the end: the two-cycle in its colours.
        ASSERT_EQ(h.pictures.size(), 1u);
        EXPECT_EQ(h.pictures[0].at(328, 100), 14) << row.keys;
    }
    // The water-drop model's counts are 16-bit.
    headlesshost h("fjwx3.2\n3.2\n32768\n-32769\nx\n-32768\n40000\n2\n222\n\nn");
    ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0);
    // 32768, -32769 and "x" are refused and -32768, the lowest 16-bit value, is taken: four
    // prompts, three tones. The number of sequences adds the fourth tone by refusing 40000 before
    // it takes 2.
    EXPECT_EQ(count(h.transcript, "Wie lang soll der Vorlauf"), 4);
    EXPECT_EQ(count(h.transcript, "1 reicht meist."), 2);
    EXPECT_EQ(h.tones.size(), 4u);
}

TEST(Bifurcation, NochmalRepeatsUntilN) {
    // The answers j, Enter and a capital N all start another pass; only the small n ends the loop,
    // so four pictures are due.
    headlesshost h("f" + pass('x', "3.2\n3.2\n2\n", 'j') + pass('x', "3.2\n3.2\n2\n", '\n') +
                   pass('x', "3.2\n3.2\n2\n", 'N') + pass('x', "3.2\n3.2\n2\n", 'n'));
    ASSERT_EQ(runprogram(h, bifurcation::info, bifurcation::run), 0);
    EXPECT_EQ(h.pictures.size(), 4u);
    EXPECT_EQ(count(h.transcript, "nochmal (j  oder ╝    /   n)?\n"), 4);
}

TEST(Bifurcation, ExecutableDrawsAndPrints) {
    // Here the built executable runs as a process of its own, so its results are read from what it
    // left behind, including the printed page as a PNG in its directory.
    auto r = runbinary(PROGRAM_BIN, "f" + pass('j', "2.9\n4\n222\n", 'n'));
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 1);
    EXPECT_EQ(r.printer.size(), hardcopybytes(640, 480));
    EXPECT_TRUE(std::filesystem::exists(r.dir + "/druck-001.png"));
}

TEST(Bifurcation, ThePointerShowsXAcrossAndRDownTheDiagramOnly) {
    bifurcation::bifurcationstate st;
    st.rmin = 3;
    st.rmax = 4;
    struct row {
        bifurcation::model kind;
        int x, y;
        const char* shown;
    };
    // The middle row works out as 320 / 639 = 0.50078 and 3 + (260 - 50) / (469 - 50) = 3.50119.
    // The water-drop diagram reaches down to row 479, so rmax lies ten rows lower there than in
    // the logistic one.
    const row rows[] = {
        {bifurcation::model::logistic, 0, 50, "x = 0.00000  r = 3.00000"},
        {bifurcation::model::logistic, 639, 469, "x = 1.00000  r = 4.00000"},
        {bifurcation::model::logistic, 320, 260, "x = 0.50078  r = 3.50119"},
        {bifurcation::model::logistic, 320, 470, ""},  // below its last row
        {bifurcation::model::logistic, 320, 49, ""},   // the captions' rows above it
        {bifurcation::model::waterdrop, 0, 479, "x = 0.00000  r = 4.00000"},
    };
    for (const row& r : rows) {
        st.kind = r.kind;
        // The map is given the last column and row, 639 and 479, so that x = 1 falls exactly on
        // the right edge. Outside the diagram the text is empty.
        EXPECT_EQ(mw::pointertext({bifurcation::diagrammap(st, 639, 479)}, r.x, r.y), r.shown) << r.x << "," << r.y;
    }
}
