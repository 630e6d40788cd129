// Sections: walking a curve · ellipse and hyperbola · parabolas
#include <algorithm>
#include <cmath>

#include "conics.h"
#include "coords.h"
#include "platform/platform.h"

using namespace mw;

namespace conics {

// --- walking a curve ---

namespace {

constexpr double stepsize = 0.01;

// A curve walked in steps i = 0 .. n, along which a screen coordinate runs
// linearly, c0 + i·dc. Steps whose pixels lie wholly before the screen (or
// wholly after it) draw nothing, so only the steps from the last one before
// the screen to the first one after it are walked: a curve that starts far off
// the screen costs no more than one across it.
struct steprange {
    long long first, last;
};

steprange visiblesteps(double c0, double dc, long long n, int maxc) {
    if (dc < 0) {
        c0 = maxc - c0;
        dc = -dc;
    }
    if (!(dc > 0)) return c0 >= -1 && c0 <= maxc + 1 ? steprange{0, n} : steprange{0, -1};
    auto clampstep = [&](double i) { return static_cast<long long>(std::clamp(i, 0.0, static_cast<double>(n))); };
    long long first = clampstep(std::floor((-1 - c0) / dc) - 1);
    long long last = clampstep(std::ceil((maxc + 1 - c0) / dc) + 1);
    return {first, last};
}

// The number of steps from t0 until t has reached the end (t >= end when
// rising, t <= end when falling); at least one, as the test follows a step.
long long stepsuntil(double t0, double end, int dir) {
    double n = std::ceil((end - t0) * dir / stepsize - 1e-9);
    return static_cast<long long>(std::clamp(n, 1.0, 1e15));
}

// x = x1 + dir·i·0.01, y from the curve, drawn for i = 0 .. n where visible.
template <class Y>
void walkx(double x1, int dir, long long n, Y y) {
    double c0 = plot().unitx * x1 + static_cast<double>(originpixelx());
    steprange r = visiblesteps(c0, plot().unitx * stepsize * dir, n, plot().maxx);
    for (long long i = r.first; i <= r.last; ++i) {
        double x = x1 + dir * (i * stepsize);
        if (i == r.first)
            movepoint(x, y(x));
        else
            linepoint(x, y(x));
    }
}

// The same with the roles of x and y exchanged: rows run linearly.
template <class X>
void walky(double y1, int dir, long long n, X x) {
    double c0 = plot().ydir * y1 * plot().unity + static_cast<double>(originpixely());
    steprange r = visiblesteps(c0, plot().ydir * plot().unity * stepsize * dir, n, plot().maxy);
    for (long long i = r.first; i <= r.last; ++i) {
        double y = y1 + dir * (i * stepsize);
        if (i == r.first)
            movepoint(x(y), y);
        else
            linepoint(x(y), y);
    }
}

}  // namespace

// --- ellipse and hyperbola ---

void drawellipse(double x0, double y0, double a, double b) {
    // Radii by magnitude, held where the library's sums stay in range.
    auto radius = [](double units, int16_t unit) {
        return static_cast<int>(std::min(std::fabs(pixellength(units, unit)), static_cast<double>(farpixel / 2)));
    };
    Ellipse(screenx(x0), screeny(y0), 0, 360, radius(a, plot().unitx), radius(b, plot().unity));
}

namespace {

// One branch from its vertex (side +1 right, −1 left) outwards, until its
// column reaches the screen edge it moves towards: on a mirrored x axis the
// right branch runs to column 0.
void hyperbolabranch(double a, double b, int side) {
    int towards = side * (plot().unitx > 0 ? 1 : -1);
    auto arrived = [&](double x) { return towards > 0 ? screenx(x) >= plot().maxx : screenx(x) <= 0; };
    auto y = [&](double x) { return b * std::sqrt(x * x / a / a - 1); };
    double c0 = plot().unitx * (side * a) + static_cast<double>(originpixelx());
    // Steps behind the screen draw nothing; the walk starts at the last of them.
    steprange r = visiblesteps(c0, plot().unitx * stepsize * side, 1LL << 50, plot().maxx);
    long long i = r.first;
    double x = side * (a + i * stepsize);
    movepoint(x, i == 0 ? 0.0 : y(x));
    do {
        ++i;
        x = side * (a + i * stepsize);
        linepoint(x, y(x));
    } while (!arrived(x));
}

}  // namespace

void drawhyperbola(double x0, double y0, double a, double b) {
    if (!(a > 0)) return;
    // The curve is computed round (0, 0), which for its duration lies at the centre.
    movedorigin centre(screenx(x0), screeny(y0));
    for (int side : {1, -1}) {
        hyperbolabranch(a, b, side);
        hyperbolabranch(a, -b, side);
    }
}

// --- parabolas ---

void drawparabolaup(double x1, double y1, double k) {
    auto y = [&](double x) { return (x - x1) * k * (x - x1) + y1; };
    walkx(x1, 1, stepsuntil(x1, 15, 1), y);
    walkx(x1, -1, stepsuntil(x1, -15, -1), y);
}

void drawparabolaside(double x1, double y1, double k) {
    auto x = [&](double y) { return (y - y1) * k * (y - y1) + x1; };
    walky(y1, 1, stepsuntil(y1, 15, 1), x);
    walky(y1, -1, stepsuntil(y1, -15, -1), x);
}

}  // namespace conics
