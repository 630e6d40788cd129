#include "turtle.h"

#include <cmath>
#include <string>

#include "platform/graph.h"

namespace mw {

turtlestate turtle;

void graphstart() {
    int driver = Detect, mode = 0;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, turtle.driverpath);
    turtle.heading = 0;
    turtle.pendown = true;
}

void setheading(double h) {
    // Whole turns are taken off towards zero, so the sign of h is kept.
    double q = std::trunc(h / 360.0);
    turtle.heading = h - 360.0 * q;
}

namespace {

int roundstep(double v) {
    if (turtle.rounding == halfrounding::awayfromzero) return static_cast<int>(std::round(v));
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
}

void step(double d) {
    double r = turtle.heading * M_PI / 180.0;
    int dx = roundstep(d * std::cos(r));
    int dy = roundstep(d * std::sin(r));
    if (turtle.pendown)
        LineRel(dx, dy);
    else
        MoveRel(dx, dy);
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
    std::string label = "Weite " + std::to_string(w);
    if (unit) label += " Pixel";
    OutTextXY(w + 20, 0, label);
    OutTextXY(10, 0, "1");
    const int columns[] = {10, 20, 30, 40, 50, 60};
    for (int n : columns) OutTextXY((n - 1) * w + 10, 0, std::to_string(n));
    OutTextXY(0, 12, "1");
    const int rows[] = {10, 20, 30};
    for (int n : rows) OutTextXY(0, (n - 1) * w + 12, std::to_string(n));
}

}  // namespace mw
