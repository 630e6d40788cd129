#include "life.h"

#include "colours.h"
#include "platform/hardcopy.h"
#include "platform/platform.h"
#include "prompt.h"
#include "turtle.h"

using namespace mw;

namespace life {

// ---------------------------------------------------------------- the board

int neighbours(const board& b, int column, int row) {
    int n = 0;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc == 0 && dr == 0) continue;
            // Wrapping by whole boards makes the edges meet: a torus.
            int c = (column - 1 + dc + lifecolumns) % lifecolumns + 1;
            int r = (row - 1 + dr + liferows) % liferows + 1;
            n += b.at(c, r);
        }
    }
    return n;
}

void generation(board& b, board& scratch) {
    // Every cell is decided from the board as it was, so the result does not
    // depend on the order of the cells.
    for (int c = 1; c <= lifecolumns; ++c) {
        for (int r = 1; r <= liferows; ++r) {
            int n = neighbours(b, c, r);
            scratch.at(c, r) = (n == 3 || (n == 2 && b.at(c, r))) ? 1 : 0;
        }
    }
    b = scratch;
}

void clearboard(board& b) { b = board{}; }

void storestart(lifestate& s) {
    s.start = s.now;
    s.steps = 0;
}

void restorestart(lifestate& s) { s.now = s.start; }

std::string coordinatelisting(const board& b) {
    std::string text;
    for (int c = 1; c <= lifecolumns; ++c)
        for (int r = 1; r <= liferows; ++r)
            if (b.at(c, r)) text += "**" + fmtint(r, 2) + "/" + fmtint(c, 2);
    return text + "-------";
}

// -------------------------------------------------------------- the picture

void drawgrid() {
    for (int x = 10; x <= 610; x += 10) Line(x, 10, x, 310);
    for (int y = 10; y <= 310; y += 10) Line(10, y, 610, y);
    OutTextXY(10, 318, "1");
    for (int k = 1; k <= 6; ++k) OutTextXY(100 * k - 2, 318, fmtint(10 * k));
    OutTextXY(618, 12, "1");
    OutTextXY(618, 101, "10");
    OutTextXY(618, 201, "20");
    OutTextXY(618, 301, "30");
}

namespace {

// The square of a cell, filled in the fill style set before; its outline is
// in the drawing colour, so the grid line around it is drawn again.
void square(const lifestate& s, int column, int row, int pattern, int colour) {
    const PointType corners[5] = {
        {10 * column, 10 * row},      {10 * column + 10, 10 * row}, {10 * column + 10, 10 * row + 10},
        {10 * column, 10 * row + 10}, {10 * column, 10 * row},
    };
    SetFillStyle(pattern, colour);
    FillPoly(5, corners);
    SetFillStyle(SolidFill, s.colours.cell);
}

// The start pattern in the printed pictures, told apart from the board by its cross-hatch.
void drawhatched(const lifestate& s, int column, int row) { square(s, column, row, XHatchFill, 15); }

}  // namespace

void drawcell(const lifestate& s, int column, int row) {
    square(s, column, row, SolidFill, s.printview ? 15 : s.colours.cell);
}

void erasecell(const lifestate& s, int column, int row) {
    square(s, column, row, SolidFill, s.colours.background);
}

void drawlive(const lifestate& s) {
    for (int c = 1; c <= lifecolumns; ++c)
        for (int r = 1; r <= liferows; ++r)
            if (s.now.at(c, r)) drawcell(s, c, r);
}

void eraselive(const lifestate& s) {
    for (int c = 1; c <= lifecolumns; ++c)
        for (int r = 1; r <= liferows; ++r)
            if (s.now.at(c, r)) erasecell(s, c, r);
}

void fillbox(const lifestate& s, int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y) PutPixel(x, y, s.colours.infobar);
}

void click() { playtone(2500, 10); }

