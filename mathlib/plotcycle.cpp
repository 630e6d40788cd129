/*
 * Drives a plotting program from a record of settings and callbacks, passing one key through each
 * round. Graphics are open only between graphstart and CloseGraph, so the hooks before and after
 * the picture run in text mode. The settings behind plot() decide whether every picture prints and
 * how far the windowed sine runs.
 */
#include "plotcycle.h"

#include <cmath>

#include "platform/run/keyboard.h"
#include "platform/screen/buttons.h"
#include "platform/screen/crt.h"
#include "platform/screen/graph.h"
#include "platform/print/hardcopy.h"
#include "prompt.h"
#include "turtle.h"

namespace mw {

void plotstart(const coordvariant& v) {
    graphstart();
    plotdefaults(v);
    CloseGraph();
}

int stockmenu(const std::vector<std::string>& entries) {
    const std::string dashes(43, '-');
    WriteLn("Vorrat an Funktionen:");
    WriteLn(dashes);
    for (const std::string& e : entries) WriteLn(e);
    WriteLn();
    WriteLn(dashes);
    WriteLn("Programm  beenden                       <e>");
    return onekey();
}

void printstep(bool prompt) {
    ReadLine();
    if (plot().printchoice == printing::always) {
        hardcopy(false);
        return;
    }
    if (!prompt) return;
    OutTextXY(10, plot().maxy - 10, "Druck <d>   weiter ╝ "_cp);
    if (onekey() == 'd') hardcopy(false);
}

void plotcycle(const plotprogram& p) {
    for (;;) {
        coordsetup(p.coords);
        if (p.clearbeforestock) ClrScr();
        int key = stockmenu(p.stock);
        if (key == 'e') return;
        // The hook's key replaces the choice for draw and afterpicture alike. Since "e" was tested
        // above, a hook that returns it does not end the loop.
        if (p.beforepicture) key = p.beforepicture(key);
        graphstart();
        drawaxes(p.coords);
        addpointermap(plotmap());
        if (p.draw) p.draw(key);
        printstep(p.printprompt);
        CloseGraph();
        if (p.afterpicture) p.afterpicture(key);
    }
}

void drawsine(sinespan span) {
    // Steps of 0.01 counted rather than summed, so that the last point does
    // not drift with the rounding of a long sum.
    if (span == sinespan::fixed) {
        double x = -15;
        movepoint(x, 10 * std::sin(x));
        // The count reaches i = 3000, where -15 + 30 is 15 and the loop ends.
        for (long i = 1; x < 15; ++i) {
            x = -15 + i * 0.01;
            linepoint(x, 10 * std::sin(x));
        }
        return;
    }
    double x0 = plot().winleft, x = x0;
    movepoint(x, std::sin(x));
    // x is tested before it advances, so the last point lies just past winright and the curve
    // reaches the edge.
    for (long i = 1; x <= plot().winright; ++i) {
        x = x0 + i * 0.01;
        linepoint(x, std::sin(x));
    }
}

}  // namespace mw
