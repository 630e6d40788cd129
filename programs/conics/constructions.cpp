// The seven constructions, each drawn step by step with a pause of delayms
// between the steps, the finished curve over it in the auxiliary colour.
// Escape ends a construction at any of its pauses: what it drew stays, and
// the finished curve is not drawn.
// Sections: shared steps · string constructions · rod · parabolas · dispatch
#include <algorithm>
#include <cmath>

#include "conics.h"
#include "coords.h"
#include "kit.h"
#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace conics {

namespace {

// --- shared steps ---

// The constructions' own trigonometry, in degrees, with the π they were made with.
constexpr double pi = 3.1416;
double cosd(double t) { return std::cos(t * pi / 180); }
double sind(double t) { return std::sin(t * pi / 180); }

// Construction lines in the pen colour, the finished curve one below it, the
// marks five above; on a declared black-and-white monitor all in the pen colour.
int auxcolour() { return plot().pencolour - plot().colourflag; }
int markcolour() { return plot().pencolour + 5 * plot().colourflag; }


// A length of r units along the turtle's heading; a length without a value
// (0/0 where the string meets a degenerate focus) is no step.
void walk(double r, int16_t unit) {
    if (std::isnan(r)) return;
    forward(pixellength(r, unit));
}

// The finished curve in the auxiliary colour; the pen colour again afterwards.
template <class F>
void incurvecolour(F draw) {
    SetColor(auxcolour());
    draw();
    SetColor(plot().pencolour);
}

// --- string constructions ---

// Strings from one focus to the hyperbola x²/25 − y²/9 = 1 and on to the
// other, the radius r = b²/(a + d·cos t) walked with the turtle; then the same
// figure turned half round from the other focus.
void hyperbolastring(escapewatch& watch) {
    const double a = 5, b = 3, d = std::sqrt(a * a + b * b);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) turnleft(180);
        double from = pass == 0 ? -d : d;
        for (int t = 0; t <= 348; t += 12) {
            double r = b * b / (a + d * cosd(t));
            movepoint(from, 0);
            walk(r, plot().unitx);
            linepoint(-from, 0);
            if (watch.pause(plot().delayms)) return;
            turnleft(12);
        }
    }
    incurvecolour([&] { drawhyperbola(0, 0, a, b); });
}

// Strings a half of the gardener's construction draws at most: a half unit
// apart they span an ellipse of a = 500, far wider than any screen shows.
constexpr double maxstrings = 2000;

// The gardener's string to points computed from the ellipse's equation, every
// half unit of x, upper half first. A wider ellipse spreads its strings, so
// that the drawing ends whatever a was typed.
void gardener(escapewatch& watch, const conicsstate& s) {
    const double a = s.axisa, b = s.axisb, d = std::sqrt(std::fabs(a * a - b * b));
    const double step = std::max(0.5, 2 * a / maxstrings);
    for (int half : {1, -1}) {
        long i = 0;
        double x = -a;
        do {
            // Rounding can take 1 − x²/a² a hair below 0 at the vertices.
            double y = half * b * std::sqrt(std::max(0.0, 1 - x * x / a / a));
            movepoint(-d, 0);
            linepoint(x, y);
            linepoint(d, 0);
            if (watch.pause(plot().delayms)) return;
            x = -a + step * static_cast<double>(++i);
        } while (x <= a);
    }
    if (watch.pause(2000)) return;
    incurvecolour([&] { drawellipse(0, 0, a, b); });
}

// The string from the focus (−d, 0) to the ellipse in the direction t,
// r = b²/(a − d·cos t), and on to the other focus.
void ellipsestring(escapewatch& watch, const conicsstate& s) {
    const double a = s.axisa, b = s.axisb, d = std::sqrt(std::fabs(a * a - b * b));
    for (int t = 0; t <= 355; t += 5) {
        double r = b * b / (a - d * cosd(t));
        movepoint(-d, 0);
        walk(r, plot().unitx);
        linepoint(d, 0);
        if (watch.pause(plot().delayms)) return;
        turnleft(5);
        if (watch.pause(plot().delayms)) return;
    }
    incurvecolour([&] { drawellipse(0, 0, a, b); });
}

// --- rod ---

// The rod of length a + b from (0, h) on the y axis down or up to (w, 0) on
// the x axis, walked in steps of 0.1 in y until it has just passed the x axis.
void rod(double h, double w) {
    double dir = h > 0 ? -1 : 1;
    movepoint(0, h);
    double x;
    long j = 0;
    do {
        double y = h + dir * 0.1 * static_cast<double>(++j);
        x = w - (w / h) * y;
        linepoint(x, y);
    } while (w > 0 ? x <= w : x >= w);
}

