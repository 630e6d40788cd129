// life's graphics screens: the board's picture, the pattern editor with the
// play of generations, the printed pictures.
//
// Sections: the picture, the editor and the play, the printed pictures.
#include "life.h"

#include "platform/print/hardcopy.h"
#include "kit.h"
#include "platform/platform.h"
#include "platform/run/pointer.h"
#include "turtle.h"

using namespace mw;

namespace life {

// --- the picture ---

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

// --- the editor and the play ---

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

namespace {

// The cursor's square is drawn as a live cell; inside it the window and the
// browser blink the host's cursor, so that it can be told from a live cell.
void markcursor(int column, int row) { graphcursor(10 * column + 1, 10 * row + 1, 10 * column + 9, 10 * row + 9); }

void cursorat(const lifestate& s, int column, int row) {
    drawcell(s, column, row);
    markcursor(column, row);
}

// A click, a long press or a part of a drag on the board: the cells it
// crosses get the stroke's state and are drawn so, and the cursor goes to
// the last of them. There its square keeps the state the pointer gave it,
// so that the board shows what the pointer did; the host's cursor marks it.
bool pointed(lifestate& s, paintstroke& stroke, const pointerevent& e, int& column, int& row) {
    // A finger that rests a while before it lets go taps all the same.
    if (e.kind == pointerkind::rclick) return false;
    if (e.kind != pointerkind::drag || e.first) stroke = {};
    const std::vector<cellplace> touched = paint(s.now, stroke, e.x, e.y, e.x2, e.y2);
    if (touched.empty()) return false;
    for (const cellplace& c : touched) {
        if (s.now.at(c.column, c.row))
            drawcell(s, c.column, c.row);
        else
            erasecell(s, c.column, c.row);
    }
    if (!s.now.at(column, row)) erasecell(s, column, row);
    column = touched.back().column;
    row = touched.back().row;
    markcursor(column, row);
    return true;
}

}  // namespace

void patterneditor(lifestate& s, bool playonly) {
    graphstart();
    DescribePicture("Spielfeld 60 x 30 mit verbundenen Rändern\nSchritt " + fmtint(s.steps) + "\n");
    clearhome();
    SetColor(s.colours.grid);
    SetBkColor(s.colours.background);
    drawgrid();
    drawlive(s);
    int column = 20, row = 15;
    drawcell(s, column, row);
    if (!playonly) {
        markcursor(column, row);
        OutTextXY(10, 0, "STARTMUSTER: Cursortasten, <SPC>:setzen  <L>:loeschen  <╝>:spielen  <m>:Menue"_cp);
        pointerinput pointing(pointermode::paint);
        paintstroke stroke;
        int key;
        do {
            const input in = ReadInput();
            if (!in.iskey()) {
                key = -1;
                if (pointed(s, stroke, *in.pointer, column, row)) click();
                continue;
            }
            key = in.key;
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
                    cursorat(s, column, row);
                    break;
                case ' ':
                    s.now.at(column, row) = 1;
                    drawcell(s, column, row);
                    column = column == lifecolumns ? 1 : column + 1;
                    cursorat(s, column, row);
                    break;
                case 'l':
                    s.now.at(column, row) = 0;
                    erasecell(s, column, row);
                    column = column == 1 ? lifecolumns : column - 1;
                    cursorat(s, column, row);
                    break;
                default:
                    break;
            }
            click();
        } while (key != 'm' && key != 13);
        nographcursor();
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

// --- the printed pictures ---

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
    DescribePicture("Spielfeld 60 x 30 mit verbundenen Rändern\nbei Schritt "_cp + fmtint(s.steps) + "\n");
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

}  // namespace life
