// The coordinate model: conversions, window and scaling, the axis cross in
// memory, far lines, and the set-up dialog driven by key scripts.
#include "coords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "headless/headless.h"
#include "platform/screen/crt.h"
#include "platform/screen/graph.h"
#include "testing.h"
#include "turtle.h"

using namespace mw;
using mw::testing::count;

namespace {

// Runs body with the graphics screen open and the settings at their defaults.
template <class F>
void onplot(F body, const coordvariant& v = {}) {
    // Each call gets a host of its own, so nothing drawn by one test shows in another.
    headlesshost h;
    int code = runprogram(h, [&] {
        // Graphics must be open before plotdefaults, which asks the library for the size of the
        // screen.
        graphstart();
        plotdefaults(v);
        body();
        return 0;
    });
    // A body that stops the program early with another code fails here and does not pass
    // unnoticed.
    EXPECT_EQ(code, 0);
}

// The settings at their defaults, learnt from a 640x480 screen opened and closed again.
void defaults(const coordvariant& v = {}) {
    // The empty body leaves the settings for the test to read and change through plot() after the
    // run has ended.
    onplot([] {}, v);
}

// Runs the set-up dialog with the keys from the defaults of a 640x480 screen,
// changed by before; the dialog must end. The settings live for one run, so
// the defaults are set in the dialog's run, on the text screen.
outcome setup(const std::string& keys, const coordvariant& v = {}, const std::function<void()>& before = [] {}) {
    // before runs after plotdefaults, which would otherwise reset its changes, and ahead of the
    // dialog, which then shows them.
    return run(keys, [&] {
        plotdefaults(v);
        before();
        coordsetup(v);
    });
}

// Background pixels read as 0 whatever the background colour is, so this tells drawn from undrawn.
bool inked(int x, int y) { return GetPixel(x, y) != 0; }

const tone refused{220, 200};

bool alltonesrefusals(const outcome& o) {
    // An empty list also counts as true, so a test that expects refusals has to check the number
    // of tones as well.
    for (const tone& t : o.tones)
        if (t.hz != refused.hz || t.ms != refused.ms) return false;
    return true;
}

}  // namespace

// --- conversions and window ---

TEST(Coords, DefaultsGiveTheWindowOfTheScreen) {
    defaults();
    EXPECT_EQ(plot().originx, 320);
    EXPECT_EQ(plot().originy, 240);
    EXPECT_EQ(plot().unitx, 20);
    EXPECT_DOUBLE_EQ(plot().winleft, -16.0);
    // The screen is not symmetric about its middle: column 0 lies 320 pixels left of the origin,
    // column 639 only 319 right of it, hence 319 / 20.
    EXPECT_DOUBLE_EQ(plot().winright, 15.95);
    EXPECT_DOUBLE_EQ(plot().winbottom, -11.95);
    EXPECT_DOUBLE_EQ(plot().wintop, 12.0);
    // The second call starts from fresh defaults, so only the unit differs: -320 / 100 = -3.2 at
    // the left edge.
    defaults(coordvariant{.unit = 100});
    EXPECT_DOUBLE_EQ(plot().winleft, -3.2);
    EXPECT_DOUBLE_EQ(plot().winright, 3.19);
    EXPECT_DOUBLE_EQ(plot().winbottom, -2.39);
    EXPECT_DOUBLE_EQ(plot().wintop, 2.4);
}

