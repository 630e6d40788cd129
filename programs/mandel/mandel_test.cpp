// mandel as a pupil keys it: menu and dialogs, single pictures, the two
// pages, the parameter panel and the tracking of one sequence.
#include "mandel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "pointerwatch.h"
#include "platform/print/hardcopy.h"
#include "platform/platform.h"
#include "platform/media/png.h"
#include "testing.h"

using namespace mw;
using namespace mw::testing;
using namespace mandel;

namespace {

struct result {
    int code;
    std::string transcript;
    std::vector<picture> pictures;
    std::vector<tone> tones;
    std::string printer;
};

result run(const std::string& keys) {
    headlesshost h(keys);
    const int code = runprogram(h, mandel::info, mandel::run);
    return {code, h.transcript, h.pictures, h.tones, h.printer};
}

// Keys of the dialogs: the Mandelbrot dialog with the whole picture, the
// Julia dialog, each keeping every shown value.
const std::string wholemandelbrot = "\n\n\n\n";
const std::string wholejulia = std::string(9, '\n');

// A line of text as the graphics screen shows it, to compare strips with.
picture rendered(int layout, int x, int y, const std::string& text) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        opengraphics(0, layout);
        OutTextXY(x, y, text);
        CloseGraph();
        return 0;
    }), 0);
    return h.pictures.at(0);
}

}  // namespace

TEST(Mandel, TitleRepeatsForExtendedKeysThenMenuEnds) {
    struct row {
        std::string key;
        int banners;
    };
    for (const row& r : {row{"x", 1}, row{"\n", 1}, row{"{up}", 2}, row{"{f1}", 2}}) {
        const result res = run(r.key + "e");
        EXPECT_EQ(res.code, 0) << r.key;
        EXPECT_EQ(count(res.transcript, "*           J u l i a m e n g e n              *"), r.banners) << r.key;
        EXPECT_EQ(count(res.transcript, "        * Taste  ╝  drücken                            *"), r.banners);
        EXPECT_EQ(count(res.transcript, "****************************   MENÜ   *****************************"), 1);
    }
    const result res = run("x");
    EXPECT_EQ(res.code, 3);  // waits in the menu for a key
    EXPECT_NE(res.transcript.find("  TYP  der Rekursion.                        Es gilt Typ 2 .\n"
                                  "    <2> normale Apfelmännchen-Rekursion, z^2+c\n"),
              std::string::npos);
    EXPECT_NE(res.transcript.find("    <5> \"Januar\"-Rekursion  w*cosh(z)+c    w=-0.832-0.65i\n"), std::string::npos);
}

TEST(Mandel, MenuShowsTypeAndDisplayMode) {
    const result res = run("x3sfs4e");
    ASSERT_EQ(res.code, 0);
    const std::string mode = "                                gewählt ist der Modus ";
    std::vector<std::string> modes, types;
    for (size_t p = res.transcript.find(mode); p != std::string::npos; p = res.transcript.find(mode, p + 1))
        modes.push_back(res.transcript.substr(p + mode.size(), res.transcript.find('\n', p) - p - mode.size()));
    EXPECT_EQ(modes, (std::vector<std::string>{"farbig", "farbig", "schwarz-weiß", "farbig", "schwarz-weiß",
                                               "schwarz-weiß"}));
    EXPECT_EQ(count(res.transcript, "Es gilt Typ 3 ."), 4);
    EXPECT_EQ(count(res.transcript, "Es gilt Typ 4 ."), 1);
}

TEST(Mandel, DefaultPictureMirroredCardioidBlackLastColumnBlack) {
    const result res = run("xa" + wholemandelbrot + " de");
    ASSERT_EQ(res.code, 0);
    ASSERT_EQ(res.pictures.size(), 1u);
    const picture& p = res.pictures[0];
    ASSERT_EQ(p.height, 480);
    // Above the key line every row is the mirror image of its partner.
    for (int i = 11; i <= 468; ++i)
        for (int j = 0; j < 640; ++j) ASSERT_EQ(p.at(j, i), p.at(j, 479 - i)) << j << "," << i;
    for (int i = 0; i <= 468; ++i) ASSERT_EQ(p.at(639, i), 0) << i;
    // (0, 0) and (-0.2, 0.3) of the main cardioid; the left edge escapes at once.
    EXPECT_EQ(p.at(462, 240), 0);
    EXPECT_EQ(p.at(426, 179), 0);
    EXPECT_NE(p.at(0, 240), 0);
    // "d" in colour mode ends the key line and prints nothing.
    EXPECT_TRUE(res.printer.empty());
    EXPECT_NE(res.transcript.find("Iterationstiefe      : Es gilt 20 , bitte neue Integer-Zahl   oder ╝   "),
              std::string::npos);
}

TEST(Mandel, NumbersOverlayDrawsTheAxesOverThePicture) {
    const result res = run("xa" + wholemandelbrot + " zwe");
    ASSERT_EQ(res.code, 0);
    const picture& p = res.pictures.at(0);
    const mapping m = computemapping({-2.6, 1, -1.2, 1.2}, 639, 479);
    int white = 0;
    for (int j = 0; j < 640; ++j) white += p.at(j, m.originrow) == 15;
    EXPECT_GT(white, 600);
    for (int i = 100; i < 460; ++i) ASSERT_EQ(p.at(m.origincolumn, i), 15) << i;
}

