// logistic's graphics screen: the two panels, the steps, the print and end offers.
//
// Sections: picture; the steps; print and end offers.
#include <algorithm>
#include <string>

#include "platform/print/hardcopy.h"
#include "kit.h"
#include "logistic.h"
#include "platform/platform.h"
#include "staircase.h"
#include "turtle.h"

using namespace mw;

namespace logistic {

// --- picture ---

void clearbox(int x1, int y1, int x2, int y2) {
    const int right = std::min(x2, GetMaxX()), bottom = std::min(y2, GetMaxY());
    for (int y = std::max(y1, 0); y <= bottom; ++y)
        for (int x = std::max(x1, 0); x <= right; ++x) PutPixel(x, y, 0);
}

namespace {

void axislines(int x, int y, int length, int height) {
    Line(x, y, x + length, y);
    Line(x, y, x, y - height);
}

// The parabola over the columns 1 to 350; its first segment runs from the
// origin back to column 1, left of which lies the parabola of negative x.
void drawparabola(double r) {
    MoveTo(50, 330);
    for (int col = 1; col <= 350; ++col) {
        SetColor(14);
        LineTo(col, static_cast<int>(pixel(parabolarow(r, col))));
        SetColor(15);
    }
}

}  // namespace

void drawframe(double r) {
    OutTextXY(60, 10, "Logistische Parabel");
    OutTextXY(380, 10, "Logistische Kurve");
    OutTextXY(380, 30, "Zeittakt  n--->Anzahl x(n) ");
    OutTextXY(60, 30, "x(n+1):= r*x(n)*( 1-x(n) )");
    SetColor(15);
    axislines(50, 330, 300, 300);
    axislines(370, 330, 300, 300);
    Line(50, 330, 350, 30);
    drawparabola(r);
    addpointermap(parabolamap());
    addpointermap(curvemap());
}

// --- the steps ---

namespace {

// Up (or down) from the x axis to the parabola, across to the diagonal, in
// green down to the x axis at the new value; on the right the bar of the new
// value at time t, its top joined to the height of the value before.
void drawstep(long t, const step& s) {
    const int ix = static_cast<int>(s.ix), iy = static_cast<int>(s.iy);
    const int bar = static_cast<int>(pixel(static_cast<double>(t) + 370));
    Line(ix, 330, ix, iy);
    Line(ix, iy, 380 - iy, iy);
    SetColor(2);
    Line(380 - iy, iy, 380 - iy, 330);
    SetColor(15);
    Line(bar, 330, bar, iy);
    Line(bar, iy, bar - 20, 380 - ix);
}

}  // namespace

void observe(double r) {
    double px = startcolumn(r);
    long t = 1;
    bool ended = false;
    while (!ended) {
        t += 20;
        const step s = nextstep(r, px);
        drawstep(t, s);
        px = nextcolumn(s.py);
        OutTextXY(20, GetMaxY() - 20,
                  "schrittweise Weiterzeichnen;   ╝           diese Beobachtung beenden:   <b>"_cp);
        // Escape, however many keys wait in front of it, ends the observation as "b" does.
        const int key = takeescape() ? 27 : onekey();
        ended = key == 'b' || key == 27 || s.last;
    }
}

// --- print and end offers ---

void printoffer() {
    clearbox(20, GetMaxY() - 28, 640, GetMaxY());
    OutTextXY(20, GetMaxY() - 40, "Graphikdruck mit NecP6+Drucker :<d> ");
    OutTextXY(20, GetMaxY() - 30, "Hardcopy mit HPDeskjet: Shift+Druck   ");
    OutTextXY(20, GetMaxY() - 20, "Graphikimport nach WordPerfect: Alt+Shift+<F9>     sonst: ╝   "_cp);
    if (onekey() == 'd') hardcopy(false);
}

bool endoffer() {
    clearbox(20, GetMaxY() - 48, 640, GetMaxY());
    OutTextXY(20, GetMaxY() - 20, "Ende des Programms:  <e>          neue Parameterwahl:    ╝   "_cp);
    const bool end = onekey() == 'e';
    CloseGraph();
    return end;
}

}  // namespace logistic
