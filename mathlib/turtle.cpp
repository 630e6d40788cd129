#include "turtle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/screen/graph.h"

namespace mw {

void graphstart() {
    int driver = Detect, mode = 0;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    turtle.heading = 0;
    turtle.pendown = true;
}

void setheading(double h) {
    // Whole turns are taken off towards zero, so the sign of h is kept.
    double q = std::trunc(h / 360.0);
    turtle.heading = h - 360.0 * q;
}

namespace {

// Far beyond any screen, yet far from where whole-pixel sums overflow: a path
// that runs away (a huge start size, an infinite heading) stays defined.
constexpr double farthest = 1 << 30;

double roundhalf(double v) {
    if (turtle.rounding == halfrounding::awayfromzero) return std::round(v);
    return std::nearbyint(v);  // the default rounding mode: halves to even
}

// Where a step of delta from the whole-pixel coordinate from ends, kept within reach.
int stepend(int from, double delta) {
    double v = from + roundhalf(delta);
    if (!(v == v)) return from;
    return static_cast<int>(std::clamp(v, -farthest, farthest));
}

void step(double d) {
    double r = turtle.heading * std::numbers::pi / 180.0;
    // Each step is rounded on its own; only the whole-pixel end point is kept.
    int x = stepend(GetX(), d * std::cos(r));
    int y = stepend(GetY(), d * std::sin(r));
    if (turtle.pendown)
        LineTo(x, y);
    else
        MoveTo(x, y);
}

}  // namespace

void forward(double d) { step(d); }

void back(double d) {
    turtle.heading += 180;
    step(d);
    turtle.heading -= 180;
}

void turnleft(double a) { setheading(turtle.heading - a); }
void turnright(double a) { setheading(turtle.heading + a); }
void penup() { turtle.pendown = false; }
void pendown() { turtle.pendown = true; }
void home() { setheading(0); }

void clearhome() {
    ClearViewPort();
    home();
}

void centrehome() {
    MoveTo(360, 174);
    setheading(0);
}

void gridoverlay(int w, bool unit) {
    if (w < 1) return;
    int maxx = GetMaxX(), maxy = GetMaxY();
    int nx = maxx / w, ny = maxy / w;
    for (int i = 0; i <= nx; ++i) Line(10 + i * w, 10, 10 + i * w, maxy);
    for (int j = 0; j <= ny; ++j) Line(10, 10 + j * w, maxx, 10 + j * w);
    // Places past the screen's edge would be clipped away whole; leaving them
    // out keeps the sums of a very wide grid from overflowing.
    auto text = [&](long long x, long long y, const std::string& s) {
        if (x <= maxx && y <= maxy) OutTextXY(static_cast<int>(x), static_cast<int>(y), s);
    };
    std::string label = "Weite " + std::to_string(w);
    if (unit) label += " Pixel";
    text(w + 20LL, 0, label);
    text(10, 0, "1");
    for (int n : {10, 20, 30, 40, 50, 60}) text((n - 1) * static_cast<long long>(w) + 10, 0, std::to_string(n));
    text(0, 12, "1");
    for (int n : {10, 20, 30}) text(0, (n - 1) * static_cast<long long>(w) + 12, std::to_string(n));
}

}  // namespace mw
