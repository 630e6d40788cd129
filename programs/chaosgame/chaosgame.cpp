#include "chaosgame.h"

#include <cmath>

#include "platform/hardcopy.h"
#include "platform/platform.h"
#include "prompt.h"
#include "turtle.h"

using namespace mw;

namespace chaosgame {

void setupcorners(chaosstate& s) {
    // 1.7 stands for the square root of 3: the triangle is nearly equilateral
    // and fills the screen's height less a margin of 10 pixels at each edge.
    s.side = static_cast<int>(std::lround(2.0 * (s.maxy - 20) / 1.7));
    double left = (s.maxx - s.side) / 2.0;
    s.corner[0] = {static_cast<int>(std::lround(left)), s.maxy - 10};
    s.corner[1] = {static_cast<int>(std::lround(left + s.side)), s.maxy - 10};
    s.corner[2] = {static_cast<int>(std::lround(left + s.side / 2.0)), 10};
}

point halfway(point p, point c) {
    return {static_cast<int>(std::lround((c.x + p.x) / 2.0)), static_cast<int>(std::lround((c.y + p.y) / 2.0))};
}

void chaosstep(chaosstate& s, bool asline) {
    s.p = halfway(s.p, s.corner[Random(3)]);
    if (asline)
        LineTo(s.p.x, s.p.y);
    else
        PutPixel(s.p.x, s.p.y, 15);
}

namespace {

void emptylines(int n) {
    for (int i = 0; i < n; ++i) WriteLn();
}

// A cleared screen, the current point at the apex and small circles around the corners.
void startround(chaosstate& s) {
    clearhome();
    s.p = s.corner[2];
    for (const point& c : s.corner) Ellipse(c.x, c.y, 0, 360, 3, 3);
}

// After a fast run: Enter (the key that stopped the run may be its first),
// then the key that decides how to go on, printing first on "j".
int askafterrun() {
    ReadLine();
    int key = onekey();
    if (key == 'j') hardcopy(false);
    return key;
}

void firstpart(chaosstate& s) {
    emptylines(3);
    WriteLn("+++++++++++++++ Einführung ins Chaos +++++++++++++++++++++"_cp);
    WriteLn();
    WriteLn("                     1. T E I L                           ");
    emptylines(3);
    WriteLn("Es wird stets eine der drei Ecken zufällig ausgewählt, und"_cp);
    WriteLn("dann in der gewählten Richtung der halbe Weg eingezeichnet."_cp);
    emptylines(4);
    WriteLn("Starten mit beliebiger Taste");
    onekey();
    graphstart();
    do {
        startround(s);
        OutTextXY(10, 10, "nächsterStrich:  ret"_cp);
        OutTextXY(10, 20, "schnell weiter:    w");
        MoveTo(s.p.x, s.p.y);
        s.counter = 0;
        // Each key brings the next line; the first is there before any key.
        do {
            ++s.counter;
            chaosstep(s, true);
        } while (onekey() != 'w');
        OutTextXY(10, 40, "   Halt: ret ");
        MoveTo(s.p.x, s.p.y);
        do {
            ++s.counter;
            chaosstep(s, true);
            if (s.counter == 500) {
                OutTextXY(360, 30, "Dies ist das");
                OutTextXY(375, 50, "absolute");
                OutTextXY(390, 70, "C h a o s .");
                MoveTo(s.p.x, s.p.y);
            }
            Delay(50);
        } while (!KeyPressed());
        OutTextXY(10, 60, "  Druck: j ");
        OutTextXY(10, 70, "nochmal: bel. Taste ");
        OutTextXY(10, 80, "zweiter Teil    : z ");
    } while (askafterrun() != 'z');
    CloseGraph();
}

// Leaving graphics has cleared the text screen.
void secondpart(chaosstate& s) {
    emptylines(3);
    WriteLn("++++++++++++++ Einführung ins Chaos ++++++++++++++++++++"_cp);
    WriteLn();
    WriteLn("                    2. T E I L                       ");
    WriteLn();
    WriteLn("++++Nun werden nur noch die Endpunkte hell markiert.++++");
    emptylines(4);
    WriteLn("Starten mit beliebiger Taste");
    onekey();
    graphstart();
    do {
        startround(s);
        OutTextXY(10, 10, "nächsterPunkt:  ret"_cp);
        OutTextXY(10, 20, "schnell weiter:    w");
        MoveTo(s.p.x, s.p.y);
        s.counter = 0;
        // The single points are not counted: the message waits for the thousandth fast one.
        do {
            chaosstep(s, false);
        } while (onekey() != 'w');
        MoveTo(s.p.x, s.p.y);
        do {
            ++s.counter;
            chaosstep(s, false);
            // Slow while the triangle is forming, then as fast as it goes.
            if (s.counter < 1000) Delay(20);
            if (s.counter == 1000) {
                OutTextXY(360, 30, "Dies ist das");
                OutTextXY(375, 50, "S i e r p i n s k i -");
                OutTextXY(390, 70, "Dreieck.");
                MoveTo(s.p.x, s.p.y);
            }
        } while (!KeyPressed());
        OutTextXY(10, 60, "  Druck: j ");
        OutTextXY(10, 70, "nochmal: bel. Taste ");
        OutTextXY(10, 80, "   Ende: e ");
    } while (askafterrun() != 'e');
    CloseGraph();
}

}  // namespace

int run() {
    chaosstate s;
    LstOpen();
    Randomize();
    // The screen is opened once to learn its size.
    graphstart();
    s.maxx = GetMaxX();
    s.maxy = GetMaxY();
    CloseGraph();
    ClrScr();
    setupcorners(s);
    firstpart(s);
    secondpart(s);
    return 0;
}

}  // namespace chaosgame
