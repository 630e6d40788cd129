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

struct stockentry {
    const char* line;  // UTF-8, 43 characters, the key at the end
    int key;
    void (*draw)(conicsstate& s);
};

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
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (const stockentry& e : stock) v.push_back(utf8tocp437(e.line));
        return v;
    }();
    return lines;
}

void drawentry(conicsstate& s, int key) {
    for (const stockentry& e : stock) {
        if (e.key != key) continue;
        std::string name = e.line;
        name.erase(name.find('<'));
        name.erase(name.find_last_not_of(' ') + 1);
        char values[160];
        std::snprintf(values, sizeof values,
                      "Halbachse a = %g, Halbachse b = %g\nParameter p = %g\nMittelpunkt (%g / %g)\n", s.axisa,
                      s.axisb, s.parp, s.centrex, s.centrey);
        DescribePicture(utf8tocp437(name + "\n" + values));
        e.draw(s);
    }
}

// --- the run ---

namespace {

void colours() {
    colourdialog({.intro = {"Farben für Schwarzweiß-Druck sind Hint.0, Stift 15, Achse 15  "},
                  .startline = "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2",
                  .closinglines = 2},
                 {{"Hintergrundfarbe: ", plot().backcolour, 0},
                  {"Zeichenfarbe    : ", plot().pencolour, 15},
                  {"Achsenfarbe     : ", plot().axescolour, 15}});
}

plotprogram conicsprogram(conicsstate& s) {
    plotprogram p;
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
    plot().colourflag = static_cast<int16_t>(titlescreen());
    plotcycle(p);
    return 0;
}

}  // namespace conics
