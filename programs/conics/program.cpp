// The program: its title banner, its stock and the dispatch of the stock
// keys, the settings the shared plot cycle is given, and the run.
#include <initializer_list>

#include "colours.h"
#include "conics.h"
#include "coords.h"
#include "kit.h"
#include "platform/platform.h"
#include "plotcycle.h"

using namespace mw;

namespace conics {

// --- title ---

namespace {

// Kept as UTF-8 and converted on output, so the frame lines up by characters, not bytes. The last
// two rows must agree with the key titlescreen() tests.
const std::initializer_list<const char*> banner = {
    "        ************************************************",
    "        *                                              *",
    "        *         K e g e l s c h n i t t e            *",
    "        *                   und                        *",
    "        *             Relationenscharen                *",
    "        *                                              *",
    "        ************************************************",
    "        *  Demonstration verschiedener Kegelschnitt-   *",
    "        *  konstruktionen:                             *",
    "        *  Interferenzhyperbeln, ...                   *",
    "        *  Ellipse in Stangen- und Fadenkonstruktion   *",
    "        *  Parabel in Leitgeradenkonstuktion           *",
    "        *  Reflexionsphänomene...                      *",
    "        ************************************************",
    "        *                                              *",
    "        *  Entwicklungsumgebung für eigene Scharen     *",
    "        *  von Relationen und Funktionen               *",
    "        *                                              *",
    "        *                                              *",
    "        ************************************************",
    "        * Falls nur ein sw-Monitor vorliegt       <s>  *",
    "        *                     sonst Taste  ╝  drücken  *",
};

void writetitle() {
    for (const char* line : banner) WriteLn(utf8tocp437(line));
}

}  // namespace

// Returns 0 for monochrome and 1 for colour; run() stores it as plot().colourflag.
// concentriccircles() subtracts the flag from the pen, so with pen 15 the circles come out in 14
// under 1 and in 15 under 0.
int titlescreen() {
    ClrScr();
    writetitle();
    keypress k = readkeypress();
    // An extended key shows the banner once more; it declares no monitor.
    if (k.extended) {
        // Written below the first banner without clearing the screen, and no second key is
        // awaited.
        writetitle();
        return 1;
    }
    // Only the lower-case letter selects monochrome; S and Enter give 1.
    return k.ch == 's' ? 0 : 1;
}

// --- stock ---

namespace {

// Ties a menu line to its key and its action. The letter inside the text is not read by the code,
// so it has to be kept equal to key by hand.
struct stockentry {
    const char* line;  // UTF-8, 43 characters, the key at the end
    int key;
    // A plain function pointer, so the lambdas in the table cannot capture; they read params at
    // the moment they run.
    void (*draw)();
};

// Row order is the order stocklines() returns. The h entry passes a third of axisa and axisb, so
// 15 and 8 become 5 and about 2.67, while l passes them whole.
const stockentry stock[] = {
    {"Sinus                                   <s>", 's', [] { drawsine(sinespan::fixed); }},
    {"Muster aus Ringen                       <r>", 'r', [] { drawfamily(family::rings); }},
    {"konzentrische Kreise                    <k>", 'k', [] { drawfamily(family::circles); }},
    {"Hyperbeln, alle                         <y>", 'y', [] { drawfamily(family::hyperbolas); }},
    {"konzentrische Kreise mit Hyperbeln      <z>", 'z', [] { drawfamily(family::circleswithhyperbolas); }},
    {"Hyperbel Fadenkonstruktion              <w>", 'w', [] { construct(construction::hyperbolastring); }},
    {"Hyperbel                                <h>", 'h',
     [] { drawhyperbola(params.centrex, params.centrey, params.axisa / 3, params.axisb / 3); }},
    {"Ellipse                                 <l>", 'l',
     [] { drawellipse(params.centrex, params.centrey, params.axisa, params.axisb); }},
    {"Ellipse Stangenkonstruktion a=8,b=4     <t>", 't', [] { construct(construction::rod); }},
    {"Ellipse Gärtnerkonstruktion(unecht)     <g>", 'g', [] { construct(construction::gardener); }},
    {"Ellipse Fadenkonstruktion  (echt)       <f>", 'f', [] { construct(construction::ellipsestring); }},
    {"Parabel Leitgeradenkonstruktion         <p>", 'p', [] { construct(construction::directrix); }},
    {"Parabel Hüllkonstruktion                <q>", 'q', [] { construct(construction::envelope); }},
    {"Parabel mit Reflexion (aufrecht)        <a>", 'a', [] { construct(construction::reflection); }},
};

}  // namespace

const std::vector<std::string>& stocklines() {
    // Converted once, at the first call; later calls return the same vector, so the reference
    // stays valid.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (const stockentry& e : stock) v.push_back(utf8tocp437(e.line));
        return v;
    }();
    return lines;
}

// Scans the whole table without stopping at a match: an unknown key draws nothing, and two rows
// sharing a key would both run.
void drawentry(int key) {
    for (const stockentry& e : stock)
        if (e.key == key) e.draw();
}

// --- the run ---

namespace {

// conicsprogram() stores only the function, so the current plot() colours are read when the dialog
// opens. The final numbers 0, 15 and 15 are the print colours the intro names.
void colours() {
    colourdialog({.intro = {"Farben für Schwarzweiß-Druck sind Hint.0, Stift 15, Achse 15  "},
                  .startline = "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2",
                  .closinglines = 2},
                 {{"Hintergrundfarbe: ", plot().backcolour, 0},
                  {"Zeichenfarbe    : ", plot().pencolour, 15},
                  {"Achsenfarbe     : ", plot().axescolour, 15}});
}

plotprogram conicsprogram() {
    plotprogram p;
    p.coords.unit = 20;
    p.coords.colours = colours;
    p.coords.parameters = conicdialog;
    p.stock = stocklines();
    p.draw = drawentry;
    return p;
}

}  // namespace

// Puts params back to its defaults, so values from an earlier run in the same process do not carry
// over. The monitor answer is stored before plotcycle() starts, so it is in place for the first
// drawing.
int run() {
    plotprogram p = conicsprogram();
    plotstart(p.coords);
    params = conicparams{};
    plot().colourflag = static_cast<int16_t>(titlescreen());
    plotcycle(p);
    return 0;
}

}  // namespace conics
