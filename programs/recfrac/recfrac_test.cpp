// The gallery as a pupil keys it: menus, the stage and grid questions, the
// frame around each picture, printing, and Escape during a long drawing.
#include <gtest/gtest.h>

#include <string>

#include "headless/headless.h"
#include "platform/print/escp.h"
#include "platform/platform.h"
#include "recfrac.h"
#include "testing.h"
#include "turtle.h"

using namespace recfrac;
using mw::picture;
using mw::testing::count;
using mw::testing::inked;
using mw::testing::inkedpixels;
using mw::testing::rowsequal;

namespace {

mw::headlesshost play(const std::string& keys) {
    mw::headlesshost h(keys);
    h.exitcode = mw::runprogram(h, info, run);
    return h;
}

int tones(const mw::headlesshost& h, int hz) {
    int n = 0;
    for (const mw::tone& t : h.tones) n += t.hz == hz;
    return n;
}

bool same(const picture& a, const picture& b) { return rowsequal(a, b, 0, 479); }

// A picture drawn in-process as a reference: graphics opened, the body drawn.
template <class Body>
picture reference(Body body) {
    mw::headlesshost h;
    EXPECT_EQ(mw::runprogram(h, info, [&] {
        mw::graphstart();
        body();
        mw::CloseGraph();
        return 0;
    }), 0);
    return h.pictures.back();
}

// The program's first picture is the blank screen it opens and closes at its start.
constexpr size_t startpicture = 1;

}  // namespace

TEST(Gallery, MenusShowTheirTextsAndEndWithExitCodeZero) {
    auto h = play("e");
    EXPECT_EQ(h.exitcode, 0);
    const std::string menu =
        "++++++++++++++ F r a k t a l e +++++++++++++++++\n"
        "+++++++++ mit rekurviven Prozeduren ++++++++++++\n"
        "\n"
        "<r>    reine Wegfraktale, streng selbstähnlich\n"
        "<a>    Fraktale ,die durch Anhängen ihrer selbst entstehen\n"
        "--------------------------------------------------------------\n"
        "<x>    Gitter überlagern\n"
        "       für Graphikdruck mit (nec P6+) nach dem Bild tippen: <j>\n"
        "<e>    Ende\n"
        "\n";
    EXPECT_EQ(h.screentext().substr(0, menu.size()), menu);
    // Trailing blanks are the program's own: the transcript keeps them.
    EXPECT_EQ(count(h.transcript, "entstehen \n"), 1);
    EXPECT_EQ(count(h.transcript, "<j>  \n<e>    Ende  \n"), 1);
    auto r = play("rze");
    EXPECT_EQ(count(r.transcript, "######   reine Wegfraktale   ###################\ni  Zweig\ns  Sparzweig\n"), 1);
    EXPECT_EQ(count(r.transcript, "t  Tanne ( Stufe bis 3)\nu  Kreuz_1\nv  Kreuz_2\nz  zurück zum Hauptmenu ###############\n"), 1);
    auto a = play("aze");
    EXPECT_EQ(count(a.transcript, "#########  Anhänge-Fraktale   #########\n\n1  H-Fraktal\n2  binärer Baum\n"), 1);
    EXPECT_EQ(count(a.transcript, "8  binärer Baum 90°\n9  Nikolaushaus als Linie Dim 1\n0  Fläche Dim 2\n\n\n"
                                  "z  zurück zum Hauptmenu  ##############\n\n"),
              1);
}

TEST(Gallery, EnterKeepsTheLastStage) {
    auto h = play("rk\nxk3\nxk\nxze");
    EXPECT_EQ(h.exitcode, 0);
    ASSERT_EQ(h.pictures.size(), startpicture + 3);
    // The second question offers 1 before 3 is typed; the third offers 3.
    EXPECT_EQ(count(h.transcript, "Fraktal  k  Stufe  : 1 "), 2);
    EXPECT_EQ(count(h.transcript, "Fraktal  k  Stufe  : 3 "), 1);
    EXPECT_TRUE(same(h.pictures[2], h.pictures[3]));
    EXPECT_FALSE(same(h.pictures[1], h.pictures[2]));
    // The first picture is stage 1: the generator's last step ends at x = 592.
    EXPECT_TRUE(inked(h.pictures[1], 592, 303, 592, 303));
}

