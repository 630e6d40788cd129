// The graphics screens around the pictures: scales and axes, the Julia point
// marker, the parameter panel, the picture sequence and its key line, and the
// tracking of one sequence z(n+1) := f(z(n)) + c step by step (each key draws
// z(n), f(z(n)), the added c and z(n+1) as pointers in the complex plane).
//
// Sections: printing; overlay and panel; picture and key line; parameter
// display; tracking.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mandel.h"
#include "platform/print/hardcopy.h"
#include "platform/platform.h"
#include "platform/run/pointer.h"
#include "prompt.h"
#include "rows.h"
#include "turtle.h"

using namespace mw;

namespace mandel {

namespace {

std::string real(double v, int width, int decimals) { return fmtreal(v, width, decimals); }

// Clears a strip for a line of text, whatever the picture left there.
void blank(int x1, int y1, int x2, int y2) {
    // Both corners are included: from maxy - 10 to maxy are 11 rows.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) PutPixel(x, y, 0);
}

// "d" prints wherever a key is read on a picture screen.
void printkey(const mandelstate& s, int key) {
    if (key == 'd') printhook(s);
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
    // Drawing and display use the same page, so output shows as it is made. A caller that wants
    // another page later must switch both.
    SetActivePage(page);
    SetVisualPage(page);
    SetBkColor(0);
    SetColor(15);
}

void axesoverlay(const mandelstate& s, const region& r) {
    const mapping m = computemapping(r, GetMaxX(), GetMaxY());
    addpointermap(picturemap(m, r));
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
    // The same for the files of a screenshot or print of this page.
    DescribePicture((kind == picturekind::mandelbrot ? "Apfelmännchen\n"_cp : "Juliamenge\n"_cp) + "Typ " + typekey(s.type) +
                    " der Rekursion\n" + "Mittelpunkt ( " + real((r.xmin + r.xmax) / 2, 2, 6) + " / " +
                    real((r.ymin + r.ymax) / 2, 2, 6) + " )\n" + "Epsilon " + real((r.xmax - r.xmin) / 2, 2, 6) + "\n" +
                    "Eta " + real((r.ymax - r.ymin) / 2, 2, 6) + "\n" + "Iterationstiefe " + fmtint(it.depth) + "\n" +
                    "Absolutgrenze " + real(it.bound, 2, 1) + "\n" + "Startfarbe " + fmtint(it.startcolour) + "\n" +
                    "Julia Punkt ( " + real(s.juliapoint.x, 2, 6) + " / " + real(s.juliapoint.y, 2, 6) + " )\n" +
                    (s.blackwhite ? "schwarz-weiß\n"_cp : "farbig\n"));

    const int maxx = GetMaxX(), maxy = GetMaxY();
    blank(100, maxy - 10, maxx, maxy);
    OutTextXY(90, maxy - 10,
              at.page == 0 ? "Druck <d>  Graphikexport<sh>+<Alt>+<F9>   Start: ╝  Taste drücken"_cp
                          : "Druck <d>    kein Graphikexport           Start: ╝  Taste drücken"_cp);
}

// --- picture and key line ---

namespace {

// What the screen's picture left a pixel when it drew nothing there (its last column).
constexpr uint8_t undrawn = 0xFF;

// The region of the picture at scale times the pixels: each screen pixel's
// point lies amid the scale x scale pixels that take its place, and a
// region symmetric about the real axis stays so, mirror short-cut and all.
// Blocks around the points keep the screen's colour in more blocks' majority
// than blocks with a sample on the point, which lean to one side of it.
region finerregion(const region& r, const mapping& m, int scale) {
    const double half = (scale - 1) / 2.0 / scale;
    region f = r;
    f.xmin = r.xmin - half * m.dx;
    f.xmax = f.xmin + (scale * (m.maxx + 1) - 1) * (m.dx / scale);
    f.ymax = r.ymax + half * m.dy;
    f.ymin = r.ymin + r.ymax == 0 ? -f.ymax : f.ymax - (scale * (m.maxy + 1) - 1) * (m.dy / scale);
    return f;
}

// The picture computed anew at scale times the pixels; where the screen
// shows other than the picture drew (the key line, marks, what the picture
// left undrawn), the screen's pixel in its place.
std::optional<image> finerpicture(const picturespec& screen, const mapping& m, const image& drawnthere, int scale,
                                  const image& shown, const std::function<bool()>& stop) {
    if (scale < 1 || shown.width != drawnthere.width || shown.height != drawnthere.height) return std::nullopt;
    picturespec p = screen;
    p.area = finerregion(screen.area, m, scale);
    const mapping fine = computemapping(p.area, scale * (m.maxx + 1) - 1, scale * (m.maxy + 1) - 1);
    image big(scale * shown.width, scale * shown.height);
    const bool whole = scanpicture(
        p, fine, sharedpool(),
        [&](int x, int y, int colour) {
            if (x >= 0 && y >= 0 && x < big.width && y < big.height) big.at(x, y) = static_cast<uint8_t>(colour & 15);
        },
        stop, rununit());
    if (!whole) return std::nullopt;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const int c = shown.at(x, y) & 15;
            if (drawnthere.at(x, y) != undrawn && drawnthere.at(x, y) == c) continue;
            for (int dy = 0; dy < scale; ++dy)
                std::fill_n(&big.at(scale * x, scale * y + dy), scale, static_cast<uint8_t>(c));
        }
    return big;
}

// The picture's pixels onto the screen, and what each place was drawn in.
struct screensink {
    const mapping& m;
    image& drawnthere;
    void operator()(int x, int y, int colour) const {
        PutPixel(x, y, colour);
        if (x >= 0 && y >= 0 && x <= m.maxx && y <= m.maxy) drawnthere.at(x, y) = static_cast<uint8_t>(colour & 15);
    }
    // A row whole, as the host's helpers deliver it: the same pixels, drawn at once.
    void row(int y, const uint8_t* colours, int n) const {
        putpixelrow(0, y, colours, n);
        if (y < 0 || y > m.maxy) return;
        for (int x = 0; x < n && x <= m.maxx; ++x) drawnthere.at(x, y) = static_cast<uint8_t>(colours[x] & 15);
    }
};

}  // namespace

void drawpicture(const mandelstate& s, picturekind kind) {
    const picturespec p = specof(s, kind);
    const mapping m = computemapping(p.area, GetMaxX(), GetMaxY());
    addpointermap(picturemap(m, p.area));
    auto drawnthere = std::make_shared<image>(m.maxx + 1, m.maxy + 1);
    std::fill(drawnthere->pixels.begin(), drawnthere->pixels.end(), undrawn);
    // Escape ends the picture; the rows drawn so far stay.
    const bool whole = scanpicture(p, m, sharedpool(), screensink{m, *drawnthere}, [] { return takeescape(); }, rununit());
    // A whole picture can be computed again finer for a screenshot of it.
    if (whole)
        OfferScaledPicture([p, m, drawnthere](int scale, const image& shown, const std::function<bool()>& stop) {
            return finerpicture(p, m, *drawnthere, scale, shown, stop);
        });
}

int picturesequence(mandelstate& s, showing& at) {
    axesoverlay(s, regionof(s, at.kind));
    parameterpanel(s, at.kind, {at.page, at.layout});
    printkey(s, onekey());
    ClearDevice();
    drawpicture(s, at.kind);
    at.drawn[at.page] = true;
    return keyline(s, at);
}

namespace {

void writekeyline(picturekind kind, int page) {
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
}

// What the pointer asks of the picture shown: the kind whose picture is to
// be drawn next (its region or the Julia point already set), or nothing.
// A box zooms, a click on a Mandelbrot-type picture takes its point as the
// Julia point, a right click or a long press goes back. The key line below
// the picture is no part of it.
std::optional<picturekind> pointedat(mandelstate& s, const showing& at, const pointerevent& e) {
    const region r = regionof(s, at.kind);
    const mapping m = computemapping(r, GetMaxX(), GetMaxY());
    if (e.y >= m.maxy - 10) return std::nullopt;
    switch (e.kind) {
        case pointerkind::drag:
            if (isbox(e.x, e.y, e.x2, e.y2)) {
                const std::optional<region> z = boxregion(m, r, e.x, e.y, e.x2, e.y2);
                if (!z) return std::nullopt;
                zoomto(s, at.kind, *z);
                return at.kind;
            }
            [[fallthrough]];  // too small for a box: a click where it started
        case pointerkind::click:
            if (at.kind != picturekind::mandelbrot) return std::nullopt;
            juliafrom(s, pointat(m, r, e.x, e.y));
            return picturekind::julia;
        case pointerkind::rclick:
        case pointerkind::longpress: return goback(s);
    }
    return std::nullopt;
}

}  // namespace

int keyline(mandelstate& s, showing& at) {
    pointerinput pointing(pointermode::picture);
    writekeyline(at.kind, at.page);
    std::string_view wanted = "adjwz";
    for (;;) {
        const input in = ReadInput();
        if (in.iskey()) {
            // An extended key counts once and is none of the letters.
            if (in.key == 0) {
                ReadKey();
                continue;
            }
            if (wanted.find(static_cast<char>(in.key)) == std::string_view::npos) continue;
            printkey(s, in.key);
            if (in.key != 'z') return in.key;
            axesoverlay(s, regionof(s, at.kind));
            wanted = "adjw";
            continue;
        }
        const std::optional<picturekind> next = pointedat(s, at, *in.pointer);
        if (!next) continue;
        at.kind = *next;
        if (at.twopages && at.page != at.pageof(at.kind)) {
            at.page = at.pageof(at.kind);
            SetActivePage(at.page);
            SetVisualPage(at.page);
        }
        {
            // While the picture grows a click waits for the key line, whose
            // hints it may hit, as it does during the first picture.
            pointerinput busy(pointermode::none);
            ClearDevice();
            drawpicture(s, at.kind);
            at.drawn[at.page] = true;
            writekeyline(at.kind, at.page);
        }
        wanted = "adjwz";
    }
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
    // Waits for a key after the panel, since the callers below close the graphics or change the
    // page straight afterwards.
    auto show = [&](picturekind kind, placement at) {
        axesoverlay(s, regionof(s, kind));
        parameterpanel(s, kind, at);
        printkey(s, onekey());
    };
    // Any key other than a, j or b returns without opening the graphics.
    if (key == 'a' || key == 'j') {
        opengraphics(0, 2);
        show(key == 'a' ? picturekind::mandelbrot : picturekind::julia, {0, 2});
        CloseGraph();
    } else if (key == 'b') {
        opengraphics(0, 1);
        show(picturekind::mandelbrot, {0, 1});
        // The placement given to show does not switch pages, so both must be set before the second
        // panel is drawn.
        SetActivePage(1);
        SetVisualPage(1);
        show(picturekind::julia, {1, 1});
        CloseGraph();
    }
}

// --- tracking ---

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

// Any key starts the tracking, and so does a click on the picture, which
// takes the point clicked as the start (as c for a Mandelbrot-type sequence).
std::optional<cpoint> startkey(const region& r) {
    pointerinput pointing(pointermode::picture);
    for (;;) {
        const input in = ReadInput();
        if (in.iskey()) {
            if (in.key == 0) ReadKey();
            return std::nullopt;
        }
        const pointerevent& e = *in.pointer;
        const mapping m = computemapping(r, GetMaxX(), GetMaxY());
        const bool click = e.kind == pointerkind::click || (e.kind == pointerkind::drag && !isbox(e.x, e.y, e.x2, e.y2));
        if (click && e.y < m.maxy - 10) return pointat(m, r, e.x, e.y);
    }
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
    if (const std::optional<cpoint> chosen = startkey(r)) s.z0 = *chosen;

    const cpoint c = mandelbrottype ? s.z0 : s.juliapoint;
    cpoint z = mandelbrottype ? cpoint{0, 0} : s.z0;
    for (;;) {
        const bool far = drawingstep(s, r, c, z);
        if (far) OutTextXY(50, 420, "Die Werte werden zu groß !  Dieser Startwert führt zu Divergenz."_cp);
        // Escape, however many keys wait in front of it, ends the tracking as "e" does.
        const int key = takeescape() ? 27 : onekey();
        if (key == 'd') printhook(s);
        if (far || key == 'e' || key == 27) break;
    }
    CloseGraph();
}

}  // namespace mandel