TEST(Mandel, TypeFivePictureIsNotMirrored) {
    const result res = run("x5a" + wholemandelbrot + " we");
    ASSERT_EQ(res.code, 0);
    const picture& p = res.pictures.at(0);
    int differ = 0;
    for (int i = 0; i < 229; ++i)
        for (int j = 0; j < 639; ++j) differ += p.at(j, i) != p.at(j, 479 - i);
    EXPECT_GT(differ, 1000);
}

TEST(Mandel, SensibleRangeOnlyForTheOrdinaryRecursion) {
    const std::string line = "Maximal sinnvoller Bereich : x von -2.6  bis 1 \n";
    struct row {
        std::string keys;
        int lines;
    };
    const row rows[] = {
        {"xj" + wholejulia + " we", 2},       // Julia point and region dialog
        {"x3j" + wholejulia + " we", 0},
        {"xab" + std::string(7, '\n') + " we", 1},
        {"x4ab" + std::string(7, '\n') + " we", 0},
        {"xv\n\nj\n\n\neee", 1},              // the Julia point dialog of the tracking
    };
    for (const row& r : rows) {
        const result res = run(r.keys);
        EXPECT_EQ(res.code, 0) << r.keys;
        EXPECT_EQ(count(res.transcript, line), r.lines) << r.keys;
        EXPECT_EQ(count(res.transcript, "Maximal sinnvoller Bereich : y von -1.2  bis 1.2 \n"), r.lines);
    }
}

TEST(Mandel, RegionDialogKeepsCentreRefusesEmptyRegionsTypeKeyResets) {
    // Epsilon 0 and eta 0 are refused with the tone; epsilon 3 alone widens
    // the region about its centre, and the next dialog shows it.
    const std::string first = "xab\n\n0\n3\n0\n\n\n\n\n we";
    const std::string again = "ab" + std::string(7, '\n') + " w";
    const result res = run(first.substr(0, first.size() - 1) + again + "4" + again + "e");
    ASSERT_EQ(res.code, 0);
    ASSERT_EQ(res.tones.size(), 2u);
    EXPECT_EQ(res.tones[0].hz, 220);
    EXPECT_EQ(res.tones[0].ms, 200);
    EXPECT_EQ(count(res.transcript, "Epsilon            : "), 4);
    EXPECT_EQ(count(res.transcript, "Eta errechnet      : "), 4);
    const std::string widened =
        "Eben war: Mittelpunkt  x-Koordinate : -0.80000000\n"
        "          Mittelpunkt  y-Koordinate : 0.00000000\n"
        "          Epsilon in x-Richtung     : 3.00000000\n"
        "          Eta     in y-Richtung     : 2.00000000\n";
    const std::string typefour =
        "Eben war: Mittelpunkt  x-Koordinate : -1.00000000\n"
        "          Mittelpunkt  y-Koordinate : 0.00000000\n"
        "          Epsilon in x-Richtung     : 2.00000000\n"
        "          Eta     in y-Richtung     : 5.00000000\n";
    EXPECT_EQ(count(res.transcript, widened), 1);
    EXPECT_EQ(count(res.transcript, typefour), 1);
    EXPECT_LT(res.transcript.find(widened), res.transcript.find(typefour));
}

TEST(Mandel, EtaOfferedKeepsTheProportionsOfTheRegionBefore) {
    // The default region is 1.8 by 1.2 half sides; Enter at eta keeps the
    // offered value, a typed eta sets its own.
    struct row {
        std::string epsilon, eta;       // typed; empty: Enter
        std::string offered, shownnext;  // eta offered, eta the next dialog shows
    };
    const row rows[] = {
        {"", "", "1.200000", "1.20000000"},
        {"0.9", "", "0.600000", "0.60000000"},
        {"0.02", "", "0.013333", "0.01333333"},
        {"3", "", "2.000000", "2.00000000"},
        {"0.02", "0.5", "0.013333", "0.50000000"},
    };
    for (const row& r : rows) {
        const std::string region = "ab\n\n" + r.epsilon + "\n" + r.eta + "\n\n\n\n w";
        const scriptedrun res = runbinary(PROGRAM_BIN, "x" + region + "ab" + std::string(7, '\n') + " we");
        ASSERT_EQ(res.exitcode, 0) << r.epsilon;
        const std::string prompt = "Eta errechnet      : Es gilt ";
        const size_t first = res.transcript.find(prompt);
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(res.transcript.substr(first + prompt.size(), r.offered.size() + 1), r.offered + " ") << r.epsilon;
        EXPECT_EQ(count(res.transcript.substr(first), "          Eta     in y-Richtung     : " + r.shownnext + "\n"), 1)
            << r.epsilon;
    }
}

TEST(Mandel, WholeSetAfterAZoomIsTheDefaultPicture) {
    // A zoomed picture, then Enter at the question for the whole set: the
    // default picture again, and the region dialog after it offers the whole
    // region; tracking maps its start to the default region as well.
    const std::string zoom = "ab-0.75\n0.1\n0.05\n\n\n\n\n w";
    const std::string whole = "a" + wholemandelbrot + " w";
    const scriptedrun plain = runbinary(PROGRAM_BIN, "x" + whole + "e");
    const scriptedrun zoomed = runbinary(PROGRAM_BIN, "x" + zoom + whole + "ab" + std::string(7, '\n') + " we");
    ASSERT_EQ(plain.exitcode, 0);
    ASSERT_EQ(zoomed.exitcode, 0);
    ASSERT_EQ(zoomed.picturecount, 3);
    EXPECT_FALSE(zoomed.file("picture-001.png") == plain.file("picture-001.png"));
    EXPECT_TRUE(zoomed.file("picture-002.png") == plain.file("picture-001.png"));
    EXPECT_TRUE(zoomed.file("picture-003.png") == plain.file("picture-001.png"));
    EXPECT_EQ(count(zoomed.transcript, "Eben war: Mittelpunkt  x-Koordinate : -0.80000000\n"), 2);
}