TEST(Gallery, StagesAndGridWidthsBelowOneAreRefusedWithOneTone) {
    struct row {
        const char* keys;
        int refusals;
        const char* stage;  // the stage drawn
    };
    // Each refusal asks again with the last good value, which Enter then keeps.
    const row rows[] = {{"rk0\n\nxze", 1, "1"}, {"rk-5\n0\n\nxze", 2, "1"}, {"rk2\nxk0\n\nxze", 1, "2"}};
    for (const row& r : rows) {
        auto h = play(r.keys);
        EXPECT_EQ(h.exitcode, 0) << r.keys;
        EXPECT_EQ(tones(h, 220), r.refusals) << r.keys;
        EXPECT_TRUE(same(h.pictures.back(), play(std::string("rk") + r.stage + "\nxze").pictures.back())) << r.keys;
    }
    // The refused text is blanked and the last stage offered again where it stood.
    auto shown = play("rk0\n");
    EXPECT_EQ(count(shown.screentext(), "\nFraktal  k  Stufe  : 1\n"), 1);

    auto grid = play("xj0\n\nrk\nxze");
    EXPECT_EQ(tones(grid, 220), 1);
    EXPECT_EQ(count(grid.transcript, " Gitterweite ist eingestellt auf 48 Pixel.\n Gitterweite ╝ oder neu eingeben: 48 "), 1);
    EXPECT_TRUE(inked(grid.pictures.back(), 58, 400, 58, 400));  // a grid line 48 to the right of the first
}

TEST(Gallery, EitherMenuDrawsTheFiguresOfBoth) {
    auto h = play("r1\nxzai\nxza1\nxzri\nxze");
    ASSERT_EQ(h.pictures.size(), startpicture + 4);
    EXPECT_TRUE(same(h.pictures[1], h.pictures[3]));  // the H-fractal
    EXPECT_TRUE(same(h.pictures[2], h.pictures[4]));  // the branch
    EXPECT_GT(inkedpixels(h.pictures[1]), 1000);
    EXPECT_GT(inkedpixels(h.pictures[2]), 100);
    // A key without a fractal asks the stage and shows an empty picture.
    auto empty = play("ro\nxza#\nxze");
    ASSERT_EQ(empty.pictures.size(), startpicture + 2);
    EXPECT_EQ(inkedpixels(empty.pictures[1]), 0);
    EXPECT_EQ(inkedpixels(empty.pictures[2]), 0);
    EXPECT_EQ(count(empty.transcript, "Fraktal  #  Stufe  : "), 1);
}

TEST(Gallery, GridLiesOverThePictureInTheColourTheFigureLeft) {
    // The twig ends in colour 2; the grid's label names no unit.
    auto h = play("xj\nrs\nxze");
    const picture& p = h.pictures.back();
    EXPECT_EQ(p.at(10, 400), 2);
    EXPECT_EQ(p.at(400, 10), 2);
    picture label = reference([] {
        mw::SetColor(2);
        mw::gridoverlay(48, false);
    });
    picture withunit = reference([] {
        mw::SetColor(2);
        mw::gridoverlay(48, true);
    });
    EXPECT_TRUE(rowsequal(p, label, 0, 9));
    EXPECT_FALSE(rowsequal(p, withunit, 0, 9));
    // x answered with Enter switches the grid off again.
    auto off = play("xj\nx\nrs\nxze");
    EXPECT_EQ(off.pictures.back().at(10, 400), 0);
}

TEST(Gallery, JPrintsThePictureAndAnyOtherKeyClosesIt) {
    auto closed = play("rk\nxz{#0}{#106}e");
    EXPECT_TRUE(closed.printer.empty());
    auto printed = play("rk\njze");
    ASSERT_EQ(printed.printer.size(), mw::testing::hardcopybytes(640, 480));
    EXPECT_EQ(printed.printer.size(), 230885u);
    const picture& screen = printed.pictures.back();
    mw::escppage page = mw::escpdecode(printed.printer);
    int mismatches = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int want = screen.at(x, y) != 0;
            mismatches += page.at(mw::escpleftmargin + 3 * (479 - y), mw::escptopmargin + 3 * x) != want;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(inkedpixels(screen), 500);
    // An extended key after the picture is one key: its scan code is no j.
    auto extended = play("rk\n{#0}{#106}ze");
    EXPECT_TRUE(extended.printer.empty());
    EXPECT_EQ(extended.exitcode, 0);
}

