// The curve routines and the parameter dialog: the ellipse and hyperbola of
// the stock, branches to the screen edges also on a mirrored axis, curves in
// a window of hundredths, refused parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "conicstest.h"
#include "testing.h"

using namespace mw;
using namespace conics;
using conics::test::draw;
using conics::test::noaxes;
using mw::testing::count;
using mw::testing::inked;

namespace {

// Every inked pixel of the picture passes the test.
template <class F>
bool allinked(const picture& p, F ok) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) && !ok(x, y)) return false;
    return true;
}

}  // namespace

TEST(Curves, StockEllipseHasRadiiOf300And160Pixels) {
    for (double sign : {1.0, -1.0}) {
        // Radii by magnitude: negative semi-axes give the same ellipse.
        auto d = draw([&] { drawellipse(0, 0, sign * 15, sign * 8); }, noaxes);
        EXPECT_EQ(d.pic.at(620, 240), 15) << sign;
        EXPECT_EQ(d.pic.at(20, 240), 15);
        EXPECT_EQ(d.pic.at(320, 80), 15);
        EXPECT_EQ(d.pic.at(320, 400), 15);
        EXPECT_FALSE(inked(d.pic, 621, 0, 639, 479));
        EXPECT_FALSE(inked(d.pic, 0, 0, 639, 79));
    }
    auto entry = draw([](conicsstate& params) { drawentry(params, 'l'); }, noaxes);
    EXPECT_EQ(entry.pic.pixels, draw([] { drawellipse(0, 0, 15, 8); }, noaxes).pic.pixels);
}

TEST(Curves, HyperbolaBranchesRunFromTheVerticesToBothEdges) {
    for (int16_t unit : {20, -20}) {
        auto d = draw([](conicsstate& params) { drawentry(params, 'h'); }, [&] {
            noaxes();
            plot().unitx = unit;  // -20: the x axis mirrored
        });
        EXPECT_EQ(d.code, 0);
        EXPECT_EQ(d.pic.at(220, 240), 15) << unit;
        EXPECT_EQ(d.pic.at(420, 240), 15) << unit;
        EXPECT_TRUE(inked(d.pic, 639, 0, 639, 479)) << unit;
        EXPECT_TRUE(inked(d.pic, 0, 0, 0, 479)) << unit;
        EXPECT_FALSE(inked(d.pic, 221, 200, 419, 280)) << unit;
        // x = ±15: y = ±(8/3)·√8, the asymptotes' slope ±8/15 not yet reached.
        int row = static_cast<int>(std::lround(240 - 20 * 8.0 / 3 * std::sqrt(8.0)));
        EXPECT_TRUE(inked(d.pic, 619, row - 1, 621, row + 1)) << unit;
        EXPECT_TRUE(inked(d.pic, 19, 479 - row + 1 - 1, 21, 479 - row + 1 + 1)) << unit;
    }
}

TEST(Curves, HyperbolaAroundACentreLeavesTheOriginWhereItWas) {
    auto d = draw([] {
        drawhyperbola(3, 2, 5, 8.0 / 3);
        EXPECT_EQ(plot().originx, 320);
        EXPECT_EQ(screenx(0), 320);
        EXPECT_EQ(screeny(0), 240);
    }, noaxes);
    EXPECT_EQ(d.pic.at(480, 200), 15);
    EXPECT_EQ(d.pic.at(280, 200), 15);
    EXPECT_EQ(d.pic.at(420, 240), 0);
    // Vertices beyond the edges: nothing to see; a of 0 or below: nothing drawn.
    for (double a : {17.0, 0.0, -5.0}) EXPECT_EQ(mw::testing::inkedpixels(draw([&] { drawhyperbola(0, 0, a, 3); }, noaxes).pic), 0) << a;
}

TEST(Curves, FarCentreCostsNoMoreThanABranchAcrossTheScreen) {
    // A centre a million units right: the left branches walk in from far away.
    auto d = draw([] { drawhyperbola(1e6, 0, 5, 3); }, noaxes);
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(mw::testing::inkedpixels(d.pic), 0);
    // A centre a million units left and a vertex at x = −10: the right branch
    // from column 120 to the edge, nearly flat so close to its vertex.
    d = draw([] { drawhyperbola(-1e6, 0, 999990, 3); }, noaxes);
    EXPECT_EQ(d.pic.at(120, 240), 15);
    EXPECT_EQ(d.pic.at(639, 240), 15);
    EXPECT_FALSE(mw::testing::inked(d.pic, 0, 0, 119, 479));
}