TEST(Mandel, EachRegionDialogStandsUnderTheHeadingOfItsKind) {
    // The Mandelbrot region's centre is -0.8 for type 2, the Julia region's 0.
    const std::string mandelbrotheading = "aaaaaaaaaaaaaaaaaaa  Apfelmännchen  aaaaaaaaaaaaaaaaaaaaaaa\n";
    const std::string juliaheading = "jjjjjjjjjjjjjjjjjjj   Julia Menge   jjjjjjjjjjjjjjjjjjjjjjj\n";
    const std::string mandelbrotregion = "Eben war: Mittelpunkt  x-Koordinate : -0.80000000\n";
    const std::string juliaregion = "Eben war: Mittelpunkt  x-Koordinate : 0.00000000\n";
    const std::string regionkeys = std::string("b").append(7, '\n');  // region and iteration of the Mandelbrot dialog
    struct row {
        std::string keys;
        std::vector<char> regions;  // the kinds of the region dialogs in their order
    };
    const row rows[] = {
        {"xbj" + wholejulia + regionkeys + " we", {'j', 'a'}},  // Julia picture first, a new Mandelbrot region
        {"xba" + regionkeys + wholejulia + " we", {'a', 'j'}},
        {"xa" + regionkeys + " we", {'a'}},
        {"xj" + wholejulia + " we", {'j'}},
    };
    for (const row& r : rows) {
        const result res = run(r.keys);
        ASSERT_EQ(res.code, 0) << r.keys;
        const std::string& t = res.transcript;
        std::vector<char> regions;
        for (size_t p = t.find("Bereichswahl"); p != std::string::npos; p = t.find("Bereichswahl", p + 1)) {
            const size_t shown = t.find("Eben war: Mittelpunkt", p);
            ASSERT_NE(shown, std::string::npos);
            const char kind = t.compare(shown, mandelbrotregion.size(), mandelbrotregion) == 0 ? 'a'
                              : t.compare(shown, juliaregion.size(), juliaregion) == 0  ? 'j'
                                                                                        : '?';
            regions.push_back(kind);
            // The last heading and the last cleared screen before the dialog.
            const size_t m = t.rfind(mandelbrotheading, p), j = t.rfind(juliaheading, p);
            const size_t heading = std::max(m == std::string::npos ? 0 : m, j == std::string::npos ? 0 : j);
            EXPECT_EQ(heading == m ? 'a' : 'j', kind) << r.keys;
            EXPECT_LT(t.rfind('\f', p), heading) << r.keys;
        }
        EXPECT_EQ(regions, r.regions) << r.keys;
    }
}

TEST(Mandel, TwoPagesOwnLetterLeavesTheSecondPageEmpty) {
    const result res = run("xba" + wholemandelbrot + wholejulia + " awe");
    ASSERT_EQ(res.code, 0);
    // The normal screen has 480 rows.
    EXPECT_NE(res.transcript.find("nur noch 350 statt 480 Pixel."), std::string::npos);
    ASSERT_EQ(res.pictures.size(), 1u);
    const picture& p = res.pictures[0];
    ASSERT_EQ(p.height, 350);
    EXPECT_FALSE(inked(p, 0, 0, 639, 338));
    const picture line =
        rendered(1, 0, 339, "Zahlen <z>  Druck <d>      kein Graphikexport        Apfelmann <a>  weiter <w>");
    EXPECT_TRUE(rowsequal(p, line, 339, 349));
}

