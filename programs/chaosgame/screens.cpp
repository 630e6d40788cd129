// chaosgame's graphics screen: the rounds of a part, step by step, then fast.
#include "chaosgame.h"

#include "kit.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace chaosgame {

void chaosstep(chaosgamestate& s, bool asline) {
    s.p = halfway(s.p, s.corner[Random(3)]);
    if (asline)
        LineTo(s.p.x, s.p.y);
    else
        PutPixel(s.p.x, s.p.y, 15);
}

namespace {

// A cleared screen, the current point at the apex and small circles around the corners.
void startround(chaosgamestate& s) {
    clearhome();
    s.p = s.corner[2];
    for (const point& c : s.corner) Ellipse(c.x, c.y, 0, 360, 3, 3);
}

}  // namespace

void playpart(chaosgamestate& s, const part& pt) {
    graphstart();
    std::string said = pt.asline ? "Chaosspiel, 1. Teil: Halbierungsschritte als Strecken\n"_cp
                                 : "Chaosspiel, 2. Teil: nur die Endpunkte (Sierpinski-Dreieck)\n"_cp;
    said += "Ecken";
    for (const point& c : s.corner) said += " (" + std::to_string(c.x) + " / " + std::to_string(c.y) + ")";
    DescribePicture(said + "\n");
    do {
        startround(s);
        OutTextXY(10, 10, utf8tocp437(pt.nextstep));
        OutTextXY(10, 20, "schnell weiter:    w");
        MoveTo(s.p.x, s.p.y);
        s.counter = 0;
        // Each key brings the next step; the first is there before any key.
        do {
            if (pt.countsslowsteps) ++s.counter;
            chaosstep(s, pt.asline);
        } while (onekey() != 'w');
        if (pt.halt) OutTextXY(10, 40, pt.halt);
        MoveTo(s.p.x, s.p.y);
        do {
            ++s.counter;
            chaosstep(s, pt.asline);
            if (s.counter == pt.messageat) {
                OutTextXY(360, 30, pt.message[0]);
                OutTextXY(375, 50, pt.message[1]);
                OutTextXY(390, 70, pt.message[2]);
                MoveTo(s.p.x, s.p.y);
            }
            if (s.counter < pt.slowuntil) Delay(pt.delayms);
        } while (!KeyPressed());
        OutTextXY(10, 60, "  Druck: j ");
        OutTextXY(10, 70, "nochmal: bel. Taste ");
        OutTextXY(10, 80, pt.endhint);
    } while (askafterrun() != pt.endkey);
    CloseGraph();
}

}  // namespace chaosgame