TEST(Gallery, ExtendedKeysAreNoMenuLetters) {
    // Ctrl+Left sends 0 and 115, an "s"; Ctrl+PrtSc 0 and 114, an "r".
    auto h = play("{#0}{#114}r{#0}{#115}ze");
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_EQ(h.pictures.size(), startpicture);
    EXPECT_EQ(count(h.transcript, "Stufe  : "), 0);
    // The main menu and the path menu are each shown again after the extended key.
    EXPECT_EQ(count(h.transcript, "+++ F r a k t a l e +++"), 3);
    EXPECT_EQ(count(h.transcript, "reine Wegfraktale   ###"), 2);
}

TEST(Gallery, EscapeStopsADrawingAndIsUsedUp) {
    auto whole = play("rk6\nxze");
    // The Escape waits when the drawing starts: the first look ends it, and x
    // then answers the picture's key question.
    auto stopped = play("rk6\n{esc}xze");
    EXPECT_EQ(stopped.exitcode, 0);
    EXPECT_EQ(count(stopped.transcript, "Fraktal  "), 1);
    EXPECT_GT(inkedpixels(stopped.pictures.back()), 0);
    EXPECT_LT(inkedpixels(stopped.pictures.back()), inkedpixels(whole.pictures.back()));
    // An Escape typed a few looks later stops the drawing later.
    auto later = play("rk6\n{idle 2}{esc}xze");
    EXPECT_EQ(count(later.transcript, "Fraktal  "), 1);
    EXPECT_GT(inkedpixels(later.pictures.back()), inkedpixels(stopped.pictures.back()));
    EXPECT_LT(inkedpixels(later.pictures.back()), inkedpixels(whole.pictures.back()));
    // The grid still comes, and a j typed during the drawing still prints.
    auto grid = play("xj\nrk6\n{esc}xze");
    EXPECT_EQ(grid.pictures.back().at(10, 400), 15);
    auto printed = play("rk6\njze");
    EXPECT_EQ(printed.printer.size(), 230885u);
    EXPECT_TRUE(same(printed.pictures.back(), whole.pictures.back()));
}

TEST(Gallery, EscapeBehindOtherKeysStillStopsTheDrawing) {
    auto whole = play("rk6\nxze");
    // Keys typed before the Escape keep their order: x closes the picture,
    // then j prints it and z goes back to the main menu, and an extended
    // key in front is one key there too.
    struct row {
        const char* keys;
        bool printed;
    };
    for (const row& r : {row{"rk6\nx{esc}ze", false}, row{"rk6\njz{esc}e", true}, row{"rk6\n{#0}{#27}{esc}ze", false}}) {
        auto h = play(r.keys);
        EXPECT_EQ(h.exitcode, 0) << r.keys;
        EXPECT_EQ(count(h.transcript, "Fraktal  "), 1) << r.keys;
        EXPECT_LT(inkedpixels(h.pictures.back()), inkedpixels(whole.pictures.back())) << r.keys;
        EXPECT_EQ(h.printer.size(), r.printed ? 230885u : 0u) << r.keys;
    }
}

TEST(Gallery, TheDeepestStageEndsAtOnceOnEscape) {
    for (const char* keys : {"rk32767\n{esc}xze", "a632767\n{esc}xze", "rd32767\n{esc}xze"}) {
        auto h = play(keys);
        EXPECT_EQ(h.exitcode, 0) << keys;
        EXPECT_EQ(count(h.transcript, "Stufe  : "), 1) << keys;
    }
}

TEST(Gallery, ChanceTreeDiffersFromPictureToPicture) {
    auto h = play("a64\nx6\nx5\nx5\nxze");
    ASSERT_EQ(h.pictures.size(), startpicture + 4);
    EXPECT_FALSE(same(h.pictures[1], h.pictures[2]));
    EXPECT_TRUE(same(h.pictures[3], h.pictures[4]));
}

TEST(Gallery, ExecutableDrawsAndPrintsInItsDump) {
    auto r = mw::runbinary(PROGRAM_BIN, "a13\njze");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.picturecount, 2);
    EXPECT_EQ(r.printer.size(), 230885u);
    EXPECT_NE(r.screen.find("<e>    Ende"), std::string::npos);
}
