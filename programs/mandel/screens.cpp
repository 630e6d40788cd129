// The graphics screens around the pictures: scales and axes, the Julia point
// marker, the parameter panel, the picture sequence and its key line.
#include <string>

#include "mandel.h"
#include "platform.h"
#include "prompt.h"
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

bool printkey(const mandelstate& s, int key) {
    if (key != 'd') return false;
    if (s.blackwhite) printhook(s);
    return true;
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

void printhook(const mandelstate&) {
    // The pictures go out as screenshots of the window; nothing is sent to the printer.
}

void opengraphics(int page, int layout) {
    graphstart();
    SetGraphMode(layout);
    SetActivePage(page);
    SetVisualPage(page);
    SetBkColor(0);
    SetColor(15);
}

void axesoverlay(mandelstate& s, const region& r) {
    s.map = computemapping(r, GetMaxX(), GetMaxY());
    const mapping& m = s.map;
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

void parameterpanel(mandelstate& s, char kind) {
    const region& r = regionof(s, kind);
    const iteration& it = iterationof(s, kind);
    const mapping m = computemapping(r, GetMaxX(), GetMaxY());
    const int px = screencolumn(m, r, s.juliapoint.x), py = screenrow(m, r, s.juliapoint.y);
    SetColor(15);
    OutTextXY(px + 2, py + 10, "( " + real(s.juliapoint.x, 2, 6) + " / " + real(s.juliapoint.y, 2, 6) + " )");

    // The panel gives way to a Julia point that lies below its top.
    int t = s.layout == 1 ? 175 : 240;
    if (py > t) t = 60;
    OutTextXY(100, t + 36, "##############");
    OutTextXY(100, t + 56, kind == 'a' ? "Apfelmännchen"_cp : "  Juliamenge");
    OutTextXY(100, t + 76, "##############");
    OutTextXY(100, t + 116, std::string("Typ ") + s.type + " der Rekursion");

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
              s.page == 0 ? "Druck <d>  Graphikexport<sh>+<Alt>+<F9>   Start: ╝  Taste drücken"_cp
                          : "Druck <d>    kein Graphikexport           Start: ╝  Taste drücken"_cp);
}

void drawpicture(mandelstate& s, char kind) {
    const picturespec p = specof(s, kind);
    s.map = computemapping(p.area, GetMaxX(), GetMaxY());
    scan(p, s.map, [](int x, int y, int colour) { PutPixel(x, y, colour); });
}

void picturesequence(mandelstate& s, char kind) {
    axesoverlay(s, regionof(s, kind));
    parameterpanel(s, kind);
    printkey(s, onekey());
    ClearDevice();
    drawpicture(s, kind);
    keyline(s, kind);
}

void keyline(mandelstate& s, char kind) {
    const int maxx = GetMaxX(), maxy = GetMaxY();
    blank(0, maxy - 10, maxx, maxy);
    std::string text;
    if (kind == 'a')
        text = s.page == 0 ? "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Juliamenge <j>  weiter <w>"
                           : "Zahlen <z>  Druck <d>      kein Graphikexport        Juliamenge <j>  weiter <w>";
    else
        text = s.page == 0 ? "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Apfelmann <a>  weiter <w>"
                           : "Zahlen <z>  Druck <d>      kein Graphikexport        Apfelmann <a>  weiter <w>";
    OutTextXY(0, maxy - 10, text);
    int key = keyamong(s, "adjwz");
    if (key == 'z') {
        axesoverlay(s, regionof(s, kind));
        key = keyamong(s, "adjw");
    }
    s.lastkey = key;
}

void parameterdisplay(mandelstate& s) {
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
    auto show = [&](char kind) {
        s.kind = kind;
        axesoverlay(s, regionof(s, kind));
        parameterpanel(s, kind);
        s.lastkey = onekey();
        printkey(s, s.lastkey);
    };
    if (key == 'a' || key == 'j') {
        s.page = 0;
        s.layout = 2;
        opengraphics(0, 2);
        show(static_cast<char>(key));
        CloseGraph();
    } else if (key == 'b') {
        s.page = 0;
        s.layout = 1;
        opengraphics(0, 1);
        show('a');
        s.page = 1;
        SetActivePage(1);
        SetVisualPage(1);
        show('j');
        CloseGraph();
    }
}

}  // namespace mandel