TEST(Coords, ScreenPointsRoundHalvesAwayFromZeroAndSaturate) {
    defaults();
    EXPECT_EQ(screenx(0), 320);
    EXPECT_EQ(screenx(0.375), 328);   // 327.5
    EXPECT_EQ(screenx(-0.375), 313);  // 312.5
    // With the axis up, one unit of 20 pixels lies above the origin: 240 - 20. After the turn it
    // lies below, at 260.
    EXPECT_EQ(screeny(1), 220);
    turnyaxis();
    EXPECT_EQ(screeny(1), 260);
    EXPECT_EQ(screenx(1e300), farpixel);
    // The axis points down since the turn, so a huge positive y saturates at the positive end.
    EXPECT_EQ(screeny(1e300), farpixel);
    EXPECT_EQ(screenx(-1e300), -farpixel);
    EXPECT_EQ(screenx(std::numeric_limits<double>::quiet_NaN()), farpixel);
    EXPECT_EQ(pixellength(1e200, 20), farpixel);
    // A length has no origin added, and -2.5 rounds away from zero to -3.
    EXPECT_EQ(pixellength(-2.5, 1), -3);
}

TEST(Coords, WorldyDividesByAWideProduct) {
    defaults();
    plot().unity = -32768;  // set by hand: the dialog refuses it
    // The row lies 32768 below the origin and the divisor is -1 * -32768 = 32768, so the result is
    // exactly one unit. A 16-bit product would wrap to -32768 and give -1.
    EXPECT_DOUBLE_EQ(worldy(240 + 32768), 1.0);
}

TEST(Coords, SetwindowTable) {
    struct row {
        double left, right, bottom, top;
        int ydir;
        int unitx, unity, originx, originy;
        double factorx, factory;
    };
    // The first row reads: 639 / 32 rounds to 20, 479 / 24 rounds to 20, the x origin is 20 * 16 =
    // 320 and the y origin is -20 * 12 + 479 = 239, one row off the default 240.
    const row rows[] = {
        {-16, 16, -12, 12, -1, 20, 20, 320, 239, 1.0, 1.0},
        {-10, 10, -5, 5, -1, 32, 48, 320, 239, 1.6, 2.4},
        // y down: the top bound lies at row 0.
        {-10, 10, -5, 5, 1, 32, 48, 320, -240, 1.6, 2.4},
        {-10, 10, 5, -5, 1, 32, 48, 320, 240, 1.6, 2.4},
        // right below left: a negative unit mirrors the x axis.
        {10, -10, -5, 5, -1, -32, 48, 320, 239, -1.6, 2.4},
    };
    for (const row& r : rows) {
        // Fresh defaults for each row, so that the factors are measured against base units of 20
        // and not affected by the row before.
        defaults();
        // The direction must be set before setwindow, because fity chooses by it which bound is
        // pinned to the edge.
        plot().ydir = static_cast<int16_t>(r.ydir);
        ASSERT_TRUE(setwindow(r.left, r.right, r.bottom, r.top)) << r.left << " " << r.top;
        EXPECT_EQ(plot().unitx, r.unitx) << r.left;
        EXPECT_EQ(plot().unity, r.unity) << r.left;
        EXPECT_EQ(plot().originx, r.originx) << r.left;
        EXPECT_EQ(plot().originy, r.originy) << r.left << " " << r.ydir;
        EXPECT_DOUBLE_EQ(plot().factorx, r.factorx) << r.left;
        EXPECT_DOUBLE_EQ(plot().factory, r.factory) << r.left;
    }
}

TEST(Coords, WindowsThatCannotBeDrawnDoNotFit) {
    defaults();
    EXPECT_FALSE(fitx(5, 5));
    EXPECT_FALSE(fitx(-1000, 1000));  // 0.32 pixels per unit round to 0
    EXPECT_FALSE(fitx(0, 0.01));      // 63900 pixels per unit
    // The unit of 639 would fit; it is the origin, 639 * 1000 pixels to the left, that passes 16
    // bits.
    EXPECT_FALSE(fitx(1000, 1001));   // the origin at -639000
    EXPECT_FALSE(fity(2, 2));
    // 479 / 1000 is 0.479 pixels per unit, which rounds to 0.
    EXPECT_FALSE(fity(-500, 500));
    EXPECT_TRUE(fitx(0, 0.02));  // 31950
    // 479 / 0.02 gives a unit of 23950, and the origin stays near the middle of the screen, so
    // both values fit.
    EXPECT_TRUE(fity(-0.01, 0.01));
    // An odd value as a marker: the y pair below fits and the x pair does not, and the unit must
    // still be 7 afterwards.
    plot().unitx = 7;
    EXPECT_FALSE(setwindow(1, 1, -5, 5));
    EXPECT_EQ(plot().unitx, 7);
}