TEST(Mandel, TwoPagesFlipBetweenBothPictures) {
    // Mandelbrot picture on the main page, Julia picture on page 1, then
    // back to the main page, which still holds its picture.
    const result res = run("xba" + wholemandelbrot + wholejulia + " j awe");
    ASSERT_EQ(res.code, 0);
    const picture& p = res.pictures.at(0);
    ASSERT_EQ(p.height, 350);
    mandelstate s;
    loaddefaults(s, recursion::quadratic);
    const picturespec mandelbrot = specof(s, picturekind::mandelbrot);
    picture want = p;
    scan(mandelbrot, computemapping(mandelbrot.area, 639, 349),
         [&](int x, int y, int c) { want.pixels[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(c); });
    EXPECT_TRUE(rowsequal(p, want, 0, 338));
    const picture line =
        rendered(1, 0, 339, "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Juliamenge <j>  weiter <w>");
    EXPECT_TRUE(rowsequal(p, line, 339, 349));
    // The Julia picture starts from the Julia dialog's texts, after the Mandelbrot dialog.
    EXPECT_LT(res.transcript.find("Soll das ganze Apfelmännchen"), res.transcript.find("Julia-Punkt-Wahl"));
}

TEST(Mandel, PanelMovesUpForALowJuliaPoint) {
    struct row {
        std::string keys;
        int top;
    };
    const row rows[] = {
        {"x1j e", 240},
        {"xj\n-1\n\n\n\n\n\n\n\n w1j e", 60},  // Julia point -1 - 1i lies at row 389
    };
    for (const row& r : rows) {
        const result res = run(r.keys);
        ASSERT_EQ(res.code, 0) << r.keys;
        const picture& p = res.pictures.back();
        EXPECT_TRUE(inked(p, 100, r.top + 36, 211, r.top + 43)) << r.top;   // "##############"
        EXPECT_TRUE(inked(p, 330, r.top + 136, 470, r.top + 143)) << r.top; // "Startfarbe"
        const int other = r.top == 60 ? 240 : 60;
        EXPECT_FALSE(inked(p, 100, other + 36, 211, other + 43)) << r.top;
        const picture strip = rendered(2, 90, 469, "Druck <d>  Graphikexport<sh>+<Alt>+<F9>   Start: ╝  Taste drücken"_cp);
        EXPECT_TRUE(rowsequal(p, strip, 469, 479));
    }
}

TEST(Mandel, ParameterDisplayOfBothPagesSaysNoExportOnPageOne) {
    const result res = run("x1bxxe");
    ASSERT_EQ(res.code, 0);
    const picture& p = res.pictures.at(0);
    ASSERT_EQ(p.height, 350);
    picture want = rendered(1, 90, 339, "Druck <d>    kein Graphikexport           Start: ╝  Taste drücken"_cp);
    for (int y = 339; y <= 349; ++y)
        for (int x = 0; x < 100; ++x) want.pixels[static_cast<size_t>(y) * 640 + x] = p.at(x, y);
    EXPECT_TRUE(rowsequal(p, want, 339, 349));
    EXPECT_TRUE(inked(p, 100, 175 + 56, 211, 175 + 63));  // "  Juliamenge" on the Julia page
}

namespace {

// Tracking of the current type's Mandelbrot-type sequence from z0 (x, y),
// followed by the keys given for the drawing.
std::string tracking(const std::string& x, const std::string& y, const std::string& drawing) {
    return "xv\n\na" + x + "\n" + y + "\n\n" + drawing;
}

bool diverged(const picture& p) { return inked(p, 50, 420, 400, 427); }

}  // namespace

TEST(Mandel, TrackingConvergesFromAQuarter) {
    const result res = run(tracking("0.25", "0", " " + std::string(30, ' ') + "ee"));
    ASSERT_EQ(res.code, 0);
    EXPECT_FALSE(diverged(res.pictures.at(0)));
    // The start point is the Julia point until it is typed over.
    EXPECT_NE(res.transcript.find("Eben war:   z0  der Punkt  ( -1.000000 / 0.350000 )"), std::string::npos);
    // The pointers creep towards the fixed point 0.5 on the real axis and never reach it.
    const region r{-2.6, 1, -1.2, 1.2};
    const mapping m = computemapping(r, 639, 479);
    const picture& p = res.pictures[0];
    auto red = [&](double u) {
        for (int i = m.originrow - 1; i <= m.originrow + 1; ++i)
            if (p.at(screencolumn(m, r, u), i) == 4) return true;
        return false;
    };
    EXPECT_TRUE(red(0.4));
    EXPECT_FALSE(red(0.51));
}

TEST(Mandel, TrackingStopsWhenTheSequenceRunsAway) {
    struct row {
        std::string x, y, drawing;
        bool message;
        int code;
    };
    const row rows[] = {
        {"1", "0", "  e", false, 3},   // 1, 2: still within reach
        {"1", "0", "   xe", true, 0},  // 5 lies beyond column 1000: any key ends
        {"0", "100", " xe", true, 0},  // far above the screen
        {"-300", "0", " xe", true, 0}, // far to the left
    };
    for (const row& r : rows) {
        const result res = run(tracking(r.x, r.y, r.drawing));
        EXPECT_EQ(res.code, r.code) << r.x << "," << r.y << " " << r.drawing;
        ASSERT_EQ(res.pictures.size(), 1u);
        EXPECT_EQ(diverged(res.pictures[0]), r.message) << r.x << "," << r.y << " " << r.drawing;
    }
}

TEST(Mandel, TrackingCountsFarOffAndUndefinedValuesAsTooLarge) {
    const region r{-2.6, 1, -1.2, 1.2};
    const mapping m = computemapping(r, 639, 479);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct row {
        double u, v;
        bool far;
    };
    const double col999 = r.xmin + 999 * m.dx, col1000 = r.xmin + 1000 * m.dx;
    const double rowm999 = r.ymax + 999 * m.dy, rowm1000 = r.ymax + 1000 * m.dy;
    const row rows[] = {
        {0, 0, false},       {col999, 0, false},  {col1000, 0, true},  {r.xmin - 999 * m.dx, 0, false},
        {r.xmin - 1000 * m.dx, 0, true},          {0, rowm999, false}, {0, rowm1000, true},
        {0, -10, true},      {inf, 0, true},      {-inf, 0, true},     {0, -inf, true},
        {nan, 0, true},      {0, nan, true},      {1e300, -1e300, true},
    };
    for (const row& w : rows) EXPECT_EQ(toolarge(m, r, {w.u, w.v}), w.far) << w.u << "," << w.v;
}

TEST(Mandel, TrackingInBlackAndWhiteDrawsOnlyWhite) {
    const result res = run("xs" + tracking("0.25", "0.2", std::string(10, ' ') + "ee"));
    ASSERT_EQ(res.code, 0);
    const picture& p = res.pictures.at(0);
    for (int i = 0; i < 480; ++i)
        for (int j = 0; j < 640; ++j) {
            const int c = p.at(j, i);
            ASSERT_TRUE(c == 0 || c == 15 || c == 14) << j << "," << i << " " << c;  // 14: the marker
        }
}

namespace {

// The printer bytes of a hardcopy of the picture, as the print of that screen gives them.
std::string printed(const picture& p) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [&] {
        opengraphics(0, p.height == 350 ? 1 : 2);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) PutPixel(x, y, p.at(x, y));
        hardcopy(false);
        CloseGraph();
        return 0;
    }), 0);
    return h.printer;
}

}  // namespace

