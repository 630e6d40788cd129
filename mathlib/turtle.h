// Graphics start-up and the turtle. The turtle has no position of its own: it
// walks from the graphics current position, each step rounded to whole pixels
// on its own, so rounding errors add up along a path as the pictures expect.
#pragma once
#include <string>

namespace mw {

// How a step's exact half is rounded: to the even neighbour (lsystem, recfrac)
// or away from zero (conics).
enum class halfrounding { toeven, awayfromzero };

struct turtlestate {
    double heading = 0;  // degrees; 0 right, 90 down the screen
    bool pendown = true;
    std::string driverpath;  // where InitGraph looks for drivers (built in on this host)
    halfrounding rounding = halfrounding::toeven;
};

// One for the program. A program sets it afresh at its start (driverpath and
// rounding are its settings), so that a run in a test starts from the same state.
extern turtlestate turtle;

// The fixed driver directory of lsystem, recfrac, bifurcation, linauto and
// chaosgame; the others keep the empty path, the current directory. The host
// has its drivers built in and looks at neither.
inline constexpr const char* fixeddriverpath = "C:\\MW\\GRAFIK";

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
