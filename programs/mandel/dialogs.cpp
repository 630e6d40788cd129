// The text-screen side of mandel: title, menu, the dialogs that set regions,
// Julia point and iteration, and the two-page pictures.
//
// Sections: dialog values; title and menu; dialogs; two pages.
#include <cmath>
#include <optional>
#include <string>

#include "kit.h"
#include "mandel.h"
#include "platform/platform.h"
#include "prompt.h"
#include "turtle.h"

using namespace mw;

namespace mandel {

// --- dialog values ---

namespace {

const std::string accept = "Vorgaben akzeptieren mit ╝ , sonst Zahl eingeben"_cp;

// Only the ordinary recursion has a known region outside which nothing happens.
void sensiblerange(const mandelstate& s) {
    if (s.type != recursion::quadratic) return;
    WriteLn("Maximal sinnvoller Bereich : x von -2.6  bis 1 ");
    WriteLn("Maximal sinnvoller Bereich : y von -1.2  bis 1.2 ");
}

// A side of a region must have a length the picture can be spread over,
// also after the centre and the half side have been rounded together.
bool spans(double lo, double hi) {
    const double step = (hi - lo) / 1000;
    return step != 0 && std::isfinite(step);
}

// Asks for a half side until the region gets a length along it.
// A refused answer gives way to the value shown before, so that Enter then keeps it.
void readhalfside(const char* prompt, double& half, double centre) {
    askuntil(
        half,
        [&](double& h) {
            Write(prompt);
            readreal(h, 2, 6);
            WriteLn();
        },
        [&](double h) { return spans(centre - h, centre + h); });
}

}  // namespace

// --- title and menu ---

void titlescreen() {
    ClrScr();
    // An extended key's first code brings the banner once more, then its scan code ends the screen.
    bannerkey({
        "           ************************************************",
        "           *         A p f e l m ä n n c h e n            *",
        "           *         -------------------------            *",
        "           *           J u l i a m e n g e n              *",
        "           ************************************************",
        "           ************************************************",
        "           * Grundlage ist eine Rekursion                 *",
        "           *            Z(n+1):=f(z(n)) + c               *",
        "           * wobei außer der üblichen noch andere Formeln *",
        "           * ausgewählt werden können.                    *",
        "* Bei den Apfelmännchen-Mengen wird jeder Punkt des Bildschirms als c *",
        "* gewählt und eine Folge bei z0=0 gestartet. Bleibt sie beschränkt,   *",
        "* so wird c schwarz, anderenfalls farbig dargestellt.                 *",
        "* Die Farbe richtet sich nach der Geschwindigkeit der Divergenz.      *",
        "*                                                                     *",
        "* Bei den Juliamenegen wird c fest vorgewählt  und für z0 jeder Punkt *",
        "* des Bildschirms genommen. Bleibt nun die Folge beschränkt, so wird  *",
        "* z0 schwarz, anderenfalls farbig dargestellt.                        *",
        "* Die Farbe richtet sich nach der Geschwindigkeit der Divergenz.      *",
        "           ************************************************",
        "        *                                              *",
        "        * Taste  ╝  drücken                            *",
    });
}

void menu(const mandelstate& s) {
    ClrScr();
    WriteLn("****************************   MENÜ   *****************************"_cp);
    WriteLn();
    WriteLn("<1> Anzeige der Parameter evt. Druckmöglichkeit"_cp);
    WriteLn();
    WriteLn(std::string("  TYP  der Rekursion.                        Es gilt Typ ") + typekey(s.type) + " .");
    WriteLn("    <2> normale Apfelmännchen-Rekursion, z^2+c"_cp);
    WriteLn("    <3> kubische Rekursion, z^3+c");
    WriteLn("    <4> exponentiell-kubische Rekursion, e^z*z^3+c");
    WriteLn("    <5> \"Januar\"-Rekursion  w*cosh(z)+c    w=-0.832-0.65i");
    WriteLn("    <6> weitere Ideen");
    WriteLn();
    WriteLn("<a> Apfelmännchen"_cp);
    WriteLn("<j> Juliamenge");
    WriteLn("<b> beide nacheinander");
    WriteLn();
    WriteLn("<v> Verfolgung einer einzelnen zn-Folge");
    WriteLn();
    WriteLn("<s> schwarz-weiß-Bilder mit Druckmöglichkeit"_cp);
    WriteLn("<f> Rückschaltung auf Farbe"_cp);
    WriteLn("                                gewählt ist der Modus "_cp + (s.blackwhite ? "schwarz-weiß"_cp : "farbig"));
    WriteLn("<e> Ende");
}

// --- dialogs ---

void juliapointdialog(mandelstate& s) {
    WriteLn();
    WriteLn("-----------------  Julia-Punkt-Wahl  ----------------------");
    WriteLn();
    WriteLn();
    sensiblerange(s);
    WriteLn();
    WriteLn("Eben war:   C  der Punkt  ( " + fmtreal(s.juliapoint.x, 0, 8) + " / " + fmtreal(s.juliapoint.y, 0, 8) +
            " )");
    WriteLn();
    WriteLn(accept);
    WriteLn();
    Write("C x-Koordinate  ");
    readreal(s.juliapoint.x, 2, 6);
    WriteLn();
    Write("C y-Koordinate  ");
    readreal(s.juliapoint.y, 2, 6);
    WriteLn();
}

void regiondialog(mandelstate& s, picturekind kind) {
    region& r = kind == picturekind::julia ? s.jregion : s.mregion;
    double cx = (r.xmin + r.xmax) / 2, cy = (r.ymin + r.ymax) / 2;
    double epsilon = (r.xmax - r.xmin) / 2, eta = (r.ymax - r.ymin) / 2;
    // The Julia region comes after the Julia point's questions, so it gets a
    // screen of its own; the Mandelbrot region stays under its dialog's heading.
    if (kind == picturekind::julia) {
        ClrScr();
        WriteLn("jjjjjjjjjjjjjjjjjjj   Julia Menge   jjjjjjjjjjjjjjjjjjjjjjj");
    }
    WriteLn();
    WriteLn("----------------------  Bereichswahl  ----------------------");
    sensiblerange(s);
    WriteLn();
    WriteLn("Eben war: Mittelpunkt  x-Koordinate : " + fmtreal(cx, 0, 8));
    WriteLn("          Mittelpunkt  y-Koordinate : " + fmtreal(cy, 0, 8));
    WriteLn("          Epsilon in x-Richtung     : " + fmtreal(epsilon, 0, 8));
    WriteLn("          Eta     in y-Richtung     : " + fmtreal(eta, 0, 8));
    WriteLn();
    WriteLn(accept);
    WriteLn();
    Write("Mitte x-Koordinate : ");
    readreal(cx, 2, 6);
    WriteLn();
    Write("Mitte y-Koordinate : ");
    readreal(cy, 2, 6);
    WriteLn();
    // A region without width or height cannot be mapped onto the screen.
    // Eta is offered as computed from the typed epsilon, so that Enter keeps
    // the picture's proportions instead of stretching it.
    const double oldepsilon = epsilon;
    readhalfside("Epsilon            : ", epsilon, cx);
    if (epsilon != oldepsilon) eta = epsilon * (eta / oldepsilon);
    readhalfside("Eta errechnet      : ", eta, cy);
    r = {cx - epsilon, cx + epsilon, cy - eta, cy + eta};
}

void iterationdialog(mandelstate& s, picturekind kind) {
    iteration& it = kind == picturekind::julia ? s.jit : s.mit;
    WriteLn(accept);
    Write("Iterationstiefe      : ");
    readint(it.depth);
    WriteLn();
    Write("Grenze für Betrag(zn): "_cp);
    readreal(it.bound, 2, 1);
    WriteLn();
    Write("Startfarbe           : ");
    readint(it.startcolour);
    WriteLn();
}

void mandelbrotdialog(mandelstate& s) {
    ClrScr();
    WriteLn();
    WriteLn(std::string("#################  Rekursion vom Typ ") + typekey(s.type) + "#####################");
    WriteLn();
    WriteLn("aaaaaaaaaaaaaaaaaaa  Apfelmännchen  aaaaaaaaaaaaaaaaaaaaaaa"_cp);
    WriteLn();
    WriteLn("Soll das ganze Apfelmännchen gezeichnet werden  <╝>"_cp);
    WriteLn("                  oder nur ein Bereich daraus?  <b>");
    // The whole set is the whole set, also after a zoom: anything but "b"
    // brings back the type's own region.
    if (onekey() == 'b') {
        regiondialog(s, picturekind::mandelbrot);
        WriteLn(accept);
    } else {
        s.mregion = defaultregion(s.type, picturekind::mandelbrot);
    }
    iterationdialog(s, picturekind::mandelbrot);
}

void juliadialog(mandelstate& s) {
    ClrScr();
    WriteLn();
    WriteLn(std::string("################  Rekursion vom Typ ") + typekey(s.type) + "  ####################");
    WriteLn();
    WriteLn("jjjjjjjjjjjjjjjjjjj   Julia Menge   jjjjjjjjjjjjjjjjjjjjjjj");
    WriteLn();
    juliapointdialog(s);
    regiondialog(s, picturekind::julia);
    iterationdialog(s, picturekind::julia);
}

// --- two pages ---

void twopages(mandelstate& s) {
    ClrScr();
    WriteLn();
    WriteLn("#############   Graphik auf zwei Seiten   ##################");
    WriteLn();
    WriteLn("Bei dieser Option kann zwischen dem Apfelmännchen"_cp);
    WriteLn("und der Juliamenge beliebig hin und her geblättert werden."_cp);
    WriteLn();
    WriteLn("Allerdings gibt es senkrecht jetzt nur noch 350 statt 480 Pixel.");
    WriteLn("Es erscheint dennoch derselbe Ausschnitt.");
    WriteLn();
    WriteLn("Graphikexport ist aber nur von der Hauptseite aus möglich."_cp);
    WriteLn();
    WriteLn("<a>  Apfelmännchen soll auf die Hauptseite "_cp);
    WriteLn("<j>  Juliamenge    soll auf die Hauptseite");
    for (int i = 0; i < 4; ++i) WriteLn();
    WriteLn("sofort zurück zum Menu    ╝ "_cp);
    const int key = onekey();
    if (key == 13) return;

    // The main page holds the chosen kind; the other kind follows on page 1
    // when its letter ends the first picture. Both dialogs come first.
    const picturekind first = key == 'a' ? picturekind::mandelbrot : picturekind::julia;
    const picturekind second = otherkind(first);
    if (first == picturekind::mandelbrot) {
        mandelbrotdialog(s);
        juliadialog(s);
    } else {
        juliadialog(s);
        mandelbrotdialog(s);
    }
    opengraphics(0, 1);
    SetActivePage(0);
    SetVisualPage(0);
    showing at;
    at.layout = 1;
    at.twopages = true;
    at.first = at.kind = first;
    int last = picturesequence(s, at);
    // The other kind's letter on the first picture computes the second one,
    // unless the pointer has put it on its page already.
    if (last == kindkey(second) && at.page == 0 && !at.drawn[1]) {
        at.kind = second;
        at.page = 1;
        SetActivePage(1);
        SetVisualPage(1);
        last = picturesequence(s, at);
    }
    // Either letter turns to the other page, whatever it holds.
    while (last == 'a' || last == 'j') {
        at.page = 1 - at.page;
        at.kind = otherkind(at.kind);
        SetActivePage(at.page);
        SetVisualPage(at.page);
        last = keyline(s, at);
    }
    CloseGraph();
}

}  // namespace mandel
