// The program: its stock and the dispatch of the stock keys, the settings the
// shared plot cycle is given, and the run.
#include <cstdio>
#include <string>

#include "colours.h"
#include "conics.h"
#include "coords.h"
#include "platform/platform.h"
#include "plotcycle.h"

using namespace mw;

namespace conics {

// --- stock ---

namespace {

// One row ties a menu line to its key and its drawing routine. The routine is a plain function
// pointer, so the lambdas in the table can't capture anything and reach the run's values only
// through s.
struct stockentry {
    const char* line;  // UTF-8, 43 characters, the key at the end
    int key;
    void (*draw)(conicsstate& s);
};

// The order here is the order of the menu. A new row whose picture depends on parameters also
// needs a case in drawnfrom, or its description is the title alone.
const stockentry stock[] = {
    {"Sinus                                   <s>", 's', [](conicsstate&) { drawsine(sinespan::fixed); }},
    {"Muster aus Ringen                       <r>", 'r', [](conicsstate& s) { drawfamily(s, family::rings); }},
    {"konzentrische Kreise                    <k>", 'k', [](conicsstate& s) { drawfamily(s, family::circles); }},
    {"Hyperbeln, alle                         <y>", 'y', [](conicsstate& s) { drawfamily(s, family::hyperbolas); }},
    {"konzentrische Kreise mit Hyperbeln      <z>", 'z', [](conicsstate& s) { drawfamily(s, family::circleswithhyperbolas); }},
    {"Hyperbel Fadenkonstruktion              <w>", 'w', [](conicsstate& s) { construct(s, construction::hyperbolastring); }},
    {"Hyperbel                                <h>", 'h',
     [](conicsstate& s) { drawhyperbola(s.centrex, s.centrey, s.axisa / 3, s.axisb / 3); }},
    {"Ellipse                                 <l>", 'l',
     [](conicsstate& s) { drawellipse(s.centrex, s.centrey, s.axisa, s.axisb); }},
    {"Ellipse Stangenkonstruktion a=8,b=4     <t>", 't', [](conicsstate& s) { construct(s, construction::rod); }},
    {"Ellipse Gärtnerkonstruktion(unecht)     <g>", 'g', [](conicsstate& s) { construct(s, construction::gardener); }},
    {"Ellipse Fadenkonstruktion  (echt)       <f>", 'f', [](conicsstate& s) { construct(s, construction::ellipsestring); }},
    {"Parabel Leitgeradenkonstruktion         <p>", 'p', [](conicsstate& s) { construct(s, construction::directrix); }},
    {"Parabel Hüllkonstruktion                <q>", 'q', [](conicsstate& s) { construct(s, construction::envelope); }},
    {"Parabel mit Reflexion (aufrecht)        <a>", 'a', [](conicsstate& s) { construct(s, construction::reflection); }},
};

}  // namespace

const std::vector<std::string>& stocklines() {
    // Built on the first call and kept, so the conversion to code page 437 happens once and the
    // returned reference stays valid.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (const stockentry& e : stock) v.push_back(utf8tocp437(e.line));
        return v;
    }();
    return lines;
}

namespace {

// The values the entry's picture is drawn from, as the picture shows them:
// the rod and the hyperbola's string keep their own semi-axes, "h" draws a
// third of the dialog's, the families lie about the foci (-4, 0) and (4, 0).
std::string drawnfrom(const conicsstate& s, int key) {
    char values[160];
    auto axes = [&](double a, double b) { std::snprintf(values, sizeof values, "Halbachse a = %g, Halbachse b = %g\n", a, b); };
    switch (key) {
        case 'k': return "Mittelpunkte (-4 / 0) und (4 / 0)\n";
        case 'y':
        case 'z': return "Brennpunkte (-4 / 0) und (4 / 0)\n";
        case 'w': axes(5, 3); break;
        case 't': axes(8, 4); break;
        case 'g':
        case 'f': axes(s.axisa, s.axisb); break;
        case 'h':
        case 'l': {
            // The divisor has to match the one in the "h" row of the stock. With the defaults a =
            // 15 and b = 8, "h" reports 5 and 2.66667, while "l" reports 15 and 8.
            const double third = key == 'h' ? 3 : 1;
            std::snprintf(values, sizeof values, "Halbachse a = %g, Halbachse b = %g\nMittelpunkt (%g / %g)\n",
                          s.axisa / third, s.axisb / third, s.centrex, s.centrey);
            break;
        }
        case 'p':
        case 'q': std::snprintf(values, sizeof values, "Parameter p = %g\n", s.parp); break;
        case 'a':
            std::snprintf(values, sizeof values, "Parameter p = %g\nScheitelpunkt (%g / %g)\n", s.parp, s.centrex,
                          s.centrey);
            break;
        // The sine and the rings end up here, as they have no values to report.
        default: return "";
    }
    // The return type is std::string, so the text is copied out before the local buffer goes away.
    return values;
}

}  // namespace

// Compares the key exactly, so "L" finds no row where "l" draws the ellipse. The description is
// composed before drawing, because a draw routine may change s, as "y" does with a and b.
void drawentry(conicsstate& s, int key) {
    for (const stockentry& e : stock) {
        if (e.key != key) continue;
        std::string name = e.line;
        // Cuts the key off the menu line, then the padding before it: "Ellipse", blanks and "<l>"
        // become "Ellipse". Every line needs its "<", since erase throws when find returns npos.
        name.erase(name.find('<'));
        name.erase(name.find_last_not_of(' ') + 1);
        // Title and values are joined while still UTF-8 and converted together, once.
        DescribePicture(utf8tocp437(name + "\n" + drawnfrom(s, key)));
        e.draw(s);
    }
}

// --- the run ---

namespace {

// The last number in each row repeats what the intro line names for black-and-white printing (0,
// 15, 15), so text and rows must change together.
void colours() {
    colourdialog({.intro = {"Farben für Schwarzweiß-Druck sind Hint.0, Stift 15, Achse 15  "},
                  .startline = "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2",
                  .closinglines = 2},
                 {{"Hintergrundfarbe: ", plot().backcolour, 0},
                  {"Zeichenfarbe    : ", plot().pencolour, 15},
                  {"Achsenfarbe     : ", plot().axescolour, 15}});
}

// Both lambdas hold s by reference, so s must outlive the returned plotprogram. Sharing one record
// is what carries dialog entries into the next picture.
plotprogram conicsprogram(conicsstate& s) {
    plotprogram p;
    // Pixels to the unit: x = 330, ten pixels right of the origin at 320, reads as 0.5.
    p.coords.unit = 20;
    p.coords.colours = colours;
    p.coords.parameters = [&s] { conicdialog(s); };
    p.stock = stocklines();
    p.draw = [&s](int key) { drawentry(s, key); };
    return p;
}

}  // namespace

int run() {
    conicsstate s;
    plotprogram p = conicsprogram(s);
    plotstart(p.coords);
    // Stored before the cycle starts, so that its pictures are drawn with the title's answer
    // already in place.
    plot().colourflag = static_cast<int16_t>(titlescreen());
    plotcycle(p);
    return 0;
}

}  // namespace conics