TEST(Curves, ParabolasRunFromMinusFifteenToFifteen) {
    auto up = draw([] { drawparabolaup(0, 0, 0.05); }, noaxes);
    EXPECT_EQ(up.pic.at(320, 240), 15);
    EXPECT_EQ(up.pic.at(520, 140), 15);  // x = 10, y = 5
    EXPECT_EQ(up.pic.at(120, 140), 15);
    EXPECT_TRUE(inked(up.pic, 619, 0, 621, 479));
    EXPECT_FALSE(inked(up.pic, 622, 0, 639, 479));
    auto side = draw([] { drawparabolaside(-10, 0, 0.5 / 3); }, noaxes);
    EXPECT_EQ(side.pic.at(120, 240), 15);
    EXPECT_EQ(side.pic.at(120 + 20 * 6, 240 - 120), 15);  // y = 6: x = −10 + 6
}

TEST(Curves, SteepOrMagnifiedCurvesDrawOnlyTheirVisiblePiece) {
    // p = 0.001: y = 500·x², visible for |x| below about 0.155 units.
    auto steep = draw([] { drawparabolaup(0, 0, 0.5 / 0.001); }, noaxes);
    EXPECT_EQ(steep.pic.at(320, 240), 15);
    EXPECT_TRUE(allinked(steep.pic, [](int x, int) { return std::abs(x - 320) <= 4; }));
    // A window of hundredths: the sine 10·sin x is the line y = 10·x near 0.
    auto fine = draw([] { drawsine(sinespan::fixed); }, [] {
        noaxes();
        ASSERT_TRUE(setwindow(-0.16, 0.16, -0.12, 0.12));
    });
    EXPECT_GT(mw::testing::inkedpixels(fine.pic), 400);
    EXPECT_TRUE(allinked(fine.pic, [](int x, int y) {
        double ux = plot().unitx, uy = plot().unity;
        double expected = plot().originx + (plot().originy - y) / (10 * uy) * ux;
        return std::fabs(x - expected) <= 1.5;
    }));
}

TEST(Conicdialog, AsksTheParametersAndRefusesWhatCannotBeDrawn) {
    conicsstate params;
    outcome o = run("0\n-3\n7\n\n0\n6\n1.5\n-2\n", [&] { conicdialog(params); });
    EXPECT_EQ(o.code, 0);
    EXPECT_DOUBLE_EQ(params.axisa, 7);
    EXPECT_DOUBLE_EQ(params.axisb, 8);
    EXPECT_DOUBLE_EQ(params.parp, 6);
    EXPECT_DOUBLE_EQ(params.parq, 1.0 / 12);
    EXPECT_DOUBLE_EQ(params.centrex, 1.5);
    EXPECT_DOUBLE_EQ(params.centrey, -2);
    ASSERT_EQ(o.tones.size(), 3u);
    for (const tone& t : o.tones) EXPECT_TRUE(t.hz == 220 && t.ms == 200);
    EXPECT_EQ(count(o.transcript, "große  Halbachse a : Es gilt 15.00 , bitte neue real-Zahl   oder ╝   "), 3);
    EXPECT_EQ(count(o.transcript, "Parabelparameter p : Es gilt 3.00 "), 2);
    EXPECT_EQ(o.transcript.rfind("Für die Relationen mit den Optionen l,h,,f,p,q\n" + std::string(60, '-') +
                                     "\nempfohlen für die Ellipsen <f> und <g>  (0,0)   a=15,   b=8 \n"
                                     "empfohlen für Parabeln     <p> und <q>  (0/0) , p=3\n"
                                     "empfohlen für aufrechte Parabel    <a> (0/-8) , p=6\n"
                                     "diese erfordern gleiche Einheit in x-und y-Richtung\n" +
                                     std::string(60, '-') +
                                     "\nFür die Ellipse <l> und die Hyperbel <h> ist alles frei wählbar.\n\n"
                                     "große  Halbachse a : ",
                                 0),
              0u)
        << o.transcript;
    EXPECT_NE(o.transcript.find("\n\nParabelöffnungsfaktor nach oben 1/(2p) nach rechts 2p\nParabelparameter p : "),
              std::string::npos);
    EXPECT_NE(o.transcript.find("Scheitel- bzw.  Mittelpunkt \n x-Koordinate  : "), std::string::npos);
}
