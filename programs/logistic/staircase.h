// The staircase of the logistic map x(n+1) = r*x(n)*(1 - x(n)) in screen
// pixels: the parabola and the diagonal in the left panel (origin (50, 330),
// 300 pixels per unit), the values over time in the right panel (origin
// (370, 330), 20 pixels per step). A value x stands at column 50 + 300x and
// at row 330 - 300x.
#pragma once

namespace logistic {

// Rows beyond this one lie so far below the panel that the observation ends.
constexpr long lastrow = 2000;

// x = 1/30 when r is above 1, else x = 0.5.
double startcolumn(double r);

// Row of the parabola y = r*x*(1 - x) over the (not necessarily whole) column col.
double parabolarow(double r, double col);

// A real rounded to the nearest whole pixel, halves away from zero, held
// far inside what the drawing calls can add to (not finite: far below).
long pixel(double v);

// Whether a step whose next value stands at row py ends the observation: the
// row lies beyond lastrow, or it is not finite or no longer a 16-bit whole
// number (-32768 ... 32767). Rows far above the panel go on.
bool endsobservation(double py);

// One step of the staircase from the column px of the current value.
struct step {
    double py;  // row of the next value on the parabola, unrounded
    long ix, iy;  // as drawn
    bool last;    // the observation ends with this step
};
step nextstep(double r, double px);

// The column of the next value: its row mirrored at the diagonal.
inline double nextcolumn(double py) { return (330 - py) + 50; }

}  // namespace logistic
