// odesolve: the three methods walk their steps alone or side by side against
// the exact curve and its family, for a stock of nine equations; the computed
// values can be read in a listing afterwards.
//
// Keys: the set-up dialog of the coordinate system, then "s" for the sine,
// "e" to end, any other key for an equation, its method, step width and step
// count; Enter after the picture (and after each run of a comparison), any key
// for the exact curve, "a" for its family, "w" for the listing.
//
// Files: odesolve.h (this: the record and the program's routines), model.h and
// model.cpp (the equations, the methods, the tables and the listing's rows,
// without a screen), dialogs.cpp (the text screens), screens.cpp (the
// pictures), odesolve.cpp (the run around the plot cycle).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "kit.h"
#include "platform/host.h"

namespace odesolve {

inline const mw::programinfo info{"odesolve"};

// --- the record ---

enum class method { euler, heun, rungekutta, comparison };

// The three methods that fill a table of their own, in the order a comparison runs them.
constexpr method singlemethods[3] = {method::euler, method::heun, method::rungekutta};

// The tables hold the start value and at most 200 steps.
constexpr int maxsteps = 200;
constexpr int tablesize = maxsteps + 1;
using valuetable = std::array<double, tablesize>;

struct odesolvestate {
    // The last answers of the equation dialog; their first characters choose.
    std::string equationtext = "1", methodtext = "e";
    int equation = 1;  // 1 ... 9
    method chosen = method::euler;
    double h = 0.4;
    int16_t n = 6;
    double K = 0;  // constant of the exact solution of the equation last run

    valuetable xtable{}, eulertable{}, heuntable{}, rungekuttatable{}, exacttable{};
    // The last entry the latest run wrote into each method's table (-1: none),
    // and the last exact value written for it, so that no listing shows
    // values of an earlier run.
    std::array<int, 3> lastentry{-1, -1, -1};
    int lastexact = -1;

    bool valuesexist = false;      // a run has filled the tables (the sine clears it)
    bool noexactsolution = false;  // the equation last run has no exact solution
};

// What a computed run leaves for its drawing: the steps whose colour is set
// (the last of them may be the one that stopped the run) and the segments
// drawn, each from entry k to entry k + 1.
struct runsteps {
    int coloured = 0;
    int drawn = 0;
};

// --- pictures (in the open graphics screen, over the axis cross; screens.cpp) ---

// The window of equation e (1 ... 9) in the plot settings, its units and origin with it.
void installwindow(int e);
// A colour number acts by its low four bits.
void setcolour(int colour);
// One run of a method (not the comparison) of the equation, step width and
// step count in s, in the colours of pen, with its label; returns the steps
// it coloured and drew.
runsteps runmethod(odesolvestate& s, method m, int pen);
// The picture of one method: its run, then the exact curve step.
void runsingle(odesolvestate& s, method m, int pen);
// The three runs side by side, each ended by Enter, then the exact curve step.
void runcomparison(odesolvestate& s);
// The exact curve of equation e with the constant K across the window; an
// Escape (looked for through watch) ends it where it has got to.
void drawexactcurve(double K, int e, mw::escapewatch& watch);
// After a run: the exact curve on a key (its values into the exact table),
// and its family on "a".
void exactcurvestep(odesolvestate& s);

// --- dialogs (text screen; dialogs.cpp) ---

void titlescreen();
// Equation, method, step width and step count; installs the equation's window.
void equationdialog(odesolvestate& s);
// After an equation picture: the values of the run on "w".
void listingoffer(const odesolvestate& s);

// The program (odesolve.cpp).
int run();

}  // namespace odesolve