void generationloop(lifestate& s) {
    board scratch;
    for (;;) {
        drawlive(s);
        // An extended key is one generation; its scan code (Alt+F6 sends 109,
        // an "m") never ends the play.
        if (onekey() == 'm') break;
        eraselive(s);
        ++s.steps;
        fillbox(s, 611, 40, 660, 60);
        OutTextXY(612, 28, "Schritt");
        OutTextXY(612, 47, fmtint(s.steps));
        generation(s.now, scratch);
    }
    CloseGraph();
}

// --------------------------------------------------------------- dialogs

namespace {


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
    for (const char* line : lines) WriteLn(utf8tocp437(line));
}

}  // namespace

void colourdialog(lifecolours& c) {
    colourlinedialog({{"Wählen Sie die Hintergrundfarbe:  ", "anfangs 6, eben war es ", c.background},
                      {"Wählen Sie die Zellenfarbe        ", "anfangs 2, eben war es ", c.cell},
                      {"Wählen Sie die Farbe der Infoleiste  ", "anfangs 8, eben war es ", c.infobar},
                      {"Wählen Sie die Gitterfarbe:       ", "anfangs 15, eben war es ", c.grid}});
}

int titlescreen() {
    ClrScr();
    for (;;) {
        banner();
        int key = ReadKey();
        if (key != 0) return key;
        ReadKey();
    }
}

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

