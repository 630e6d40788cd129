// logistic's model: the staircase in screen pixels (staircase.h). No screen.
#include <cmath>

#include "logistic.h"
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

namespace {

// Both panels: 300 pixels to the unit up from row 330, down to the last row.
mw::pointermap panel(int left, int right) {
    mw::pointermap m;
    m.left = left;
    m.right = right;
    m.top = 0;
    m.bottom = 479;
    m.ytop = 330.0 / 300;
    m.ybottom = (330.0 - 479) / 300;
    return m;
}

}  // namespace

mw::pointermap parabolamap() {
    mw::pointermap m = panel(0, 359);
    m.xleft = (0 - 50) / 300.0;
    m.xright = (359 - 50) / 300.0;
    return m;
}

mw::pointermap curvemap() {
    mw::pointermap m = panel(360, 639);
    m.xleft = (360 - 371) / 20.0;
    m.xright = (639 - 371) / 20.0;
    m.xname = "n";
    m.yname = "x";
    return m;
}

}  // namespace logistic
