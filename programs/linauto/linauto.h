// linauto: the linear cellular automaton. A random start line on the graphics
// screen, then line after line below it, each cell counting the live cells of
// a window round it in the line above and looking the count up in the rule
// for live or for dead cells: the picture is the automaton's space-time diagram.
//
// Keys: the menu's letters s, n, l, t, f change the settings, a starts; during
// the run any key stops it; then d prints, m leads to the end menu (w again, e end).
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/host.h"

namespace linauto {

// It walks no turtle, so the rounding of a step does not matter.
inline const mw::programinfo info{"linauto"};

// Counts of live cells in the window, 1 ... 20; a count of 0 is in no set.
constexpr int maxcount = 20;

struct countset {
    std::array<bool, maxcount> flag{};
    bool has(int count) const { return count >= 1 && count <= maxcount && flag[count - 1]; }
    void add(int count) {
        if (count >= 1 && count <= maxcount) flag[count - 1] = true;
    }
    void clear() { flag.fill(false); }
};

constexpr countset countsof(std::initializer_list<int> counts) {
    countset s;
    for (int c : counts) s.flag[c - 1] = true;
    return s;
}

// The menu's settings, kept from one pass to the next.
struct linautostate {
    int colour = 15;  // of live cells, 1 ... 15 (0 would be a dead cell)
    int p = 10;       // chance in percent that a cell of the start line lives
    int nb = 5;       // cells in the counting window, the cell itself included
    countset survivalset = countsof({1, 2, 3});
    countset birthset = countsof({2});
    // Window cells left of the cell; changing nb leaves the rule sets alone.
    int h() const { return nb / 2; }
};

// --- model (model.cpp): the rule on a line of cells apart from the screen ---

// A line of cells, 0 dead and 1 alive, one per pixel column 0 ... W - 30.
using line = std::vector<uint8_t>;

// Live cells among the nb window cells of column x: h to its left, x itself,
// nb - h - 1 to its right, wrapping round within the first `wrap` columns.
int windowcount(const line& cells, int x, int nb, int h, int wrap);

// Whether a cell lives in the next line: a live one survives, a dead one is
// born, when its window count is in the set for it.
bool liveson(const linautostate& s, bool alive, int count);

// The line below. The window wraps within all columns but the last: the last
// column is computed like the others but never counts for another cell.
line nextcells(const line& cells, const linautostate& s);

// --- dialogs (dialogs.cpp) ---

void titlescreen();

// The menu's choices, apart from the letters that pick them.
enum class menuchoice { startoccupation, neighbourhood, survivalrule, birthrule, colour, play, none };
menuchoice menukey(int key);

// The counts of a set from 1 to nb, each in 3 columns, between margins of five blanks.
std::string countline(const countset& set, int nb);
void showmenu(const linautostate& s);
// Shows the menu and takes choices until the run is asked for.
void settingsmenu(linautostate& s);

// The first number of a typed line, once it lies in lo ... hi; else the
// refusal tone and the prompt again. The rest of the line is dropped.
int readnumber(const std::string& prompt, long lo, long hi);
// Numbers until 99: those from 1 to nb make the set, others are passed over,
// a word that is no number sounds the refusal tone.
countset readcounts(int nb);

enum class endchoice { again, finish };
endchoice endmenu();

// --- the picture (screens.cpp) ---

// Line r + 1 from line r of the screen, which holds the automaton's state:
// a cell is a pixel, alive when its colour is not 0.
void nextline(int r, const linautostate& s);
void startline(const linautostate& s);
void captions(const linautostate& s);
// Start line, captions and lines until a key is waiting or the screen is full.
void playrun(const linautostate& s);
// The keys after a run: the first is dropped, then d prints until m.
void afterrun();

// --- the program (linauto.cpp) ---

int run();

}  // namespace linauto
