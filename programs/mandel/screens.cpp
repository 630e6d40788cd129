// The graphics screens around the pictures: scales and axes, the Julia point
// marker, the parameter panel, the picture sequence and its key line.
//
// Sections: printing; overlay and panel; picture and key line; parameter display.
#include <string>

#include "hardcopy.h"
#include "mandel.h"
#include "platform.h"
#include "prompt.h"
#include "rows.h"
#include "turtle.h"

using namespace mw;

namespace mandel {

namespace {

std::string real(double v, int width, int decimals) { return fmtreal(v, width, decimals); }

// Clears a strip for a line of text, whatever the picture left there.
void blank(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) PutPixel(x, y, 0);
}

// "d" prints wherever a key is read on a picture screen.
void printkey(const mandelstate& s, int key) {
    if (key == 'd') printhook(s);
}

// Reads keys until one of the wanted ones; "d" among them prints first.
int keyamong(const mandelstate& s, std::string_view wanted) {
    for (;;) {
        const int key = onekey();
        if (key != 0 && wanted.find(static_cast<char>(key)) != std::string_view::npos) {
            printkey(s, key);
            return key;
        }
    }
}

}  // namespace

// --- printing ---

// In colour the 24-pin printer has nothing to print; today's printers print the page in its colours.
void printhook(const mandelstate& s) {
    if (s.blackwhite)
        hardcopy(false);
    else
        colourprint();
}

// --- overlay and panel ---

void opengraphics(int page, int layout) {
    graphstart();
    SetGraphMode(layout);
    SetActivePage(page);
    SetVisualPage(page);
    SetBkColor(0);
    SetColor(15);
}

void axesoverlay(const mandelstate& s, const region& r) {
    const mapping m = computemapping(r, GetMaxX(), GetMaxY());
    for (int i = 0; i <= 7; ++i) {
        SetTextStyle(DefaultFont, VertDir, 1);
        OutTextXY(100 * i + 10, 0, real(r.xmin + (100 * i + 10) * m.dx, 0, 5));
    }
    for (int i = 0; i <= 8; ++i) {
        SetTextStyle(DefaultFont, HorizDir, 1);
        OutTextXY(0, 50 * i + 10, real(r.ymax - (50 * i + 10) * m.dy, 0, 5));
    }
    Line(0, m.originrow, m.maxx, m.originrow);
    Line(m.origincolumn, 0, m.origincolumn, m.maxy);
    const int px = screencolumn(m, r, s.juliapoint.x), py = screenrow(m, r, s.juliapoint.y);
    PutPixel(px, py, 15);
    PutPixel(px + 1, py, 14);
    PutPixel(px, py + 1, 15);
    PutPixel(px + 1, py + 1, 14);
    OutTextXY(px + 2, py, "Julia Punkt");
}

void parameterpanel(const mandelstate& s, picturekind kind, placement at) {
    const region& r = regionof(s, kind);
    const iteration& it = iterationof(s, kind);
    const mapping m = computemapping(r, GetMaxX(), GetMaxY());
    const int px = screencolumn(m, r, s.juliapoint.x), py = screenrow(m, r, s.juliapoint.y);
    SetColor(15);
    OutTextXY(px + 2, py + 10, "( " + real(s.juliapoint.x, 2, 6) + " / " + real(s.juliapoint.y, 2, 6) + " )");

    // The panel gives way to a Julia point that lies below its top.
    int t = at.layout == 1 ? 175 : 240;
    if (py > t) t = 60;
    OutTextXY(100, t + 36, "##############");
    OutTextXY(100, t + 56, kind == picturekind::mandelbrot ? "Apfelmännchen"_cp : "  Juliamenge");
    OutTextXY(100, t + 76, "##############");
    OutTextXY(100, t + 116, std::string("Typ ") + typekey(s.type) + " der Rekursion");

    OutTextXY(330, t + 36, "Mittelpunkt      ( " + real((r.xmin + r.xmax) / 2, 2, 6) + " / " +
                               real((r.ymin + r.ymax) / 2, 2, 6) + " )");
    OutTextXY(330, t + 56, "Epsilon          " + real((r.xmax - r.xmin) / 2, 2, 6));
    OutTextXY(330, t + 76, "Eta              " + real((r.ymax - r.ymin) / 2, 2, 6));
    OutTextXY(330, t + 96, "Iterationstiefe  " + fmtint(it.depth));
    OutTextXY(330, t + 116, "Absolutgrenze    " + real(it.bound, 2, 1));
    OutTextXY(330, t + 136, "Startfarbe       " + fmtint(it.startcolour));

    const int maxx = GetMaxX(), maxy = GetMaxY();
    blank(100, maxy - 10, maxx, maxy);
    OutTextXY(90, maxy - 10,
              at.page == 0 ? "Druck <d>  Graphikexport<sh>+<Alt>+<F9>   Start: ╝  Taste drücken"_cp
                          : "Druck <d>    kein Graphikexport           Start: ╝  Taste drücken"_cp);
}

// --- picture and key line ---

void drawpicture(const mandelstate& s, picturekind kind) {
    const picturespec p = specof(s, kind);
    scanpooled(p, computemapping(p.area, GetMaxX(), GetMaxY()), sharedpool(),
               [](int x, int y, int colour) { PutPixel(x, y, colour); });
}

int picturesequence(const mandelstate& s, picturekind kind, placement at) {
    axesoverlay(s, regionof(s, kind));
    parameterpanel(s, kind, at);
    printkey(s, onekey());
    ClearDevice();
    drawpicture(s, kind);
    return keyline(s, kind, at.page);
}

int keyline(const mandelstate& s, picturekind kind, int page) {
    const int maxx = GetMaxX(), maxy = GetMaxY();
    blank(0, maxy - 10, maxx, maxy);
    std::string text;
    if (kind == picturekind::mandelbrot)
        text = page == 0 ? "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Juliamenge <j>  weiter <w>"
                           : "Zahlen <z>  Druck <d>      kein Graphikexport        Juliamenge <j>  weiter <w>";
    else
        text = page == 0 ? "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Apfelmann <a>  weiter <w>"
                           : "Zahlen <z>  Druck <d>      kein Graphikexport        Apfelmann <a>  weiter <w>";
    OutTextXY(0, maxy - 10, text);
    int key = keyamong(s, "adjwz");
    if (key == 'z') {
        axesoverlay(s, regionof(s, kind));
        key = keyamong(s, "adjw");
    }
    return key;
}

// --- parameter display ---

void parameterdisplay(const mandelstate& s) {
    ClrScr();
    WriteLn();
    WriteLn();
    WriteLn("        Parameteranzeige gewünscht für "_cp);
    WriteLn();
    WriteLn();
    WriteLn("        <a> Apfelmännchen allein"_cp);
    WriteLn();
    WriteLn("        <j> Juliamenge    allein");
    WriteLn();
    WriteLn("        <b>  beide  nacheinander");
    WriteLn();
    const int key = onekey();
    auto show = [&](picturekind kind, placement at) {
        axesoverlay(s, regionof(s, kind));
        parameterpanel(s, kind, at);
        printkey(s, onekey());
    };
    if (key == 'a' || key == 'j') {
        opengraphics(0, 2);
        show(key == 'a' ? picturekind::mandelbrot : picturekind::julia, {0, 2});
        CloseGraph();
    } else if (key == 'b') {
        opengraphics(0, 1);
        show(picturekind::mandelbrot, {0, 1});
        SetActivePage(1);
        SetVisualPage(1);
        show(picturekind::julia, {1, 1});
        CloseGraph();
    }
}

}  // namespace mandel