TEST(Coords, ScalingKeepsTheOriginAndTheFactorsInStep) {
    defaults();
    plot().factorx = 2;
    plot().factory = 0.5;
    // 20 * 2 gives 40 and 20 * 0.5 gives 10. The origin stays at 320, so the left bound becomes
    // -320 / 40 = -8.
    scalebyfactors();
    EXPECT_EQ(plot().unitx, 40);
    EXPECT_EQ(plot().unity, 10);
    EXPECT_EQ(plot().originx, 320);
    EXPECT_DOUBLE_EQ(plot().winleft, -8.0);
    plot().unitx = 5;
    // The other way round: a unit of 5 set by hand turns into the factor 5 / 20 = 0.25.
    scaleabsolute();
    EXPECT_DOUBLE_EQ(plot().factorx, 0.25);
    EXPECT_FALSE(unitforfactor(20, 0.02));
    // 20 * 2000 = 40000 passes the 16-bit range, while the factor 0.02 above gives 0.4 and rounds
    // to 0.
    EXPECT_FALSE(unitforfactor(20, 2000));
    EXPECT_EQ(unitforfactor(20, -1.5), -30);
    EXPECT_FALSE(unitusable(0));
    EXPECT_FALSE(unitusable(-32768));
    EXPECT_TRUE(unitusable(-1));
}

TEST(Coords, TurningTheYAxisTwiceGivesTheFirstDirectionBack) {
    defaults();
    turnyaxis();
    EXPECT_EQ(plot().ydir, 1);
    // Row 0 lies 240 pixels above the origin, which is the negative side once the axis points
    // down: -240 / 20.
    EXPECT_DOUBLE_EQ(plot().wintop, -12.0);
    turnyaxis();
    EXPECT_EQ(plot().ydir, -1);
    EXPECT_EQ(plot().originy, 240);
    EXPECT_DOUBLE_EQ(plot().wintop, 12.0);
}

TEST(Coords, MovedOriginComesBackAtTheEndOfItsScope) {
    defaults();
    {
        movedorigin m(100000, -5);
        EXPECT_EQ(screenx(0), 100000);
        EXPECT_EQ(screeny(0), -5);
        {
            movedorigin inner(1, 2);
            // The inner origin is in force: 1 * 20 + 1 = 21.
            EXPECT_EQ(screenx(1), 21);
        }
        // Leaving the inner scope must bring back the outer moved origin, not the one of the
        // settings: 100000 + 20.
        EXPECT_EQ(screenx(1), 100020);
    }
    EXPECT_EQ(screenx(0), 320);
    // The setting itself is not touched by a move, so the dialog would show 320 throughout.
    EXPECT_EQ(plot().originx, 320);
}

// --- drawing in units ---

TEST(Coords, LineToAFarPointDrawsExactlyItsVisiblePart) {
    std::vector<uint8_t> far, near;
    auto screen = [] {
        std::vector<uint8_t> s;
        // Every pixel is compared, since a clipped line that leans slightly would differ from the
        // true one only here and there.
        for (int y = 0; y <= 479; ++y)
            for (int x = 0; x <= 639; ++x) s.push_back(static_cast<uint8_t>(GetPixel(x, y)));
        return s;
    };
    onplot([&] {
        // Slope 2 in units: up two rows per column from the origin.
        movepoint(0, 0);
        // In pixels the end lies about 2e13 to the right and 4e13 up, far beyond what an int
        // holds, so the line must be clipped before it is rounded.
        linepoint(1e12, 2e12);
        far = screen();
        ClearDevice();
        // The same slope drawn within the screen: 240 rows up over 120 columns, ending at the top
        // edge.
        Line(320, 240, 440, 0);
        near = screen();
    });
    EXPECT_EQ(far, near);
}