TEST(Mandel, PrintKeyPrintsTheScreenInBlackAndWhiteOnly) {
    struct row {
        std::string keys;
        int prints;
        bool last;  // the last print is of the screen that was left at the end
    };
    const row rows[] = {
        {"xsa" + wholemandelbrot + " de", 1, true},               // at the key line: the picture
        {"xsa" + wholemandelbrot + "dwe", 1, false},              // before the picture: the overview
        {"xsa" + wholemandelbrot + " zdde", 1, true},             // over the numbers; the menu ignores "d"
        {"xsba" + wholemandelbrot + wholejulia + " j de", 1, true},  // on page 1 of two
        {"xs1bdde", 2, true},                                     // both parameter pages
        {"xs" + tracking("0.25", "0", "  d ee"), 1, false},       // during the tracking, which goes on
        {"xa" + wholemandelbrot + " de", 0, false},               // colour mode: "d" prints nothing
        {"xs1adde", 1, true},                                     // "d" ends the display; none in the menu
    };
    for (const row& r : rows) {
        const result res = run(r.keys);
        ASSERT_EQ(res.code, 0) << r.keys;
        ASSERT_FALSE(res.pictures.empty()) << r.keys;
        const std::string screen = printed(res.pictures.back());
        EXPECT_EQ(res.printer.size(), r.prints * screen.size()) << r.keys;
        if (r.last && res.printer.size() >= screen.size()) {
            EXPECT_TRUE(res.printer.compare(res.printer.size() - screen.size(), screen.size(), screen) == 0) << r.keys;
        }
    }
}

TEST(Mandel, PrintLandsAsPageBesideTheDumps) {
    const scriptedrun r = runbinary(PROGRAM_BIN, "xsa" + wholemandelbrot + " de");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_FALSE(r.file("druck-001.png").empty());
    EXPECT_FALSE(r.file("druck-001.pdf").empty());
    EXPECT_EQ(r.printer.size(), hardcopybytes(640, 480));
}

TEST(Mandel, PrintInColourIsAColourPageAndNothingForTheNeedlePrinter) {
    struct row {
        std::string keys;
        int dotsperinch;  // the picture computed again at 4 times the pixels, or the screen's when Escape stopped that
    };
    // Escape waits for the end of the screen's picture, which it would stop as well.
    const std::string drawn = "xa" + wholemandelbrot + " {idle 99999999}";
    for (const row& c : {row{drawn + "de", 240}, row{drawn + "d{esc}e", 180}}) {
        const scriptedrun r = runbinary(PROGRAM_BIN, c.keys);
        EXPECT_EQ(r.exitcode, 0) << c.keys;
        EXPECT_EQ(r.printer, "") << c.keys;
        EXPECT_FALSE(r.file("druck-001.pdf").empty()) << c.keys;
        pngimage page;
        ASSERT_TRUE(readpng(r.dir + "/druck-001.png", page)) << c.keys;
        EXPECT_EQ(page.dotsperinch, c.dotsperinch) << c.keys;
        // A4 in those dots.
        EXPECT_EQ(page.width, 1488 * c.dotsperinch / 180) << c.keys;
        EXPECT_EQ(page.height, 2105 * c.dotsperinch / 180) << c.keys;
        // The picture in many of its colours.
        std::set<int> colours(page.pixels.begin(), page.pixels.end());
        EXPECT_GE(colours.size(), 8u) << c.keys;
        EXPECT_EQ(r.file("druck-002.png"), "") << c.keys;
    }
}

TEST(Mandel, ExtendedKeysArriveWholeAndNeverActAsLetters) {
    // Ctrl+F4 and Ctrl+F8 bring the scan codes 97 and 101, the numbers of
    // "a" and "e"; F1 brings 59.
    const std::string ctrlf4 = "{#0}{#97}", ctrlf8 = "{#0}{#101}";
    struct row {
        std::string keys;
        int menus;          // how often the menu was shown before the keys ran out
        int dialogs;        // Mandelbrot dialogs opened
    };
    const row rows[] = {
        {"x" + ctrlf4 + "{f1}", 3, 0},                       // the menu does nothing for them
        {"xa" + ctrlf4 + "\n\n\n", 1, 1},                  // no region dialog; the depth stays 20
        {"xa" + wholemandelbrot + ctrlf8 + ctrlf4 + "w", 2, 1},  // starts the picture; the key line waits on
        {tracking("0.25", "0", " " + ctrlf8 + ctrlf8), 1, 0},     // two more steps, no end
    };
    for (const row& r : rows) {
        const result res = run(r.keys);
        EXPECT_EQ(res.code, 3) << r.keys;
        EXPECT_EQ(count(res.transcript, "****************************   MENÜ   *****************************"), r.menus)
            << r.keys;
        EXPECT_EQ(count(res.transcript, "aaaaaaaaaaaaaaaaaaa  Apfelmännchen  aaaaaaaaaaaaaaaaaaaaaaa"), r.dialogs)
            << r.keys;
        EXPECT_EQ(count(res.transcript, "----------------------  Bereichswahl  ----------------------"), 0) << r.keys;
        EXPECT_EQ(count(res.transcript, "Iterationstiefe      : Es gilt 20 , bitte neue Integer-Zahl   oder ╝   \n"),
                  r.dialogs) << r.keys;
    }
}

