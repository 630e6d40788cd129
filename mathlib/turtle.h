// Graphics start-up and the turtle. The turtle has no position of its own: it
// walks from the graphics current position, each step rounded to whole pixels
// on its own, so rounding errors add up along a path as the pictures expect.
#pragma once
#include <string>

#include "platform/host.h"

namespace mw {

// The turtle of the run, reset with the platform; the program's declaration
// (programinfo) sets its driver directory and rounding rule.
inline turtlestate& turtle = runturtle();

void graphstart();
void setheading(double h);
void forward(double d);
void back(double d);
void turnleft(double a);
void turnright(double a);
void penup();
void pendown();
void home();
void clearhome();
void centrehome();
// Numbered grid of width w pixels (w >= 1) over the picture, in the current colour.
void gridoverlay(int w, bool unit);

}  // namespace mw
