// The families of relations: the ring pattern decided pixel by pixel, circles
// round the two centres (−4, 0) and (4, 0), and the hyperbolas with these foci.
// Escape ends a family between two of its curves (two columns of the rings);
// what was drawn stays.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "conics.h"
#include "coords.h"
#include "kit.h"
#include "platform/platform.h"

using namespace mw;

namespace conics {

namespace {

// Each of the two centres lies this many units from the origin.
constexpr double centredistance = 4;

// Around each centre 22 circles of radii ½, 1, … 11 units, in the auxiliary colour.
void concentriccircles(escapewatch& w) {
    SetColor(plot().pencolour - plot().colourflag);
    int d = static_cast<int>(std::lround(centredistance));
    for (int centre : {-d, d}) {
        for (int n = 1; n <= 22 && !w.look(); ++n) {
            // By magnitude: a mirrored x axis has the same circles.
            int r = std::abs(plot().unitx * n) / 2;
            Ellipse(screenx(centre), screeny(0), 0, 360, r, r);
        }
    }
    SetColor(plot().pencolour);
}

// The hyperbolas with semi-axes a = ½, 1, … 3½ and b = √(d² − a²), in the pen
// colour, each handed the values it is drawn with.
template <class Each>
void confocal(escapewatch& w, Each each) {
    const double d = centredistance;
    int n = 1;
    double a = n / 2.0;
    do {
        if (w.look()) return;
        each(a, std::sqrt(d * d - a * a));
        a = ++n / 2.0;
    } while (d * d - a * a > 0);
}

// Column after column from the left, every pixel set: the axes drawn before
// go under. The rows' y values are the same in every column; with them at hand
// the inner loop is the relation alone.
void rings(escapewatch& w) {
    std::vector<double> rowy(static_cast<size_t>(plot().maxy) + 1);
    for (int j = 0; j <= plot().maxy; ++j) rowy[static_cast<size_t>(j)] = worldy(j);
    for (int i = 0; i <= plot().maxx && !w.stop(); ++i) {
        const double x = worldx(i);
        for (int j = 0; j <= plot().maxy; ++j) PutPixel(i, j, ringcolour(ringvalue(x, rowy[static_cast<size_t>(j)])));
    }
}

}  // namespace

void drawfamily(conicsstate& s, family f) {
    escapewatch w(2);
    switch (f) {
        case family::rings: rings(w); break;
        case family::circles: concentriccircles(w); break;
        case family::hyperbolas:
            // These work on the parameters themselves: a and b stay at the last values.
            confocal(w, [&s](double a, double b) {
                s.axisa = a;
                s.axisb = b;
                drawhyperbola(0, 0, a, b);
            });
            s.axisa = 4;
            break;
        case family::circleswithhyperbolas:
            concentriccircles(w);
            confocal(w, [](double a, double b) { drawhyperbola(0, 0, a, b); });
            break;
    }
}

}  // namespace conics