TEST(Mandel, ProgramRunsAsExecutable) {
    const scriptedrun r = runbinary(PROGRAM_BIN, "xa" + wholemandelbrot + " we");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 1);
    EXPECT_NE(r.screen.find("<e> Ende"), std::string::npos);
}

TEST(Mandel, DumpsAreTheSameWithAnyNumberOfThreadsAndOnEveryVectorUnit) {
    // A deep boundary region, the mirrored default picture on two pages, and
    // a cubic picture; against the scalar loop on one thread. A unit the
    // processor lacks and a name that is none are taken as the widest unit.
    const std::string keys[] = {
        "xab-0.75\n0.1\n0.05\n0.0375\n1000\n\n\n we",
        "xba" + wholemandelbrot + wholejulia + " j awe",
        "x3a\n200\n\n\n we",
    };
    const std::vector<std::vector<std::string>> settings = {
        {"MW_THREADS=2"}, {"MW_THREADS=5", "MW_SIMD=scalar"}, {"MW_THREADS=vier"},
        {"MW_THREADS=1", "MW_SIMD=sse2"}, {"MW_THREADS=1", "MW_SIMD=avx2"}, {"MW_THREADS=3", "MW_SIMD=avx2"},
        {"MW_SIMD=neon"}, {"MW_SIMD=mmx"},
    };
    for (const std::string& k : keys) {
        const scriptedrun one = runbinary(PROGRAM_BIN, k, {"MW_THREADS=1", "MW_SIMD=scalar"});
        ASSERT_EQ(one.exitcode, 0) << k;
        ASSERT_EQ(one.picturecount, 1) << k;
        const std::string picture = one.file("picture-001.png");
        ASSERT_FALSE(picture.empty());
        for (const std::vector<std::string>& env : settings) {
            const scriptedrun many = runbinary(PROGRAM_BIN, k, env);
            const std::string said = env.front() + (env.size() > 1 ? " " + env.back() : "");
            EXPECT_EQ(many.exitcode, 0) << said;
            EXPECT_TRUE(many.file("picture-001.png") == picture) << said << " " << k;
            EXPECT_EQ(many.transcript, one.transcript) << said;
        }
    }
}

TEST(MandelPointing, ABoxGivesTheRegionOfItsCornersWhicheverWayItWasDrawn) {
    const region r{-2.6, 1, -1.2, 1.2};
    const mapping m = computemapping(r, 639, 479);
    const double dx = 3.6 / 639, dy = 2.4 / 479;
    for (const auto& [x1, y1, x2, y2] : {std::array{100, 100, 300, 250}, std::array{300, 250, 100, 100},
                                         std::array{100, 250, 300, 100}, std::array{300, 100, 100, 250}}) {
        ASSERT_TRUE(boxregion(m, r, x1, y1, x2, y2));
        const region z = *boxregion(m, r, x1, y1, x2, y2);
        EXPECT_NEAR(z.xmin, -2.6 + 100 * dx, 1e-12);
        EXPECT_NEAR(z.xmax, -2.6 + 300 * dx, 1e-12);
        EXPECT_NEAR(z.ymin, 1.2 - 250 * dy, 1e-12);
        EXPECT_NEAR(z.ymax, 1.2 - 100 * dy, 1e-12);
        // The zoomed picture's corner pixels are the box's corners.
        const mapping zm = computemapping(z, 639, 479);
        EXPECT_NEAR(pointat(zm, z, 0, 0).x, pointat(m, r, 100, 100).x, 1e-12);
        EXPECT_NEAR(pointat(zm, z, 639, 479).y, pointat(m, r, 300, 250).y, 1e-12);
    }
    // Deep down, where a box's sides are no longer apart in the reals, it gives no region.
    const region deep{1, 1 + 1e-15, 0.5, 0.5 + 1e-15};
    EXPECT_FALSE(boxregion(computemapping(deep, 639, 479), deep, 100, 100, 104, 104));
    struct row {
        int x1, y1, x2, y2;
        bool box;
    };
    for (const row& b : {row{0, 0, 4, 4, true}, row{10, 10, 6, 6, true}, row{0, 0, 3, 200, false},
                         row{0, 0, 200, 3, false}, row{50, 50, 50, 50, false}, row{10, 10, 7, 30, false}})
        EXPECT_EQ(isbox(b.x1, b.y1, b.x2, b.y2), b.box) << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
}