TEST(Coords, APointWithoutValueIsSkipped) {
    onplot([] {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        movepoint(0, 0);
        // Both calls must leave the pen alone, one with a NaN in x and the other in y.
        linepoint(nan, 1);
        linepoint(1, nan);
        EXPECT_EQ(GetX(), 320);
        // Two units right of the origin are 40 pixels, so the line runs from column 320 to 360
        // along row 240.
        linepoint(2, 0);  // from the last point with a value
        EXPECT_TRUE(inked(330, 240));
        EXPECT_EQ(GetX(), 360);
        // A start without a value drops the old point, so the next linepoint must not draw from
        // column 360.
        movepoint(nan, 0);
        linepoint(0, 5);  // no start: only moves
        EXPECT_FALSE(inked(320, 200));
        // The position has still moved, to 240 - 5 * 20 = 140, and becomes the start for a further
        // point.
        EXPECT_EQ(GetY(), 140);
    });
}

TEST(Coords, LineBetweenTwoFarPointsCrossesTheScreen) {
    onplot([] {
        // Both ends lie some 2e10 pixels away, beyond farpixel, so the line is clipped at either
        // end and still has to pass through the origin.
        movepoint(-1e9, -1e9);
        linepoint(1e9, 1e9);
        // The line y = x through the origin, rows upwards.
        EXPECT_TRUE(inked(320, 240));
        // 100 columns right and 100 rows up from the origin; the next point lies 220 to the left
        // and 220 down.
        EXPECT_TRUE(inked(420, 140));
        EXPECT_TRUE(inked(100, 460));
    });
}

// --- axis cross ---

TEST(Coords, WholeCrossTicksEveryUnitTowardsPositiveY) {
    for (int ydir : {-1, 1}) {
        onplot([&] {
            plot().ydir = static_cast<int16_t>(ydir);
            drawaxes({});
            for (int x = 0; x <= 639; ++x) {
                // The origin column 320 is a multiple of 20, so the ticks fall on the multiples of
                // 20 across the whole screen.
                bool tick = x % 20 == 0;
                // The row of the tick ends, five pixels towards positive y. The row beyond it must
                // be empty, which fixes the tick length.
                EXPECT_EQ(inked(x, 240 + 5 * ydir), tick) << x << " " << ydir;
                // Column 320 is the y axis itself and is inked in every row.
                if (x != 320) {
                    EXPECT_FALSE(inked(x, 240 + 6 * ydir)) << x;
                }
                EXPECT_TRUE(inked(x, 240));
            }
            for (int y = 0; y <= 479; ++y) {
                EXPECT_EQ(inked(325, y), y % 20 == 0) << y;
                EXPECT_TRUE(inked(320, y));
            }
            // The cross is drawn in the axes colour 2, and the pen colour 15 is the one in force
            // afterwards.
            EXPECT_EQ(GetPixel(0, 240), 2);
            EXPECT_EQ(GetColor(), 15);
        });
    }
}

TEST(Coords, HalfCrossDrawsThePositiveHalfAxes) {
    for (int ydir : {-1, 1}) {
        onplot([&] {
            plot().ydir = static_cast<int16_t>(ydir);
            plot().axesmode = axesform::half;
            drawaxes({});
            // The first column left of the origin: the x axis must start at the origin and not
            // before it.
            EXPECT_FALSE(inked(319, 240));
            EXPECT_TRUE(inked(639, 240));
            // The y axis runs from the origin to the edge on its positive side, row 0 when it
            // points up and row 479 when it points down.
            int end = ydir == -1 ? 0 : 479, other = ydir == -1 ? 479 : 0;
            EXPECT_TRUE(inked(320, end)) << ydir;
            EXPECT_FALSE(inked(320, other)) << ydir;
            // Starts beyond column 320, where the y axis is inked in any case.
            for (int x = 321; x <= 639; ++x) EXPECT_EQ(inked(x, 240 + 5 * ydir), x % 20 == 0) << x;
            for (int i = 1; i * 20 < 240; ++i) EXPECT_TRUE(inked(325, 240 + ydir * 20 * i)) << i;
            // One unit on the negative side, where the half cross has no tick.
            EXPECT_FALSE(inked(325, 240 - ydir * 20));
        });
    }
}

