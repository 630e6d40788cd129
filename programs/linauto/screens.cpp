// linauto's picture: the screen is the automaton's state, a cell a pixel.
//
// Sections: lines, captions, the run.
#include "linauto.h"

#include "kit.h"
#include "platform/print/hardcopy.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace linauto {

namespace {

// The start line is row 51; the lines below it are drawn down to this
// distance above the bottom.
constexpr int startrow = 51;
constexpr int bottommargin = 50;

// Cells are the columns 0 ... W - 30, beside the captions' right margin.
int lastcolumn() { return GetMaxX() - 30; }

}  // namespace

// --- lines ---

void nextline(int r, const linautostate& s) {
    const int last = lastcolumn();
    line cells(last + 1);
    for (int x = 0; x <= last; ++x) cells[x] = GetPixel(x, r) != 0;
    const line next = nextcells(cells, s);
    for (int x = 0; x <= last; ++x)
        if (next[x]) PutPixel(x, r + 1, s.colour);
}

void startline(const linautostate& s) {
    // Column 0 starts dead.
    const int last = lastcolumn();
    for (int x = 1; x <= last; ++x)
        if (Random(100) < s.p) PutPixel(x, startrow, s.colour);
}

// --- captions ---

void captions(const linautostate& s) {
    const int w = GetMaxX(), h = GetMaxY();
    OutTextXY(20, h - 30, std::to_string(s.nb));
    OutTextXY(40, h - 30, " Nachbarn     Startbelegung %");
    OutTextXY(280, h - 30, std::to_string(s.p));
    OutTextXY(20, h - 20, "Überleben bei ... Nachbarn "_cp);
    OutTextXY(20, h - 10, "Geburt    bei ... Nachbarn ");
    for (int i = 1; i <= s.nb; ++i) {
        if (s.survivalset.has(i)) OutTextXY(300 + 20 * i, h - 20, std::to_string(i));
        if (s.birthset.has(i)) OutTextXY(250 + 20 * i, h - 10, std::to_string(i));
    }
    OutTextXY(w - 200, h - 30, " Anhalten mit <╝>"_cp);
    OutTextXY(w - 200, h - 10, " zum Menu mit <m>");
}

// --- the run ---

void playrun(const linautostate& s) {
    graphstart();
    clearhome();
    // A new start line in every run.
    Randomize();
    startline(s);
    captions(s);
    // One look at the keyboard per line: a key stops the run after the line it came in.
    int r = startrow - 1;
    do {
        ++r;
        nextline(r, s);
    } while (!KeyPressed() && r <= GetMaxY() - bottommargin);
}

void afterrun() {
    // The key that stopped the run, or the first after it ended by itself,
    // only ends the drawing: "d" and "m" count from the next one.
    onekey();
    for (int key = onekey(); key != 'm'; key = onekey())
        if (key == 'd') hardcopy(false);
    CloseGraph();
    RestoreCrtMode();
}

}  // namespace linauto