TEST(MandelPointing, BackUndoesZoomsAndJuliaClicksInTurnUntilTheFirstPicture) {
    mandelstate s;
    loaddefaults(s, recursion::quadratic);
    const region m0 = s.mregion, j0 = s.jregion;
    const region m1{-1, 0, -0.5, 0.5}, m2{-0.8, -0.6, 0, 0.1}, j1{0, 1, 0, 1};
    zoomto(s, picturekind::mandelbrot, m1);
    zoomto(s, picturekind::mandelbrot, m2);
    juliafrom(s, {-0.7, 0.05});
    zoomto(s, picturekind::julia, j1);
    EXPECT_EQ(s.juliapoint.x, -0.7);
    auto same = [](const region& a, const region& b) {
        return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
    };
    EXPECT_TRUE(same(s.jregion, j1));
    EXPECT_EQ(goback(s), picturekind::julia);
    EXPECT_TRUE(same(s.jregion, j0));
    EXPECT_EQ(goback(s), picturekind::mandelbrot);  // the picture the Julia point was clicked on
    EXPECT_TRUE(same(s.mregion, m2));
    EXPECT_EQ(goback(s), picturekind::mandelbrot);
    EXPECT_TRUE(same(s.mregion, m1));
    EXPECT_EQ(goback(s), picturekind::mandelbrot);
    EXPECT_TRUE(same(s.mregion, m0));
    EXPECT_EQ(goback(s), std::nullopt);
    EXPECT_TRUE(same(s.mregion, m0));
    // A type's defaults start afresh.
    zoomto(s, picturekind::mandelbrot, m1);
    loaddefaults(s, recursion::cubic);
    EXPECT_EQ(goback(s), std::nullopt);
}

namespace {

// A number as a pupil would type it, to more places than the dialogs show.
std::string typed(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.13f", v);
    return text;
}

// The pixels in which two pictures of the same size differ.
int differing(const picture& a, const picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels.at(i);
    return n;
}

// The default Mandelbrot region's point at a pixel, as its mapping gives it.
cpoint planepoint(int x, int y, int maxy = 479) { return {-2.6 + x * 3.6 / 639, 1.2 - y * 2.4 / maxy}; }

}  // namespace

TEST(MandelPointing, ADraggedBoxDrawsItsRegionAsIfTypedAndTheNextDialogOffersIt) {
    // The box from (100, 100) to (300, 250) of the default picture.
    const cpoint a = planepoint(100, 100), b = planepoint(300, 250);
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2, epsilon = (b.x - a.x) / 2, eta = (a.y - b.y) / 2;
    const result dragged = run("xa" + wholemandelbrot + " {drag 100 100 300 250}wab" + std::string(7, '\n') + " we");
    const result keyed = run("xab" + typed(cx) + "\n" + typed(cy) + "\n" + typed(epsilon) + "\n" + typed(eta) + "\n" +
                             "\n\n\n we");
    ASSERT_EQ(dragged.code, 0);
    ASSERT_EQ(keyed.code, 0);
    ASSERT_EQ(dragged.pictures.size(), 2u);
    ASSERT_EQ(keyed.pictures.size(), 1u);
    // Any difference lies on the boundary of a colour band, a pixel's rounding away.
    EXPECT_LE(differing(dragged.pictures[0], keyed.pictures[0]), 10);
    EXPECT_LE(differing(dragged.pictures[1], keyed.pictures[0]), 10);
    const size_t dialog = dragged.transcript.find("Bereichswahl");
    ASSERT_NE(dialog, std::string::npos);
    EXPECT_NE(dragged.transcript.find("Eben war: Mittelpunkt  x-Koordinate : " + fmtreal(cx, 0, 8) + "\n" +
                                          "          Mittelpunkt  y-Koordinate : " + fmtreal(cy, 0, 8) + "\n" +
                                          "          Epsilon in x-Richtung     : " + fmtreal(epsilon, 0, 8) + "\n" +
                                          "          Eta     in y-Richtung     : " + fmtreal(eta, 0, 8) + "\n",
                                      dialog),
              std::string::npos);
}

TEST(MandelPointing, AClickDrawsTheJuliaSetOfItsPointAsIfTypedOnEitherLayout) {
    struct row {
        std::string clicked, keyed;  // the same Julia set: by a click, by the Julia dialog
        int lastrow;                 // compared down to here, above the key lines
        cpoint c;
    };
    const cpoint c = planepoint(300, 200), c2 = planepoint(300, 200, 349);
    auto julia = [](cpoint p) { return typed(p.x) + "\n" + typed(p.y) + "\n" + std::string(7, '\n'); };
    const row rows[] = {
        // "z" shows the Julia point's marker on both.
        {"xa" + wholemandelbrot + " {click 300 200}zwe", "xj" + julia(c) + " zwe", 479, c},
        // A box of less than 4 pixels is a click where it started.
        {"xa" + wholemandelbrot + " {drag 300 200 302 260}zwe", "xj" + julia(c) + " zwe", 479, c},
        // Two pages: the Julia set goes onto its own page, which is then shown.
        {"xba" + wholemandelbrot + wholejulia + " {click 300 200}we", "xbj" + julia(c2) + wholemandelbrot + " we", 338,
         c2},
    };
    for (const row& r : rows) {
        const result clicked = run(r.clicked), keyed = run(r.keyed);
        ASSERT_EQ(clicked.code, 0) << r.clicked;
        ASSERT_EQ(keyed.code, 0) << r.keyed;
        const picture &p = clicked.pictures.at(0), &q = keyed.pictures.at(0);
        ASSERT_EQ(p.height, q.height);
        int differ = 0;
        for (int y = 0; y <= r.lastrow; ++y)
            for (int x = 0; x < 640; ++x) differ += p.at(x, y) != q.at(x, y);
        EXPECT_LE(differ, 10) << r.clicked;
        if (r.lastrow == 479) {
            const region jr{-1.8, 1.8, -1.6, 1.6};
            const mapping m = computemapping(jr, 639, 479);
            const int px = screencolumn(m, jr, r.c.x), py = screenrow(m, jr, r.c.y);
            EXPECT_EQ(p.at(px, py), 15);
            EXPECT_EQ(p.at(px + 1, py), 14);
        }
    }
    // A click on a Julia picture, or on the key line off its hints, draws nothing new.
    const result plain = run("xj" + wholejulia + " we");
    const result ignored = run("xj" + wholejulia + " {click 300 200}{click 300 475}we");
    const result offline = run("xa" + wholemandelbrot + " {click 300 475}we");
    const result mandelbrot = run("xa" + wholemandelbrot + " we");
    EXPECT_EQ(differing(plain.pictures.at(0), ignored.pictures.at(0)), 0);
    EXPECT_EQ(differing(mandelbrot.pictures.at(0), offline.pictures.at(0)), 0);
}

