// The Game of Life on a 60 x 30 board whose edges wrap round: the board and
// its generation step, the drawing, the pattern editor, the menu, the
// coordinate listings and the printed pictures of life and life_mono.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace life {

inline const mw::programinfo info{"life"};
inline const mw::programinfo monoinfo{"life_mono"};

constexpr int lifecolumns = 60;
constexpr int liferows = 30;

// Cells are 0 (dead) or 1 (alive); column 1..60, row 1..30 as the program counts them.
struct board {
    uint8_t cells[lifecolumns][liferows] = {};
    uint8_t& at(int column, int row) { return cells[column - 1][row - 1]; }
    uint8_t at(int column, int row) const { return cells[column - 1][row - 1]; }
};

struct lifecolours {
    int16_t background, cell, infobar, grid;
};

// The two programs differ only in these.
constexpr lifecolours lifecolourdefaults{6, 2, 8, 15};
constexpr lifecolours lifemonodefaults{0, 15, 0, 15};

struct lifestate {
    board now;    // the current pattern, the end pattern after a run
    board start;  // taken when the pattern editor is left
    int32_t steps = 0;  // generations since the start pattern was stored (32 bits, so a long run never turns it negative)
    lifecolours colours = lifecolourdefaults;
    bool printview = false;  // live cells are drawn white for the printed picture
};

// --- model (model.cpp) ---

// Live neighbours of a cell on the torus: column 0 is column 60, row 31 is row 1.
int neighbours(const board& b, int column, int row);
// One generation: born with 3 neighbours, survives with 2 or 3.
void generation(board& b, board& scratch);

void clearboard(board& b);
void storestart(lifestate& s);
void restorestart(lifestate& s);

// "**" row "/" column, 7 characters a cell, column by column, then "-------".
std::string coordinatelisting(const board& b);

// The editor under the pointer. Cell (column, row) is the square from pixel
// (10 column, 10 row) to (10 column + 10, 10 row + 10).
struct cellplace {
    int column = 0, row = 0;
    bool operator==(const cellplace&) const = default;
};
// One press of the pointer, from its first report to its release: the first
// cell it touches turns to the other state, and every cell it crosses
// afterwards gets that state too (a click is a stroke of one cell).
struct paintstroke {
    bool started = false;
    uint8_t state = 0;
};
// The part of a stroke from pixel (x1, y1) to (x2, y2): the board's cells
// it crosses, in order, each set to the stroke's state. Pixels off the board change nothing.
std::vector<cellplace> paint(board& b, paintstroke& p, int x1, int y1, int x2, int y2);

// --- screens (screens.cpp) ---

// The picture.
void drawgrid();
void drawcell(const lifestate& s, int column, int row);
void erasecell(const lifestate& s, int column, int row);
void drawlive(const lifestate& s);
void eraselive(const lifestate& s);
void fillbox(const lifestate& s, int x1, int y1, int x2, int y2);
void click();

// One generation per key until "m"; closes the graphics screen.
void generationloop(lifestate& s);
// The editor reads keys and returns to the menu.
void patterneditor(lifestate& s, bool playonly);
void pictureprint(lifestate& s);

// --- dialogs (dialogs.cpp) ---

int titlescreen();
void showmenu();
void colourdialog(lifecolours& c);
// Reads keys and returns to the menu.
void coordinatedialog(lifestate& s);
void coordinateprint(const lifestate& s);

// --- the program (life.cpp) ---

// The whole program with its default colours; exit code 0 on "t".
int lifeprogram(const lifecolours& defaults);
// life with its colours, life_mono with black-and-white ones.
int run();
int runmono();

}  // namespace life
