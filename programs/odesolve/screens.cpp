// The pictures of odesolve: the runs of the methods step by step and the exact
// curves, drawn in units through the coordinate system.
#include <cmath>
#include <utility>

#include "coords.h"
#include "kit.h"
#include "model.h"
#include "odesolve.h"
#include "platform/platform.h"

using namespace mw;

namespace odesolve {

void installwindow(int e) {
    const equationrow& row = equationstock(e);
    plot().winleft = row.xmin, plot().winright = row.xmax;
    // The top row holds the larger y when the y axis points up, the smaller
    // when it points down: either way the window fills the screen.
    plot().winbottom = row.ymin, plot().wintop = row.ymax;
    if (plot().ydir == 1) std::swap(plot().winbottom, plot().wintop);
    // Every window of the stock fits the screen.
    setwindow(plot().winleft, plot().winright, plot().winbottom, plot().wintop);
}

void setcolour(int colour) { SetColor(colour & 15); }

namespace {

// The segments alternate between two colours; the step that stopped the run
// has its colour set but is not drawn, so the label takes that colour.
void drawrun(const odesolvestate& s, method m, runsteps steps, int pen) {
    const valuetable& y = methodtable(s, m);
    setcolour(pen);
    movepoint(s.xtable[0], y[0]);
    for (int k = 0; k < steps.coloured; ++k) {
        setcolour(pen + (4 + k % 2) * plot().colourflag);
        if (k < steps.drawn) linepoint(s.xtable[k + 1], y[k + 1]);
    }
}

void writelabel(method m) {
    switch (m) {
    case method::heun: OutTextXY(GetMaxX() - 200, GetMaxY() - 100, "Verfahren von HEUN"); break;
    case method::rungekutta: OutTextXY(GetMaxX() - 200, GetMaxY() - 80, "RUNGE-KUTTA-Verfahren"); break;
    default: OutTextXY(GetMaxX() - 200, GetMaxY() - 120, "EULER-Verfahren");
    }
}

// A window far wider than the stock's would take the curve's 0.01 steps for ever.
constexpr long maxcurvesteps = 1000000;
// Steps of the curve between two looks at the keyboard: each is a short line.
constexpr unsigned long curvestepsbetweenlooks = 2048;

}  // namespace

runsteps runmethod(odesolvestate& s, method m, int pen) {
    runsteps steps = computerun(s, m, s.equation, s.h, s.n);
    drawrun(s, m, steps, pen);
    writelabel(m);
    setcolour(pen);
    return steps;
}

void runsingle(odesolvestate& s, method m, int pen) {
    runmethod(s, m, pen);
    exactcurvestep(s);
}

void runcomparison(odesolvestate& s) {
    // The runs shift the pen colour to tell them apart; the user's comes back.
    const int pen = plot().pencolour;
    runmethod(s, method::euler, pen);
    ReadLine();
    runmethod(s, method::heun, pen + 6);
    ReadLine();
    runmethod(s, method::rungekutta, pen + 8);
    ReadLine();
    setcolour(pen);
    exactcurvestep(s);
}

void drawexactcurve(double K, int e, escapewatch& watch) {
    double x = plot().winleft;
    movepoint(x, exactsolution(e, x, K));
    long steps = 0;
    do {
        x += 0.01;
        linepoint(x, exactsolution(e, x, K));
    } while (x <= plot().winright && ++steps < maxcurvesteps && !watch.stop());
}

void exactcurvestep(odesolvestate& s) {
    const int textrow = GetMaxY();
    if (s.noexactsolution) {
        OutTextXY(10, textrow - 35, "Es gibt hier keine theoretische Kurve.      ╝ für weiter"_cp);
        return;
    }
    setcolour(plot().pencolour);
    OutTextXY(10, textrow - 35, "Taste für theoretische Kurve"_cp);
    onekey();
    // A curve or family cut short by Escape leaves the same questions as a whole one.
    escapewatch curve(curvestepsbetweenlooks);
    drawexactcurve(s.K, s.equation, curve);
    fillexacttable(s, s.equation, s.K, s.h, s.n);
    OutTextXY(10, textrow - 20, "Taste <a> für die anderen theoretischen Kurven ,   ╝  für weiter"_cp);
    if (onekey() != 'a') return;

    // Further exact solutions through other constants, each in a colour of
    // its own; the exact table keeps the main curve's values.
    const bool first = s.equation == 1;
    const double stepK = first ? 0.2 : 0.5, lastK = first ? 3.0 : 5.0;
    double K = s.K - (first ? 0.9 : 1.8);
    escapewatch family(curvestepsbetweenlooks);
    do {
        setcolour(plot().pencolour + plot().colourflag * static_cast<int>(std::lround(2 * K)));
        drawexactcurve(K, s.equation, family);
        K += stepK;
    } while (K <= lastK && !family.stopped());
}

}  // namespace odesolve
