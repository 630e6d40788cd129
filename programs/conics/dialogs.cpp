// The text-screen dialogs: the title banner and the parameters of the curves.
// Sections: title · parameter dialog
#include <initializer_list>

#include "conics.h"
#include "kit.h"
#include "platform/platform.h"
#include "prompt.h"

using namespace mw;

namespace conics {

// --- title ---

namespace {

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

int titlescreen() {
    ClrScr();
    writetitle();
    keypress k = readkeypress();
    // An extended key shows the banner once more; it declares no monitor.
    if (k.extended) {
        writetitle();
        return 1;
    }
    return k.ch == 's' ? 0 : 1;
}

// --- parameter dialog ---

namespace {

// A question answered with a value of two decimals; a refused value sounds
// the tone, and the question comes again with the value from before.
auto question(const char* text) {
    return [text](double& value) { Write(utf8tocp437(text)), readreal(value, 2, 2), WriteLn(); };
}

bool any(double) { return true; }

}  // namespace

void conicdialog(conicsstate& s) {
    const std::string dashes(60, '-');
    WriteLn("Für die Relationen mit den Optionen l,h,,f,p,q"_cp);
    WriteLn(dashes);
    WriteLn("empfohlen für die Ellipsen <f> und <g>  (0,0)   a=15,   b=8 "_cp);
    WriteLn("empfohlen für Parabeln     <p> und <q>  (0/0) , p=3"_cp);
    WriteLn("empfohlen für aufrechte Parabel    <a> (0/-8) , p=6"_cp);
    WriteLn("diese erfordern gleiche Einheit in x-und y-Richtung");
    WriteLn(dashes);
    WriteLn("Für die Ellipse <l> und die Hyperbel <h> ist alles frei wählbar."_cp);
    WriteLn();
    // A semi-axis a of 0 or below has no hyperbola, and p = 0 no parabola.
    askuntil(s.axisa, question("große  Halbachse a : "), [](double a) { return a > 0; });
    askuntil(s.axisb, question("kleine Halbachse b : "), any);
    WriteLn();
    WriteLn("Parabelöffnungsfaktor nach oben 1/(2p) nach rechts 2p"_cp);
    askuntil(s.parp, question("Parabelparameter p : "), [](double p) { return p != 0; });
    s.parq = 0.5 / s.parp;
    WriteLn("Scheitel- bzw.  Mittelpunkt ");
    askuntil(s.centrex, question(" x-Koordinate  : "), any);
    askuntil(s.centrey, question(" y-Koordinate  : "), any);
}

}  // namespace conics
