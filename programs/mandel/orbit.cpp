// Tracking one sequence z(n+1) := f(z(n)) + c step by step: each key draws
// z(n), f(z(n)), the added c and z(n+1) as pointers in the complex plane.
#include <algorithm>
#include <cmath>
#include <string>

#include "mandel.h"
#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace mandel {

orbitstep advance(recursion type, cpoint c, cpoint z) {
    const cpoint to = complexstep(type, c, z);
    return {z, {to.x - c.x, to.y - c.y}, to};
}

bool toolarge(const mapping& m, const region& r, cpoint z) {
    // Far beyond the screen on either side counts, not only to the right and
    // below: a sequence running off to the left or top would otherwise be
    // followed until its numbers overflow.
    constexpr int limit = 1000;
    const int col = screencolumn(m, r, z.x), row = screenrow(m, r, z.y);
    return col >= limit || row >= limit || col <= -limit || row <= -limit;
}

namespace {

std::string dashes(int n) { return std::string(static_cast<size_t>(n), '-'); }

// A pointer that runs far off the screen is cut to a box just around it
// first, so that drawing it costs no more than drawing one across the
// screen; pointers that stay near the screen are drawn as they are.
void pointer(const mapping& m, int x1, int y1, int x2, int y2) {
    constexpr int near = 4096;
    auto close = [&](int x, int y) { return x > -near && x < m.maxx + near && y > -near && y < m.maxy + near; };
    if (close(x1, y1) && close(x2, y2)) {
        Line(x1, y1, x2, y2);
        return;
    }
    // Liang-Barsky against the box of the screen widened by 8 pixels.
    const double lo[2] = {-8.0, -8.0}, hi[2] = {m.maxx + 8.0, m.maxy + 8.0};
    const double p0[2] = {double(x1), double(y1)}, d[2] = {double(x2) - x1, double(y2) - y1};
    double t0 = 0, t1 = 1;
    for (int a = 0; a < 2; ++a) {
        if (d[a] == 0) {
            if (p0[a] < lo[a] || p0[a] > hi[a]) return;
            continue;
        }
        double ta = (lo[a] - p0[a]) / d[a], tb = (hi[a] - p0[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    Line(static_cast<int>(std::lround(p0[0] + t0 * d[0])), static_cast<int>(std::lround(p0[1] + t0 * d[1])),
         static_cast<int>(std::lround(p0[0] + t1 * d[0])), static_cast<int>(std::lround(p0[1] + t1 * d[1])));
}

// One step of the sequence drawn as its four pointers; returns whether the
// new value lies too far out to go on.
bool drawingstep(const mandelstate& s, const region& r, cpoint c, cpoint& z) {
    const mapping m = computemapping(r, GetMaxX(), GetMaxY());
    const int ox = m.origincolumn, oy = m.originrow;
    auto px = [&](cpoint p) { return screencolumn(m, r, p.x); };
    auto py = [&](cpoint p) { return screenrow(m, r, p.y); };

    if (s.blackwhite) {
        SetColor(15);
        SetLineStyle(SolidLn, 0, ThickWidth);
    } else {
        SetColor(14);
    }
    pointer(m, ox, oy, px(z), py(z));

    const orbitstep st = advance(s.type, c, z);
    z = st.to;
    if (s.blackwhite)
        SetLineStyle(CenterLn, 0, NormWidth);
    else
        SetColor(1);
    pointer(m, ox, oy, px(st.image), py(st.image));

    if (s.blackwhite)
        SetLineStyle(DottedLn, 0, NormWidth);
    else
        SetColor(2);
    pointer(m, px(st.image), py(st.image), px(z), py(z));

    if (s.blackwhite)
        SetLineStyle(DashedLn, 0, ThickWidth);
    else
        SetColor(4);
    pointer(m, ox, oy, px(z), py(z));

    SetColor(15);
    SetLineStyle(SolidLn, 0, NormWidth);
    return toolarge(m, r, z);
}

}  // namespace

void orbittracking(mandelstate& s) {
    ClrScr();
    WriteLn(std::string("Verfolgung einer einzelnen Folge vom Typ ") + typekey(s.type));
    WriteLn(dashes(60));
    WriteLn("         z(n+1) := f ( z(n) )  + c");
    WriteLn(" c ist die komplexe Zahl zum Julia-Punkt C");
    juliapointdialog(s);

    ClrScr();
    WriteLn(dashes(62));
    WriteLn("---------Grundlage:-------------------------------------------");
    WriteLn(dashes(62));
    WriteLn("         z(n+1) := f ( z(n) )  + c");
    WriteLn("          Julia-Punkt C   ( " + fmtreal(s.juliapoint.x, 2, 6) + " / " + fmtreal(s.juliapoint.y, 2, 6) +
            " )");
    WriteLn(dashes(62));
    WriteLn("In welcher Art soll die Rekursion gerechet werden?");
    WriteLn();
    WriteLn("<a> Apfelmännchen     z0=c: ,  z1:= z0^2 +z0,   z2:=z1^2+z0 ......"_cp);
    WriteLn("<j> Juliamenge zu c   z0: ,  z1:= z0^2 +c,    z2:=z1^2+c  ......");
    WriteLn();
    Write("Antwort   ");
    const bool mandelbrottype = onekey() == 'a';
    WriteLn();
    WriteLn(dashes(62));
    if (mandelbrottype) {
        s.z0 = s.juliapoint;
        WriteLn("Apfelmännchen  vom Typ "_cp + typekey(s.type));
    } else {
        WriteLn(std::string("Juliamenge     zum Typ ") + typekey(s.type));
    }

    WriteLn(dashes(62));
    WriteLn("Wahl des Startpunktes z0  ");
    WriteLn("Eben war:   z0  der Punkt  ( " + fmtreal(s.z0.x, 2, 6) + " / " + fmtreal(s.z0.y, 2, 6) + " )");
    WriteLn();
    Write("z0 x-Koordinate  ");
    readreal(s.z0.x, 2, 6);
    Write("z0 y-Koordinate  ");
    readreal(s.z0.y, 2, 6);
    WriteLn();

    WriteLn(dashes(68));
    WriteLn("Gezeichnet werden die Zeiger in der Gaußschen Zahlenebene"_cp);
    WriteLn();
    WriteLn("    zn     wird gelb  gezeichnet,   im sw-Modus  dicker Strich");
    WriteLn("    c      wird grün  gezeichnet,   im sw-Modus  gepunktet"_cp);
    WriteLn("    f(zn)  wird blau  gezeichnet,   im sw-Modus  Punkt-Strich-Punkt");
    WriteLn("    z(n+1) wird rot   gezeichnet,   im sw-Modus  dick gestichelt");
    WriteLn();
    WriteLn("Es wird solange gezeichnet bis statt ╝ ein <e> eingegeben wird"_cp);
    WriteLn();
    WriteLn(dashes(68));
    WriteLn("      W E I T E R   mit   <╝>"_cp);
    ReadLine();
    WriteLn();

    const region r = regionof(s, mandelbrottype ? picturekind::mandelbrot : picturekind::julia);
    opengraphics(0, 2);
    axesoverlay(s, r);
    OutTextXY(10, GetMaxY() - 10, "Ende <e>  Druck <d>  Graphikexport <sh>+<Alt>+<F9>    Start:  ╝  Taste drücken"_cp);
    onekey();

    const cpoint c = mandelbrottype ? s.z0 : s.juliapoint;
    cpoint z = mandelbrottype ? cpoint{0, 0} : s.z0;
    for (;;) {
        const bool far = drawingstep(s, r, c, z);
        if (far) OutTextXY(50, 420, "Die Werte werden zu groß !  Dieser Startwert führt zu Divergenz."_cp);
        const int key = onekey();
        if (key == 'd') printhook(s);
        if (far || key == 'e') break;
    }
    CloseGraph();
}

}  // namespace mandel