// The trammel: the point at distance a from the rod's end on the y axis lies
// on the ellipse; four quadrants of 23 rod positions each.
void rodellipse(escapewatch& watch) {
    const double a = 8, b = 4, length = a + b;
    centrehome();
    const int quadrants[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& q : quadrants) {
        for (int i = 0; i < 23; ++i) {
            double h = q[0] * (length - 0.5 - 0.5 * i);
            double w = q[1] * std::sqrt(length * length - h * h);
            rod(h, w);
            if (watch.pause(plot().delayms)) return;
            SetColor(markcolour());
            Circle(screenx(a / length * w), screeny(b / length * h), 5);
            SetColor(plot().pencolour);
        }
    }
    if (watch.pause(2000)) return;
    incurvecolour([&] { drawellipse(0, 0, a, b); });
}

// --- parabolas ---

// The construction's (0, 0) lies ten units left of the axes' origin.
long long tenunitsleft() { return originpixelx() - 10LL * plot().unitx; }

void directrixline(double p) {
    int x = screenx(-p / 2);
    Line(x, 0, x, plot().maxy);
}

// From the focus (p/2, 0) to the point of the parabola, r = p/(1 − cos t),
// and from there across to the directrix.
void directrix(escapewatch& watch, const conicsstate& s) {
    const double p = s.parp;
    {
        movedorigin shifted(tenunitsleft(), originpixely());
        directrixline(p);
        turnleft(30);
        for (int t = 30; t <= 330; t += 5) {
            double r = p / (1 - cosd(t));
            movepoint(p / 2, 0);
            walk(r, plot().unitx);
            LineTo(screenx(-p / 2), GetY());
            if (watch.pause(plot().delayms)) return;
            turnleft(5);
        }
    }
    if (watch.pause(5 * plot().delayms)) return;
    incurvecolour([&] { drawparabolaside(-10, 0, 0.5 / p); });
}

// The perpendicular bisectors of the focus and points Q = (−p/2, p·tan s) of
// the directrix, 20 units to either side: the tangents of the parabola.
void envelope(escapewatch& watch, const conicsstate& st) {
    const double p = st.parp;
    {
        movedorigin shifted(tenunitsleft(), originpixely());
        SetColor(markcolour());
        directrixline(p);
        SetColor(plot().pencolour);
        int s = 75;
        turnleft(105);
        do {
            double r = p / cosd(s);
            movepoint(p / 2, 0);
            walk(r, plot().unitx);
            if (!std::isnan(r)) back(pixellength(r / 2, plot().unitx));
            turnright(90);
            forward(pixellength(20, plot().unitx));
            back(pixellength(40, plot().unitx));
            s -= 5;
            if (watch.pause(plot().delayms)) return;
            turnleft(95);
        } while (s > -76);
    }
    // The tangents stand alone until Enter, then the parabola comes.
    ReadLine();
    incurvecolour([&] { drawparabolaside(-10, 0, 0.5 / p); });
}

// Rays from the focus of the upright parabola, r = p/(1 − sin t), each
// reflected parallel to the axis away from the vertex, to row 0 or 2·maxy.
void reflection(escapewatch& watch, const conicsstate& s) {
    const double p = s.parp, x0 = s.centrex, y0 = s.centrey;
    movedorigin shifted(originpixelx(), originpixely() + 10LL * plot().unity);
    incurvecolour([&] { drawparabolaup(x0, y0, s.parq); });
    int t = 60;
    turnleft((plot().ydir + 1) * 90 + t);
    // maxy + ydir·p·maxy/|p|: the sign of p decides with the direction of y.
    int away = plot().maxy + (p < 0 ? -1 : 1) * plot().ydir * plot().maxy;
    do {
        double r = p / (1 - sind(t));
        movepoint(x0, y0 + p / 2);
        walk(r, plot().unity);
        LineTo(GetX(), away);
        if (watch.pause(plot().delayms)) return;
        t -= 10;
        turnright(10);
    } while (t > -241);
}

}  // namespace

// --- dispatch ---

void construct(const conicsstate& s, construction c) {
    escapewatch watch;
    switch (c) {
        case construction::hyperbolastring: hyperbolastring(watch); break;
        case construction::rod: rodellipse(watch); break;
        case construction::gardener: gardener(watch, s); break;
        case construction::ellipsestring: ellipsestring(watch, s); break;
        case construction::directrix: directrix(watch, s); break;
        case construction::envelope: envelope(watch, s); break;
        case construction::reflection: reflection(watch, s); break;
    }
    SetColor(plot().pencolour);
}

}  // namespace conics
