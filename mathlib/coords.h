// The coordinate system of the function-plotting programs: one record of plot
// settings, the conversions between units and pixels, the axis cross and the
// set-up dialog "Koordinatensystem einrichten".
//
// Sections: settings · what the programs do differently · conversions ·
// window and scaling · drawing in units · axis cross · set-up dialog
//
// The settings keep 16-bit pixel fields, as the dialog shows and edits them;
// everything computed from them is wide, so a point far off the screen, a
// moved origin or a long turtle step never wraps round.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/pointerevent.h"

namespace mw {

// --- settings ---

enum class axesform { whole, half, none };
enum class printing { ask, always };  // after each picture: ask, or print without asking

struct plotsettings {
    int16_t maxx = 639, maxy = 479;  // largest column and row of the graphics screen
    int16_t midx = 320, midy = 240;  // the middle as the dialog names it
    int16_t originx = 320, originy = 240;  // pixel of the point (0, 0)
    int16_t unitx = 20, unity = 20;  // pixels per unit
    int16_t baseunitx = 20, baseunity = 20;  // the starting units, which the factors multiply
    double factorx = 1, factory = 1;  // unit / base unit
    int16_t ydir = -1;  // -1: the y axis points up; +1: down
    double winleft = 0, winright = 0;  // x at column 0 and at column maxx
    double wintop = 0, winbottom = 0;  // y at row 0 and at row maxy
    axesform axesmode = axesform::whole;
    int16_t backcolour = 0, pencolour = 15, axescolour = 2;
    int16_t colourflag = 1;  // 0 on a declared black-and-white monitor: auxiliary colours become the pen's
    printing printchoice = printing::ask;
    int16_t delayms = 100;  // pause between the steps of an animation
};

// The settings of the run: at their defaults until plotdefaults sets them
// for the screen, and fresh for the next run.
plotsettings& plot();

// --- what the programs do differently ---

// The two plotting programs share this code and differ in a few settings.
struct coordvariant {
    int16_t unit = 20;  // starting pixels per unit in both directions
    bool labels = false;  // numbers at the axes (labelaxes) after the ticks
    int entry3blanks = 14;  // blanks before the starting unit in entry 3
    // Entry 4 names the starting unit as entry 3 does ("Ursprüngliche Belegung :")
    // rather than in one line of its own.
    bool entry4asentry3 = false;
    // Entry 7's colour dialog, the program's own texts around the colour table.
    std::function<void()> colours;
    // Text behind entry 7's menu line (a display mode, say); empty: nothing.
    std::function<std::string()> entry7suffix;
    // Entry 9; empty: nothing, and the menu comes back at once.
    std::function<void()> parameters;
};

// Every setting to its default, the units from the variant; the screen's size
// from the graphics library, so graphics must be open.
void plotdefaults(const coordvariant& v);

// --- conversions ---

// Pixel coordinates are held within this distance of the screen: far enough
// that nothing drawn there shows, near enough that sums of them never overflow.
constexpr int farpixel = 1 << 30;

// round(unitx * x + originx), halves away from zero, saturated at ±farpixel.
// A point without a value (NaN) lies at +farpixel, off every screen.
int screenx(double x);
// round(ydir * y * unity + originy), likewise.
int screeny(double y);
double worldx(int px);
double worldy(int py);
// The units under the pointer over the whole screen, as worldx and worldy give them.
pointermap plotmap();

// A length of so many units as whole pixels for the turtle, saturated as above.
double pixellength(double units, int16_t unit);

// For the length of a drawing the point (0, 0) sits at another pixel, which may
// lie far off the screen; the origin the dialog shows comes back at the end of
// the scope, however the scope is left.
class movedorigin {
public:
    movedorigin(long long x, long long y);
    ~movedorigin();
    movedorigin(const movedorigin&) = delete;
    movedorigin& operator=(const movedorigin&) = delete;

private:
    bool wasmoved;
    long long oldx, oldy;
};

// The origin in force, wide: a moved one while a movedorigin lives.
long long originpixelx();
long long originpixely();

// --- window and scaling ---

void updatewindow();

// Unit and origin along one axis for a pair of window bounds, or nothing when
// they cannot be drawn: equal bounds, a unit that rounds to 0 or passes
// ±32767, an origin beyond 16 bits. Negative units (a mirrored axis) fit.
struct axisfit {
    int16_t unit, origin;
};
std::optional<axisfit> fitx(double left, double right);
std::optional<axisfit> fity(double bottom, double top);

// Units, factors and origin so that x runs from left to right over the screen
// and y from bottom to top (or top to bottom with the y axis down); the window
// fields are left alone. False, and nothing changed, when a pair does not fit.
bool setwindow(double left, double right, double bottom, double top);

// The unit a factor gives, or nothing when it rounds to 0 or passes ±32767.
std::optional<int16_t> unitforfactor(int16_t base, double factor);
// A unit typed absolutely: 0 cannot be drawn, and -32768 has no positive twin.
bool unitusable(int16_t unit);

void scalebyfactors();  // units from the factors; the origin stays
void scaleabsolute();   // factors from the units; the origin stays
void turnyaxis();       // mirrored about the x axis; the origin stays

// --- drawing in units ---

// A polyline in units: movepoint starts it, linepoint draws on to the next
// point. However far a point lies, the line draws exactly its visible part, at
// the cost of a line across the screen; a point without a value is skipped.
void movepoint(double x, double y);
void linepoint(double x, double y);

// A line between two points given as pixel reals, clipped before it is rounded,
// so that its direction is kept whatever the distance; the current position
// ends at the second point, saturated.
void farline(double x1, double y1, double x2, double y2);

// --- axis cross ---

// Background and axes colour, the cross as axesmode says, then the pen colour
// stays the drawing colour.
void drawaxes(const coordvariant& v);
void labelaxes();

// --- set-up dialog ---

void coordsetup(const coordvariant& v);

}  // namespace mw