TEST(Coords, NoCrossDrawsNothingButSetsTheColours) {
    onplot([] {
        plot().axesmode = axesform::none;
        plot().backcolour = 1;
        plot().pencolour = 12;
        drawaxes({});
        for (int y = 0; y <= 479; y += 7)
            for (int x = 0; x <= 639; x += 7) ASSERT_FALSE(inked(x, y));
        // The colours are set even though no cross is drawn, so the picture that follows can rely
        // on them.
        EXPECT_EQ(GetBkColor(), 1);
        EXPECT_EQ(GetColor(), 12);
    });
}

TEST(Coords, OriginOffTheScreenKeepsTheLastTick) {
    onplot([] {
        plot().originx = -30;  // ticks at 10, 30, ..., 630
        plot().originy = 240;
        drawaxes({});
        // The first whole unit on the screen: -30 + 2 * 20 = 10. The tick reaches up to row 235,
        // as the axis points up.
        EXPECT_TRUE(inked(10, 235));
        EXPECT_TRUE(inked(630, 235));
        EXPECT_FALSE(inked(0, 235));
    });
    onplot([] {
        plot().originy = -30;  // rows 10, 30, ..., 470
        drawaxes({});
        EXPECT_TRUE(inked(325, 10));
        // The last tick is the one lost if the remainder were left negative, since the ticks would
        // then start above the screen.
        EXPECT_TRUE(inked(325, 470));
        EXPECT_FALSE(inked(325, 0));
    });
}

TEST(Coords, NegativeUnitDrawsNoTicks) {
    onplot([] {
        plot().unitx = -20;
        drawaxes({});
        // The axis line does not depend on the unit, so it is drawn in full even without ticks.
        EXPECT_TRUE(inked(0, 240));
        for (int x = 0; x <= 639; ++x)
            if (x != 320) {
                ASSERT_FALSE(inked(x, 235)) << x;
            }
    });
}

TEST(Coords, LabelsOnlyWhenTheVariantAsksForThem) {
    int withlabels = 0, without = 0;
    auto inkedcount = [] {
        int n = 0;
        for (int y = 0; y <= 479; ++y)
            for (int x = 0; x <= 639; ++x) n += inked(x, y);
        // A bool adds as 0 or 1, so this counts the drawn pixels.
        return n;
    };
    onplot([&] {
        drawaxes({});
        without = inkedcount();
    });
    coordvariant labelled{.unit = 100, .labels = true};
    // The variant goes in twice: to plotdefaults through onplot for the unit, and to drawaxes for
    // the labels.
    onplot([&] {
        drawaxes(labelled);
        withlabels = inkedcount();
        // "bis " right of the x axis, above it.
        bool any = false;
        for (int y = 232; y < 240; ++y)
            for (int x = 599; x < 631; ++x) any |= inked(x, y);
        EXPECT_TRUE(any);
    }, labelled);
    // The labelled cross has fewer ticks, with a unit of 100 in place of 20, so the surplus must
    // come from the text.
    EXPECT_GT(withlabels, without);
}

// --- set-up dialog ---

