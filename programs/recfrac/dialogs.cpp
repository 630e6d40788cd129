// recfrac's dialogs: the main menu, which is also the title screen, the two
// fractal menus, the grid dialog, the stage question, and Escape for a drawing.
//
// Sections: menus; numbers; keys.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "kit.h"
#include "platform/print/hardcopy.h"
#include "platform/platform.h"
#include "prompt.h"
#include "recfrac.h"

namespace recfrac {

using namespace mw;

// --- menus ---

fractal fractalfor(int key) {
    // One switch serves both menus: letters belong to pathmenu, digits to attachmentmenu. A key
    // added to a menu text needs its case here as well, and only the lower-case letter matches.
    switch (key) {
        case 'i': return fractal::zweig;
        case 's': return fractal::sparzweig;
        case 'r': return fractal::runderzweig;
        case 'm': return fractal::runderzweig2;
        case 'd': return fractal::dolde1;
        case 'f': return fractal::dolde2;
        case 'w': return fractal::wedel;
        case 'k': return fractal::koch;
        case 'c': return fractal::schneeflocke;
        case 'y': return fractal::kocheng;
        case 'a': return fractal::kochengquadrat;
        case 'q': return fractal::quadrokoch;
        case 'g': return fractal::varnekquadro;
        case 'b': return fractal::busch;
        case 'l': return fractal::blatt;
        case 'n': return fractal::nadelbaum;
        case 't': return fractal::tanne;
        case 'u': return fractal::kreuz1;
        case 'v': return fractal::kreuz2;
        case '1': return fractal::hfraktal;
        case '2': return fractal::baum;
        case '3': return fractal::ternbaum;
        case '4': return fractal::kamm;
        case '5': return fractal::naturbaum;
        case '6': return fractal::naturbaumzufall;
        case '7': return fractal::waagbaum;
        case '8': return fractal::baum90;
        case '9': return fractal::linie;
        case '0': return fractal::flaeche;
        // The menus' z for going back ends here too, like a key without an entry; drawfractal
        // draws nothing for none.
        default: return fractal::none;
    }
}

namespace {

// The texts are written in UTF-8 and turned into code page 437 line by line, so umlauts and the
// degree sign reach the text screen as single characters.
void writelines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) WriteLn(utf8tocp437(line));
}

}  // namespace

void mainmenu() {
    ClrScr();
    writelines({
        "++++++++++++++ F r a k t a l e +++++++++++++++++",
        "+++++++++ mit rekurviven Prozeduren ++++++++++++",
        "",
        "<r>    reine Wegfraktale, streng selbstähnlich",
        "<a>    Fraktale ,die durch Anhängen ihrer selbst entstehen ",
        "--------------------------------------------------------------",
        "<x>    Gitter überlagern",
        "       für Graphikdruck mit (nec P6+) nach dem Bild tippen: <j>  ",
        "<e>    Ende  ",
    });
}

// Only prints; the key is read elsewhere and translated by fractalfor. The stages in brackets are
// plain text for the user: askstage gets the key just to echo it.
void pathmenu() {
    ClrScr();
    writelines({
        "######   reine Wegfraktale   ###################",
        "i  Zweig",
        "s  Sparzweig",
        "r  runder Zweig",
        "m  runder Zweig_2",
        "d  Dolde-1  (bis 6)",
        "f  Dolde-2  (bis 5)",
        "w  Wedel",
        "k  Kochkurve ",
        "c  Koch-Schneeflocke (bis 4)",
        "y  Koch-eng ( 5)",
        "a  Koch-eng im Quadrat ( 5)",
        "q  Quadro-Kochkurve",
        "g  Varneks Quadro-Kochkurve (bis4)",
        "b  Busch",
        "l  Blatt",
        "n  Nadelbaum",
        "t  Tanne ( Stufe bis 3)",
        "u  Kreuz_1",
        "v  Kreuz_2",
        "z  zurück zum Hauptmenu ###############",
    });
}

// Entries 2 and 8 run the same procedure in the model, with a turn of 120 or 90 degrees. Entries 9
// and 0 are single figures that look the same at every stage.
void attachmentmenu() {
    ClrScr();
    writelines({
        "#########  Anhänge-Fraktale   #########",
        "",
        "1  H-Fraktal",
        "2  binärer Baum",
        "3  ternärer Baum",
        "4  Cantors Kamm",
        "5  Natur-Baum",
        "6  Natur-Baum mit Zufall",
        "7  binärer Baum waagerecht",
        "8  binärer Baum 90°",
        "9  Nikolaushaus als Linie Dim 1",
        "0  Fläche Dim 2",
        "",
        "",
        "z  zurück zum Hauptmenu  ##############",
        "",
    });
}

// --- numbers ---

namespace {

// readintsingle for a value that must be at least 1: a smaller one would
// recurse for ever (a stage) or divide by zero (a grid width). It is refused
// with the tone and asked for again at the same place, the last good value
// shown again.
int16_t readatleastone(int16_t value) {
    // Taken before anything is typed, because a refusal has to find its way back to this spot.
    const int x0 = WhereX(), y0 = WhereY();
    askuntil(
        value, [](int16_t& v) { readintsingle(v); }, [](int16_t v) { return v >= 1; },
        [&] {
            refusaltone();
            // Blank what was typed, however long it was.
            const int typed = (WhereY() - y0) * textcols + (WhereX() - x0);
            GotoXY(x0, y0);
            // The floor of 13 also keeps the count positive if the cursor stands at or before the
            // start; a negative number cast to size_t would ask for an enormous string.
            Write(std::string(static_cast<size_t>(std::max(typed, 13)), ' '));
            // Writing the blanks moved the cursor on, so it is set back a second time.
            GotoXY(x0, y0);
        });
    return value;
}
}  // namespace

void griddialog(recfracstate& st) {
    Write("Einfügung eines Gitters j / n oder ╝  "_cp);
    const int key = onekey();
    WriteLn();
    // Any key but a small j means no grid. The width is left as it was and is offered again the
    // next time a grid is wanted.
    st.gridwanted = key == 'j';
    if (!st.gridwanted) return;
    Write(" Gitterweite ist eingestellt auf ");
    Write(static_cast<long>(st.gridwidth));
    WriteLn(" Pixel.");
    Write(" Gitterweite ╝ oder neu eingeben: "_cp);
    st.gridwidth = readatleastone(st.gridwidth);
    WriteLn();
}

void askstage(recfracstate& st, int key) {
    Write("Fraktal  ");
    Write(static_cast<char>(key));
    Write("  Stufe  : ");
    // The previous stage goes in as the starting value. The lower bound matters to the model:
    // below stage 1 drawfractal returns before it runs any procedure.
    st.stage = readatleastone(st.stage);
    WriteLn();
}

// --- keys ---

drawhooks stoppedbyescape() {
    drawhooks hooks;
    // The engine asks this once every 1024 instructions, not at each step; true makes its run
    // return false and ends the picture early. The other hooks are not set here, and the engine
    // tests each one before calling it.
    hooks.stop = [] { return takeescape(); };
    return hooks;
}

}  // namespace recfrac
