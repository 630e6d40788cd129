// logistic: the logistic parabola and the logistic curve. The pupil chooses
// r; each key then draws one more step of the iteration x(n+1) = r*x(n)*(1 - x(n)),
// as a staircase between the parabola and the diagonal on the left and as
// a bar over time on the right, the bar tops joined into the logistic curve.
// Keys: Enter (any key) the next step, "b" ends the observation; "d" prints
// the picture; "e" ends the program.
#pragma once
#include "platform/host.h"
#include "platform/pointerevent.h"

namespace logistic {

inline const mw::programinfo info{"logistic"};

// r is taken from -3 up to but not including 6.
constexpr double rlow = -3, rhigh = 6;

// What a pass asks for: r alone; the start value is fixed.
struct logisticstate {
    double r = 0;
};

// --- model (model.cpp): the staircase's rules are declared in staircase.h ---

// The coordinates under the pointer: x and y = r x (1 - x) over the left
// panel, the time n and the value x(n) over the right one, whose bar of
// step n stands at column 371 + 20 n.
mw::pointermap parabolamap();
mw::pointermap curvemap();

// --- dialogs (dialogs.cpp) ---

// The explanation and the values of r worth a look.
void textscreen();
// The r prompt, until a number of the range is typed: the first word of the
// line, the rest of it dropped. Text that is no number is refused with the tone.
double readr();

// --- screens (screens.cpp) ---

// Every pixel of the box, corners included, set to colour 0, as far as it lies on the screen.
void clearbox(int x1, int y1, int x2, int y2);
// Both panels' captions and axes, the diagonal and the parabola for r.
void drawframe(double r);
// One step per key until "b" or Escape, or until a step runs off far below
// (that step is still drawn and its key read).
void observe(double r);
// "d" prints the picture.
void printoffer();
// True when the user ends the program; closes the graphics screen.
bool endoffer();

// --- the program (logistic.cpp) ---

int run();

}  // namespace logistic