TEST(Coordsetup, ShowsTheStateAndTheMenuAndEndsOnEnter) {
    outcome o = setup("\n");
    EXPECT_EQ(o.code, 0);
    // The form feeds are the screen being cleared, once before the menu and once after the key is
    // read. That is why the transcript ends with one although no entry ran.
    EXPECT_EQ(o.transcript,
              "\f**************Koordinatensystem einrichten*************\n\n"
              "Der Graphikbildschirm hat in x-Richtung  639 Punkte\n"
              "Der Graphikbildschirm hat in y-Richtung  479 Punkte\n"
              "Die Lage des Koordinatenurpsrungs ist  ( 320 / 240 )\n"
              "In x-Richtung entspricht eine Einheit  20 Punkten.\n"
              "In y-Richtung entspricht eine Einheit  20 Punkten.\n"
              "Die y-Achse zeigt nach oben.\n"
              "_______________M E N U_______________________\n"
              "Neue Urprungskoordinaten absolut       < 1 > \n"
              "Wahl des sichtbaren Fensters           < 2 > \n"
              "Skalierung: mit Faktoren der Einheit   < 3 > \n"
              "Skalierung: absolutin Punkten/Einheit  < 4 > \n"
              "Richtung der y-Achse ändern            < 5 > \n"
              "Darstellung des Achsenkreuzes          < 6 > \n"
              "Farben ändern und evt. Edeldruck       < 7 > \n"
              "Tempo der Zeichnung ändern             < 8 > \n"
              "Parameter verändern                    < 9 > \n"
              "_____________________________________________\n\n"
              "nichts weiter ändern                   < ╝ > \n\f");
    // Any key other than a digit ends it alike, an extended key too.
    for (const char* keys : {"x", "{esc}", "{up}", "0"}) EXPECT_EQ(count(setup(keys).transcript, "\f"), 2) << keys;
}

TEST(Coordsetup, EntryTwoShowsTheWindowAndSetsItFromTheTypedBounds) {
    // The first character is the menu key, read without Enter; then come four bounds, each with
    // Enter, and a last Enter that ends the dialog at the second menu.
    outcome o = setup("2-10\n10\n-5\n5\n\n");
    EXPECT_NE(o.transcript.find("\fDas sichtbare Fenster in Einheiten : \n"
                                "in x-Richtung:-16.000 bis 15.950\n"
                                "in y-Richtung:-11.950 bis 12.000\n"
                                "Die y-Achse zeigt nach oben.\n\n"
                                "Fenster in x-Richtung-Einheiten : \n"
                                "links von   : Es gilt -16.000 , bitte neue real-Zahl   oder ╝   -10\n\n"),
              std::string::npos)
        << o.transcript;
    EXPECT_NE(o.transcript.find("unten von   : "), std::string::npos);
    // 639 / 20 rounds to 32 and 479 / 10 to 48; with the axis up the origin row is 48 * -5 + 479 =
    // 239.
    EXPECT_EQ(plot().unitx, 32);
    EXPECT_EQ(plot().unity, 48);
    EXPECT_EQ(plot().originy, 239);
    EXPECT_DOUBLE_EQ(plot().winleft, -10);  // as typed, not from the rounded unit
    EXPECT_TRUE(o.tones.empty());
    // With the y axis down the top bound is asked first.
    o = setup("2\n\n-5\n5\n\n", {}, [] { turnyaxis(); });
    // The two Enters kept the x bounds, and -5 was taken as the top, so the top bound's question
    // must stand before the bottom's.
    EXPECT_LT(o.transcript.find("oben von   : "), o.transcript.find("bis unten  : "));
    EXPECT_NE(o.transcript.find("Die y-Achse zeigt nach unten."), std::string::npos);
    EXPECT_EQ(plot().unity, 48);
    // With the axis down the top bound -5 is pinned to row 0, which puts the origin at 48 * 5 =
    // 240.
    EXPECT_EQ(plot().originy, 240);
}

