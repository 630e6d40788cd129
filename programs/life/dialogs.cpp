// life's dialogs in the text screen: the title, the menu, the colours, the
// coordinates and their printout.
#include "life.h"

#include "colours.h"
#include "kit.h"
#include "platform/platform.h"

using namespace mw;

namespace life {

namespace {

// Prints four empty lines and the twenty lines of the frame below whatever is on the screen. It
// does not clear, so a repeat within titlescreen scrolls on from the previous banner.
void banner() {
    for (int i = 0; i < 4; ++i) WriteLn();
    static const char* const lines[] = {
        "        ************************************************",
        "        *                                              *",
        "        *           L e b e n s s p i e l              *",
        "        *           ---------------------              *",
        "        *           g a m e  o f  l i f e              *",
        "        *                                              *",
        "        ************************************************",
        "        * Regeln:                                      *",
        "        * Jede Zelle hat 8 Nachbarn (rundum).          *",
        "        * Eine Zelle mit genau                         *",
        "        *             3 lebenden Nachbarn wird geboren.*",
        "        * Eine Zelle lebt genau dann weiter,  wenn sie *",
        "        *             2 oder 3 lebende Nachbarn hat.   *",
        "        ************************************************",
        "        * Zum entdeckenden S p i e l e n  eingerichtet *",
        "        ************************************************",
        "        *                                              *",
        "        *                                              *",
        "        *                                              *",
        "        * Taste  ╝  drücken                            *",
    };
    // The frame's right edge lines up only if "╝" and "ü" take one character each, so every line
    // is converted to code page 437 before it is written.
    for (const char* line : lines) WriteLn(utf8tocp437(line));
}

}  // namespace

// The entries stand in the order in which the numbers are typed: 4, 1, 8, 15 give background 4,
// cells 1, info bar 8 and grid 15. The "anfangs" numbers are fixed text and stay the same in
// life_mono, while the number after "eben war es" comes from c.
void colourdialog(lifecolours& c) {
    colourlinedialog({{"Wählen Sie die Hintergrundfarbe:  ", "anfangs 6, eben war es ", c.background},
                      {"Wählen Sie die Zellenfarbe        ", "anfangs 2, eben war es ", c.cell},
                      {"Wählen Sie die Farbe der Infoleiste  ", "anfangs 8, eben war es ", c.infobar},
                      {"Wählen Sie die Gitterfarbe:       ", "anfangs 15, eben war es ", c.grid}});
}

// Returns the first ordinary key. lifeprogram takes the one from its opening call as the first
// menu choice.
int titlescreen() {
    ClrScr();
    for (;;) {
        banner();
        int key = ReadKey();
        if (key != 0) return key;
        // An extended key arrives as 0 followed by its code. Reading the code away here keeps
        // Ctrl+Right, which is 0 and 116, from being returned as "t".
        ReadKey();
    }
}

// Only prints. The letters must agree with the cases in lifeprogram, where "t" is the loop's end
// condition and has no case.
void showmenu() {
    ClrScr();
    WriteLn("************************** M e n ü *****************************"_cp);
    WriteLn("<u> Überschrift"_cp);
    WriteLn("<n> Startmuster neu entwerfen");
    WriteLn("<a> Startmuster ändern"_cp);
    WriteLn("<e> Endmuster ändern"_cp);
    WriteLn("<w> weiterspielen ohne etwas zu ändern"_cp);
    WriteLn("<f> Farben ändern"_cp);
    WriteLn("<k> Koordinaten anzeigen");
    WriteLn("<d> Drucken der Koordinaten");
    WriteLn("<g> Grafik drucken");
    WriteLn("<t> Tschüss, Ende des Spiels"_cp);
}

namespace {

// Pairs of row and column until one holds 99. Whatever lies off the board is
// refused with the range message, and text that is no whole number with the
// tone as well; a refused pair other than the closing one is asked again.
void editcells(board& b, uint8_t value, bool removing) {
    for (;;) {
        if (removing) WriteLn("    löschen"_cp);
        Write("Zeile : ");
        long row = 0, column = 0;
        bool read = ReadInt(row);
        // The column is asked for only after a readable row, so a line such as "x" costs one
        // refusal and not two.
        if (read) {
            Write("Spalte :       ");
            read = ReadInt(column);
        }
        // Ends the input line whether or not both numbers were read, so that the next pair starts
        // on a fresh one.
        ReadLn();
        if (!read) {
            refusaltone();
            WriteLn("i ≤ 60 ,j ≤ 30 !!!!"_cp);
            continue;
        }
        // board::at does not check its arguments, so the range is tested before the write. 99 lies
        // outside both ranges: the closing pair therefore shows the message too and never changes
        // a cell.
        if (row < 1 || row > liferows || column < 1 || column > lifecolumns)
            WriteLn("i ≤ 60 ,j ≤ 30 !!!!"_cp);
        else
            b.at(static_cast<int>(column), static_cast<int>(row)) = value;
        if (row == 99 || column == 99) return;
    }
}

void showlisting(const board& b) {
    WriteLn("Du hast bisher:");
    WriteLn(coordinatelisting(b));
}

}  // namespace

// Changes s.now alone. The stored start pattern and the step count stay as they were, so "a" in
// the menu still brings back the earlier start.
void coordinatedialog(lifestate& s) {
    showlisting(s.now);
    WriteLn("willst du etwas mit Koordinaten ändern? j/n"_cp);
    if (onekey() != 'j') return;
    WriteLn("Beachte, daß du nur zusätzliche Zellen zu nennen brauchst,"_cp);
    WriteLn("bzw. einige Zellen löschen kannst."_cp);
    WriteLn("Erst hinzufügen:       Ende mit   99 ╝ 99 ╝"_cp);
    // Adding comes first in each round, and only "a" leads to another round.
    for (;;) {
        editcells(s.now, 1, false);
        WriteLn("Willst du ---alles --einzelne---oder nichts---- löschen ?"_cp);
        WriteLn("Tippe          a        e          n   ");
        int key = onekey();
        if (key == 'a') {
            clearboard(s.now);
            // Back to adding, now on an empty board: 5 7, then "a", then 6 8 leaves only the cell
            // in row 6, column 8.
            continue;
        }
        if (key == 'e') {
            showlisting(s.now);
            WriteLn(" Ende mit 99 ╝ 99  "_cp);
            editcells(s.now, 0, true);
        }
        // Reached after single cells were removed and also for any other key, so "n" needs no case
        // of its own.
        return;
    }
}

void coordinateprint(const lifestate& s) {
    ClrScr();
    WriteLn("<+> Koordinatendruck von Start- und Endmuster");
    WriteLn("<e> Koordinatendruck   nur   vom    Endmuster");
    // Only "+" adds the start pattern in front. Any other key prints the last pattern alone, as
    // "e" does.
    if (onekey() == '+') {
        LstWriteLn("Startmuster: ");
        LstWriteLn(coordinatelisting(s.start));
    }
    LstWriteLn("letztes Muster:");
    LstWriteLn(coordinatelisting(s.now));
}

}  // namespace life
