// logistic's model: the staircase in screen pixels (staircase.h). No screen.
#include <cmath>

#include "staircase.h"

namespace logistic {

namespace {

// Far beyond any screen, yet so far from the limits of int that the sums and
// differences of the drawing (380 - iy, t + 370) stay defined.
constexpr double farthest = 1 << 30;

}  // namespace

double startcolumn(double r) { return r > 1 ? 60 : 200; }

double parabolarow(double r, double col) { return 330 - ((col - 50) * r * (350 - col)) / 300; }

long pixel(double v) {
    if (!(v < farthest)) return static_cast<long>(farthest);  // NaN too
    if (v < -farthest) return -static_cast<long>(farthest);
    return static_cast<long>(std::round(v));
}

bool endsobservation(double py) {
    // Tested on the real, so that no rounding and no conversion can wrap round.
    const bool sixteenbit = py > -32768.5 && py < 32767.5;
    return !sixteenbit || pixel(py) > lastrow;
}

step nextstep(double r, double px) {
    step s;
    s.py = parabolarow(r, px);
    s.ix = pixel(px);
    s.iy = pixel(s.py);
    s.last = endsobservation(s.py);
    return s;
}

}  // namespace logistic