void patterneditor(lifestate& s, bool playonly) {
    graphstart();
    clearhome();
    SetColor(s.colours.grid);
    SetBkColor(s.colours.background);
    drawgrid();
    drawlive(s);
    int column = 20, row = 15;
    drawcell(s, column, row);
    if (!playonly) {
        OutTextXY(10, 0, "STARTMUSTER: Cursortasten, <SPC>:setzen  <L>:loeschen  <╝>:spielen  <m>:Menue"_cp);
        int key;
        do {
            key = ReadKey();
            if (key == 0) key = ReadKey();
            // The scan codes of the cursor keys are the codes of H, P, K and M.
            switch (key) {
                case keyup:
                case keydown:
                case keyleft:
                case keyright:
                    if (!s.now.at(column, row)) erasecell(s, column, row);
                    if (key == keyup) row = row == 1 ? liferows : row - 1;
                    if (key == keydown) row = row == liferows ? 1 : row + 1;
                    if (key == keyleft) column = column == 1 ? lifecolumns : column - 1;
                    if (key == keyright) column = column == lifecolumns ? 1 : column + 1;
                    drawcell(s, column, row);
                    break;
                case ' ':
                    s.now.at(column, row) = 1;
                    drawcell(s, column, row);
                    column = column == lifecolumns ? 1 : column + 1;
                    drawcell(s, column, row);
                    break;
                case 'l':
                    s.now.at(column, row) = 0;
                    erasecell(s, column, row);
                    column = column == 1 ? lifecolumns : column - 1;
                    drawcell(s, column, row);
                    break;
                default:
                    break;
            }
            click();
        } while (key != 'm' && key != 13);
        storestart(s);
        if (key == 'm') {
            CloseGraph();
            return;
        }
    }
    erasecell(s, column, row);
    fillbox(s, 0, 0, GetMaxX(), 9);
    OutTextXY(10, 0, "L E B E N S S P I E L    <╝> spielen  <m> Menü     G A M E   O F    L I F E"_cp);
    generationloop(s);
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
        if (read) {
            Write("Spalte :       ");
            read = ReadInt(column);
        }
        ReadLn();
        if (!read) {
            refusaltone();
            WriteLn("i ≤ 60 ,j ≤ 30 !!!!"_cp);
            continue;
        }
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

void coordinatedialog(lifestate& s) {
    showlisting(s.now);
    WriteLn("willst du etwas mit Koordinaten ändern? j/n"_cp);
    if (onekey() != 'j') return;
    WriteLn("Beachte, daß du nur zusätzliche Zellen zu nennen brauchst,"_cp);
    WriteLn("bzw. einige Zellen löschen kannst."_cp);
    WriteLn("Erst hinzufügen:       Ende mit   99 ╝ 99 ╝"_cp);
    for (;;) {
        editcells(s.now, 1, false);
        WriteLn("Willst du ---alles --einzelne---oder nichts---- löschen ?"_cp);
        WriteLn("Tippe          a        e          n   ");
        int key = onekey();
        if (key == 'a') {
            clearboard(s.now);
            continue;
        }
        if (key == 'e') {
            showlisting(s.now);
            WriteLn(" Ende mit 99 ╝ 99  "_cp);
            editcells(s.now, 0, true);
        }
        return;
    }
}

void coordinateprint(const lifestate& s) {
    ClrScr();
    WriteLn("<+> Koordinatendruck von Start- und Endmuster");
    WriteLn("<e> Koordinatendruck   nur   vom    Endmuster");
    if (onekey() == '+') {
        LstWriteLn("Startmuster: ");
        LstWriteLn(coordinatelisting(s.start));
    }
    LstWriteLn("letztes Muster:");
    LstWriteLn(coordinatelisting(s.now));
}

namespace {

// The picture is printed unless the user only looks; then a signal and a wait for Enter.
void finishview(bool print) {
    if (print) hardcopy(false);
    for (int i = 0; i < 40; ++i) click();
    ReadLine();
}

void drawstart(const lifestate& s, bool shifted) {
    for (int c = 1; c <= lifecolumns; ++c) {
        for (int r = 1; r <= liferows; ++r) {
            if (!s.start.at(c, r)) continue;
            int shown = shifted ? (c <= 30 ? c + 30 : c - 30) : c;
            drawhatched(s, shown, r);
        }
    }
}

}  // namespace

void pictureprint(lifestate& s) {
    WriteLn(" von Start-Endmuster-beide einzeln- zusamm/versetzt-nur ansehen");
    WriteLn("tippe    s     e        b              z                a");
    int view = onekey();
    bool print = true;
    if (view == 'a') {
        print = false;
        WriteLn(" Ansehen in Schwarz-weiß:"_cp);
        WriteLn(" Beachte: der Bildschirm ist tonnenförmig! "_cp);
        WriteLn("       Start-Endmuster- zusammen,aber Startmuster versetzt-");
        WriteLn("tippe    s     e              z            ");
        view = onekey();
    }
    // Any other key prints the grid alone: a blank board to hand out.
    graphstart();
    clearhome();
    s.printview = true;
    OutTextXY(10, 0, "Lebensspiel");
    drawgrid();
    OutTextXY(120, 0, "bei Schritt");
    OutTextXY(230, 0, fmtint(s.steps));
    OutTextXY(306, 0, "▐1  für das Startmuster  ┐  unten"_cp);
    switch (view) {
        case 'e': drawlive(s); break;
        case 's': drawstart(s, false); break;
        case 'b':
            drawlive(s);
            finishview(print);
            clearhome();
            drawstart(s, false);
            break;
        case 'z':
            drawlive(s);
            drawstart(s, true);
            break;
        default: break;
    }
    finishview(print);
    s.printview = false;
    CloseGraph();
}

int lifeprogram(const lifecolours& defaults) {
    lifestate s;
    LstOpen();
    int choice = titlescreen();
    s.colours = defaults;
    showmenu();
    while (choice != 't') {
        switch (choice) {
            case 'u': titlescreen(); break;
            case 'n':
                clearboard(s.now);
                patterneditor(s, false);
                break;
            case 'a':
                restorestart(s);
                patterneditor(s, false);
                break;
            case 'e': patterneditor(s, false); break;
            case 'w': patterneditor(s, true); break;
            case 'f':
                colourdialog(s.colours);
                break;
            case 'k': coordinatedialog(s); break;
            case 'd': coordinateprint(s); break;
            case 'g': pictureprint(s); break;
            default: break;
        }
        showmenu();
        choice = onekey();
    }
    return 0;
}

int run() { return lifeprogram(lifecolourdefaults); }
int runmono() { return lifeprogram(lifemonodefaults); }

}  // namespace life
