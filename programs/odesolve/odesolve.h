// odesolve: the three methods walk their steps alone or side by side against
// the exact curve and its family, for a stock of nine equations; the computed
// values can be read in a listing afterwards.
//
// Keys: the set-up dialog of the coordinate system, then "s" for the sine,
// "e" to end, any other key for an equation, its method, step width and step
// count; Enter after the picture (and after each run of a comparison), any key
// for the exact curve, "a" for its family, "w" for the listing.
#pragma once
#include <string>

#include "platform/host.h"
#include "state.h"

namespace odesolve {

inline const mw::programinfo info{"odesolve", ""};

// --- drawing (in the open graphics screen, over the axis cross) ---

// The window of equation e (1 ... 9) in the plot settings, its units and origin with it.
void installwindow(int e);
// A colour number acts by its low four bits.
void setcolour(int colour);
// One run of a method (not the comparison) of the equation, step width and
// step count in s, in the colours of pen; then the exact curve, unless comparing.
void runmethod(odestate& s, method m, int pen);
// The three runs side by side, each ended by Enter, then the exact curve.
void runcomparison(odestate& s);
// The exact curve of equation e with the constant K across the window.
void drawexactcurve(odestate& s, double K, int e);
// After a run: the exact curve on a key, and its family on "a".
void exactcurvestep(odestate& s);

// --- dialogs (text screen) ---

void titlescreen();
// Equation, method, step width and step count; installs the equation's window.
void equationdialog(odestate& s);
// After an equation picture: the values of the run on "w".
void listingoffer(const odestate& s);

int run();

}  // namespace odesolve
