// linauto: the linear cellular automaton. A random start line on the graphics
// screen, then line after line below it, each cell counting the live cells of
// a window round it in the line above and looking the count up in the rule
// for live or for dead cells: the picture is the automaton's space-time diagram.
//
// Keys: the menu's letters s, n, l, t, f change the settings, a starts; during
// the run any key stops it; then d prints, m leads to the end menu (w again, e end).
#pragma once
#include <string>

#include "model.h"
#include "platform/host.h"
#include "state.h"

namespace linauto {

// It walks no turtle, so the rounding of a step does not matter.
inline const mw::programinfo info{"linauto", mw::fixeddriverpath};

// --- dialogs (dialogs.cpp) ---

void titlescreen();

// The menu's choices, apart from the letters that pick them.
enum class menuchoice { startoccupation, neighbourhood, survivalrule, birthrule, colour, play, none };
menuchoice menukey(int key);

// The counts of a set from 1 to nb, each in 3 columns, between margins of five blanks.
std::string countline(const countset& set, int nb);
void showmenu(const settings& s);
// Shows the menu and takes choices until the run is asked for.
void settingsmenu(settings& s);

// The first number of a typed line, once it lies in lo ... hi; else the
// refusal tone and the prompt again. The rest of the line is dropped.
int readnumber(const std::string& prompt, long lo, long hi);
// Numbers until 99: those from 1 to nb make the set, others are passed over,
// a word that is no number sounds the refusal tone.
countset readcounts(int nb);

enum class endchoice { again, finish };
endchoice endmenu();

// --- the picture (screen.cpp) ---

// Line r + 1 from line r of the screen, which holds the automaton's state:
// a cell is a pixel, alive when its colour is not 0.
void nextline(int r, const settings& s);
void startline(const settings& s);
void captions(const settings& s);
// Start line, captions and lines until a key is waiting or the screen is full.
void playrun(const settings& s);
// The keys after a run: the first is dropped, then d prints until m.
void afterrun();

// --- the program (linauto.cpp) ---

int run();

}  // namespace linauto