TEST(MandelPointing, BackRestoresTheRegionBeforeEachZoomAndAtTheFirstDoesNothing) {
    const std::string zoom = "{drag 100 100 300 250}", deeper = "{drag 200 200 400 300}";
    const std::string again = "ab" + std::string(7, '\n') + " we";
    const result once = run("xa" + wholemandelbrot + " " + zoom + "w" + again);
    const result back = run("xa" + wholemandelbrot + " " + zoom + deeper + "{rclick 10 10}w" + again);
    // A long press is a way back too; at the first region the last right click does nothing.
    const result home = run("xa" + wholemandelbrot + " " + zoom + deeper + "{rclick 10 10}{press 50 50}{release 50 50}"
                            "{rclick 10 10}w" + again);
    const result whole = run("xa" + wholemandelbrot + " we");
    for (const result* r : {&once, &back, &home}) ASSERT_EQ(r->code, 0);
    EXPECT_EQ(differing(back.pictures.at(0), once.pictures.at(0)), 0);
    EXPECT_EQ(differing(home.pictures.at(0), whole.pictures.at(0)), 0);
    // The next region dialog offers the region gone back to.
    auto offered = [](const result& r) {
        const size_t at = r.transcript.find("Eben war: Mittelpunkt  x-Koordinate : ");
        return at == std::string::npos ? std::string() : r.transcript.substr(at, 60);
    };
    EXPECT_EQ(offered(back), offered(once));
    EXPECT_NE(offered(back).find(fmtreal((planepoint(100, 100).x + planepoint(300, 250).x) / 2, 0, 8)),
              std::string::npos);
    EXPECT_NE(offered(home).find(": -0.80000000\n"), std::string::npos);
}

TEST(MandelPointing, AClickBeforeTheFirstStepOfATrackingChoosesItsStart) {
    const cpoint z = planepoint(505, 240);
    const std::string steps = std::string(6, ' ') + "e";
    const result clicked = run(tracking("", "", "{click 505 240}" + steps) + "xv\n\nj\n\n\n ee");
    const result keyed = run(tracking(typed(z.x), typed(z.y), " " + steps) + "e");
    ASSERT_EQ(clicked.code, 0);
    ASSERT_EQ(keyed.code, 0);
    EXPECT_EQ(differing(clicked.pictures.at(0), keyed.pictures.at(0)), 0);
    // The start chosen is kept for the next tracking.
    EXPECT_NE(clicked.transcript.find("Eben war:   z0  der Punkt  ( " + fmtreal(z.x, 2, 6) + " / " + fmtreal(z.y, 2, 6) +
                                      " )"),
              std::string::npos);
}

TEST(MandelPointing, ThePointerShowsThePlanePointOfItsPixelOverEveryPicture) {
    const std::string middle = "x = -0.79718  y = -0.00251";
    struct row {
        std::string keys;
        int x, y;
        std::vector<std::string> shown;  // at the waits for a key over a picture, in order
    };
    const row rows[] = {
        // The overview and the picture of the default region; none over the text screens.
        {"xa" + wholemandelbrot + " we", 320, 240, {middle, middle}},
        {"xa" + wholemandelbrot + " we", 0, 0, {"x = -2.60000  y = 1.20000", "x = -2.60000  y = 1.20000"}},
        // The two-page layout shows the same region on fewer rows.
        {"xba" + wholemandelbrot + wholejulia + " we", 320, 349,
         {"x = -0.79718  y = -1.20000", "x = -0.79718  y = -1.20000"}},
        // A zoomed picture maps its own region.
        {"xa" + wholemandelbrot + " {drag 0 0 320 240}we", 320, 240, {middle, "x = -1.69718  y = 0.59749"}},
        // Tracking: the start key and each step.
        {tracking("", "", "   e") + "e", 320, 240, {middle, middle, middle, middle}},
    };
    for (const row& r : rows) {
        headlesshost inner(r.keys);
        mw::testing::pointerwatch h(inner, r.x, r.y);
        ASSERT_EQ(runprogram(h, mandel::info, mandel::run), 0) << r.keys;
        std::vector<std::string> shown;
        for (const std::string& t : h.texts)
            if (!t.empty()) shown.push_back(t);
        EXPECT_EQ(shown, r.shown) << r.keys;
    }
}