TEST(Coordsetup, RefusedValuesSoundTheToneAndAreAskedAgain) {
    struct row {
        const char* keys;
        const char* question;  // asked once more after each refusal
        int tones, asked;
    };
    // The menu digit runs into the first answer: "40" is entry 4 answered with 0, and "21000" is
    // entry 2 with a left bound of 1000. A refused pair is asked again from its first question.
    const row rows[] = {
        {"40\n30\n\n\n", "in x-Richtung : \n", 1, 2},
        {"4\n-32768\n30\n\n", "in y-Richtung : \n", 1, 2},
        {"30.01\n2000\n2\n0.5\n\n", "Faktor in x-Richtung : ", 2, 3},
        {"25\n5\n-10\n10\n-5\n5\n\n", "links von   : ", 1, 2},
        {"2-1000\n1000\n-10\n10\n-5\n5\n\n", "bis rechts  : ", 1, 2},
        {"21000\n1001\n-10\n10\n-5\n5\n\n", "links von   : ", 1, 2},
        {"2-10\n10\n3\n3\n-5\n5\n\n", "unten von   : ", 1, 2},
        {"8-5\n0\n\n", "Verzögerungszeit : ", 1, 2},
    };
    for (const row& r : rows) {
        outcome o = setup(r.keys);
        EXPECT_EQ(o.code, 0) << r.keys;
        EXPECT_EQ(static_cast<int>(o.tones.size()), r.tones) << r.keys;
        // The count alone would also accept some other tone, so pitch and length are checked too.
        EXPECT_TRUE(alltonesrefusals(o)) << r.keys;
        EXPECT_EQ(count(o.transcript, r.question), r.asked) << r.keys << o.transcript;
    }
    // Run again because the settings read below are those of the latest run, and the loop has gone
    // through all the rows.
    setup("40\n30\n\n\n");
    EXPECT_EQ(plot().unitx, 30);
    // The accepted unit 30 over the base unit 20; the refused 0 leaves no trace in the factor.
    EXPECT_DOUBLE_EQ(plot().factorx, 1.5);
    setup("4\n-32768\n30\n\n");
    EXPECT_EQ(plot().unity, 30);
    setup("30.01\n2000\n2\n0.5\n\n");
    // The factors 0.01 and 2000 were refused; the accepted 2 gives 40, and 0.5 gives 10 for y.
    EXPECT_EQ(plot().unitx, 40);
    EXPECT_EQ(plot().unity, 10);
    EXPECT_EQ(plot().originx, 320);
    setup("21000\n1001\n-10\n10\n-5\n5\n\n");
    EXPECT_EQ(plot().unitx, 32);
    setup("8-5\n0\n\n");
    EXPECT_EQ(plot().delayms, 0);
}

TEST(Coordsetup, EnterAfterARefusalOffersTheValueBefore) {
    // The refused 0 is not what Enter keeps: the question shows 20 again.
    outcome o = setup("40\n\n\n\n");
    EXPECT_EQ(plot().unitx, 20);
    // The offer appears three times: at the first question in x, again after the refusal, and once
    // for y.
    EXPECT_EQ(count(o.transcript, "Es gilt 20 "), 3);
}

TEST(Coordsetup, EntriesSixAndSevenEndOrReturnByTheirAnswer) {
    struct row {
        const char* keys;
        // One round means that the answer ended the dialog; two mean that it led back to the menu,
        // which the final Enter then closed.
        int rounds;  // menus shown
    };
    // In "6x3" the x is ignored while entry 6 waits for a valid key, and the 3 then answers it.
    const row rows[] = {
        {"6\n", 1}, {"62\n", 2}, {"6x3\n", 2}, {"7d", 1}, {"7\n", 1},
        {"75\n", 2},  // a digit returns to the menu, it does not run entry 5
        {"79\n", 2},
    };
    for (const row& r : rows) {
        outcome o = setup(r.keys);
        EXPECT_EQ(o.code, 0) << r.keys;
        EXPECT_EQ(count(o.transcript, "_M E N U_"), r.rounds) << r.keys;
    }
    setup("62\n");
    EXPECT_EQ(plot().axesmode, axesform::half);
    // Enter keeps the form, which is whole again because each run starts from the defaults.
    setup("6\n");
    EXPECT_EQ(plot().axesmode, axesform::whole);
    setup("7d");
    EXPECT_EQ(plot().printchoice, printing::always);
    outcome o = setup("75\n");
    // The 5 answered the print question, and any answer other than d leaves printing on ask.
    EXPECT_EQ(plot().printchoice, printing::ask);
    EXPECT_EQ(o.transcript.find("Momentan zeigt"), std::string::npos);
}

