// The program around the plot cycle: the colour dialog with its display mode,
// the stock of the sine and the equations, and the run.
#include <string>

#include "colours.h"
#include "coords.h"
#include "kit.h"
#include "odesolve.h"
#include "platform/platform.h"
#include "plotcycle.h"

using namespace mw;

namespace odesolve {

namespace {

// Hands over the plot settings' own colour fields and the caller's mode string, so the answers
// outlast the dialog; the mw:: prefix is needed because this function has the same name.
void colourdialog(std::string& displaymode) {
    mw::colourdialog({.clear = true,
                      .intro = {"Im Modus SchwarzWeiß  ist mit ",
                                "         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich.", "",
                                "Im DGL-Programm lassen sich Zeichenfarben nicht abschalten.", ""},
                      .modechoice = true,
                      .startline = "Anfangsbelegung            Hintergrung 6, Stift 15, Achsen  2"},
                     {{"Hintergrundfarbe: ", plot().backcolour, 0},
                      {"Zeichenfarbe    : ", plot().pencolour, 15},
                      {"Achsenfarbe     : ", plot().axescolour, 15}},
                     &displaymode);
}

}  // namespace

int run() {
    // Declared outside the cycle, so each equation dialog offers the previous pass's answers
    // again.
    odesolvestate s;
    std::string displaymode = modecolour;
    coordvariant v;
    v.unit = 100;
    v.labels = true;
    v.entry3blanks = 13;
    v.entry4asentry3 = true;
    // Both callbacks hold displaymode by reference: a mode chosen in the dialog shows in the menu
    // entry the next time it is written.
    v.colours = [&] { colourdialog(displaymode); };
    v.entry7suffix = [&] { return "Modus " + displaymode; };

    plotprogram p;
    p.coords = v;
    p.stock = {"Sinus                                   <s>", "DGL Beispiele                            <d> oder <╝>"_cp};
    p.clearbeforestock = true;
    p.printprompt = false;
    // Every key but the sine and the end stands for an equation.
    p.beforepicture = [&](int key) {
        if (key == 's') return key;
        // Installs the equation's window as well, so it has to run before the picture is drawn.
        equationdialog(s);
        // Folds the remaining keys into one, so that draw has just two cases to tell apart.
        return static_cast<int>('d');
    };
    p.draw = [&](int key) {
        if (key == 's') {
            DescribePicture("Sinus\n");
            drawsine(sinespan::window);
            // An earlier equation's tables are still filled; clearing the flag keeps afterpicture
            // from offering them after a sine.
            s.valuesexist = false;
        } else if (key == 'd') {
            DescribePicture(picturetext(s));
            // A comparison has no table of its own and runs the three methods in turn, so it can't
            // go through runsingle.
            if (s.chosen == method::comparison)
                runcomparison(s);
            else
                runsingle(s, s.chosen, plot().pencolour);
        }
    };
    p.afterpicture = [&](int) {
        ClrScr();
        if (s.valuesexist) listingoffer(s);
    };

    LstOpen();
    plotstart(v);
    titlescreen();
    plotcycle(p);
    return 0;
}

}  // namespace odesolve