TEST(Coordsetup, EntryFiveTurnsOnUOnly) {
    // The x is ignored, the u turns the axis, and Enter ends the dialog at the menu.
    setup("5xu\n");
    EXPECT_EQ(plot().ydir, 1);
    EXPECT_EQ(plot().originy, 240);
    // The first Enter answers entry 5 and keeps the direction, the second ends the dialog.
    setup("5\n\n");
    EXPECT_EQ(plot().ydir, -1);
    outcome o = setup("5u5u\n");
    EXPECT_EQ(plot().ydir, -1);
    // The second visit to entry 5 must report the direction left by the first, before the second u
    // turns it back.
    EXPECT_NE(o.transcript.find("Momentan zeigt die y-Achse nach unten.\n"), std::string::npos);
}

TEST(Coordsetup, EntryOneMovesTheOrigin) {
    // Entry 1 answered with 100 and -50, the second of which lies above the screen and is accepted
    // all the same.
    outcome o = setup("1100\n-50\n\n");
    EXPECT_EQ(plot().originx, 100);
    EXPECT_EQ(plot().originy, -50);
    // Column 0 now lies 100 pixels left of the origin, so -100 / 20; the window must follow the
    // new origin at once.
    EXPECT_DOUBLE_EQ(plot().winleft, -5);
    EXPECT_NE(o.transcript.find("Als Mitte gilt  ( 320 / 240 ).\n\nMomentan gilt absolut: Ursprung( 320 / 240 )\n\n"
                                "Urprung x absolut : Es gilt 320 "),
              std::string::npos);
}

TEST(Coordsetup, VariantTextsAndEntryNine) {
    int asked = 0;
    coordvariant v{.unit = 100, .labels = true, .entry3blanks = 13, .entry4asentry3 = true,
                   .colours = [] {}, .entry7suffix = [] { return std::string("Modus farbig"); },
                   .parameters = [&] { ++asked; }};
    // Entry 3 and entry 4 each take two Enters. Then 7 runs entry 7, the first 9 answers its print
    // question, the second 9 runs entry 9, and Enter ends the dialog.
    outcome o = setup("3\n\n4\n\n799\n", v);
    EXPECT_NE(o.transcript.find("< 7 > Modus farbig\n"), std::string::npos);
    // The 13 blanks come from the variant and apply to entry 3; the text of entry 4 checked next
    // has its own fixed 14.
    EXPECT_NE(o.transcript.find("\n             100 Pixel/Einheit     in beiden Richtungen.\n"), std::string::npos);
    EXPECT_NE(o.transcript.find("Punkte\nUrsprüngliche Belegung :\n              100 Pixel/Einheit"), std::string::npos);
    // Once and not twice, because the first 9 was only an answer inside entry 7.
    EXPECT_EQ(asked, 1);
    // The first menu and one more after each of the four entries.
    EXPECT_EQ(count(o.transcript, "_M E N U_"), 5);
    // Without a parameter dialog entry 9 goes straight back to the menu.
    o = setup("9\n");
    EXPECT_EQ(count(o.transcript, "_M E N U_"), 2);
    // The default variant has entry4asentry3 off, so the starting unit is named in one line of its
    // own.
    o = setup("4\n\n");
    EXPECT_NE(o.transcript.find("Ursprüngliche Einheit = 20 Pixel in beiden Richtungen.\n"), std::string::npos);
}
