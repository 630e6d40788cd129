// Sections: settings · conversions · window and scaling · drawing in units ·
// axis cross · set-up dialog (state, entries 1 to 9, the rounds)
#include "coords.h"

#include <algorithm>
#include <cmath>

#include "platform/screen/crt.h"
#include "platform/screen/graph.h"
#include "platform/host.h"
#include "prompt.h"

namespace mw {

namespace {

// The origin while a drawing has moved it; it may lie far off the screen.
struct originstate {
    // While this is false, x and y are ignored and the origin comes from the plot settings, so a
    // moved origin and the one the dialog shows never overwrite each other.
    bool moved = false;
    long long x = 0, y = 0;
};

// The polyline's last point as pixel reals: the graphics current position
// cannot hold a far point exactly, and the next line needs its true start.
struct penstate {
    // False until movepoint has set a start, and false again after a start without a value.
    // linepoint then only moves to its point, since there is nothing to draw from.
    bool valid = false;
    double x = 0, y = 0;
    int cpx = 0, cpy = 0;  // the current position the last point left
};

// All the coordinate system keeps, one record for each run.
struct coordstate {
    // plot() hands this member out by reference, so the dialog edits the live settings in place
    // and a value it refuses has to be put back by hand.
    plotsettings plot;
    originstate shifted;
    penstate pen;
};

coordstate& state() { return runscoped<coordstate>(); }

// The NaN test has to come first: clamp would pass a NaN through, and converting one to int is
// undefined.
int saturate(double v) {
    if (std::isnan(v)) return farpixel;
    // Clamping is done on the double, before the cast, because a value like 1e300 has no int to
    // convert to. std::round takes halves away from zero, so 312.5 becomes 313 and -2.5 becomes
    // -3.
    return static_cast<int>(std::clamp(std::round(v), -static_cast<double>(farpixel), static_cast<double>(farpixel)));
}

// A NaN fails both comparisons and so does not fit. -32768 does fit here, which is why callers
// that compute a unit exclude it themselves.
bool fits16(double v) { return v >= -32768 && v <= 32767; }

// Unrounded on purpose: linepoint and farline need the true position to keep a line's direction,
// and screenx rounds this same value when a pixel is wanted.
double exactx(double x) { return plot().unitx * x + static_cast<double>(originpixelx()); }
// The direction is applied to the double first, so no 16-bit product arises. With ydir -1, unity
// 20 and the origin at row 240, y = 1 gives 240 - 20 = 220.
double exacty(double y) { return (plot().ydir * y) * plot().unity + static_cast<double>(originpixely()); }

}  // namespace

// --- settings ---

plotsettings& plot() { return state().plot; }

// Graphics values are read here and the window is derived from them, so the steps build on one
// another: reset, screen size, middle, origin, units, window.
void plotdefaults(const coordvariant& v) {
    // Replacing the whole record also drops a moved origin and the polyline's last point, and sets
    // both factors back to 1, which matches the equal units and base units below.
    state() = coordstate{};
    plot().maxx = static_cast<int16_t>(GetMaxX());
    plot().maxy = static_cast<int16_t>(GetMaxY());
    // maxx is the largest column, not the number of columns: 639 / 2 + 1 gives 320 in whole
    // numbers, and 479 / 2 + 1 gives 240 for the rows.
    plot().midx = static_cast<int16_t>(plot().maxx / 2 + 1);
    plot().midy = static_cast<int16_t>(plot().maxy / 2 + 1);
    plot().originx = plot().midx;
    plot().originy = plot().midy;
    plot().unitx = plot().unity = plot().baseunitx = plot().baseunity = v.unit;
    // Last, because the window bounds are computed from the size, origin and units set above.
    updatewindow();
}

// --- conversions ---

long long originpixelx() {
    const coordstate& c = state();
    // Every conversion takes its origin from here or from originpixely, so a movedorigin shifts
    // them all without touching the settings.
    return c.shifted.moved ? c.shifted.x : c.plot.originx;
}

long long originpixely() {
    const coordstate& c = state();
    return c.shifted.moved ? c.shifted.y : c.plot.originy;
}

int screenx(double x) { return saturate(exactx(x)); }
int screeny(double y) { return saturate(exacty(y)); }

// The inverse of exactx, with the subtraction in double. The unit must not be 0; the fits and the
// dialog's checks keep it so. Column 639 with origin 320 and unit 20 gives 319 / 20 = 15.95.
double worldx(int px) { return (px - static_cast<double>(originpixelx())) / plot().unitx; }

double worldy(int py) {
    // The divisor is formed wide: -1 times a unit of -32768 has no 16-bit value.
    long divisor = static_cast<long>(plot().ydir) * plot().unity;
    // With the axis up the divisor is negative, so rows above the origin give positive values: (0
    // - 240) / -20 = 12.
    return (py - static_cast<double>(originpixely())) / static_cast<double>(divisor);
}

pointermap plotmap() {
    pointermap m;
    m.left = 0;
    m.top = 0;
    m.right = plot().maxx;
    m.bottom = plot().maxy;
    // Computed afresh rather than copied from the window fields: after setwindow those may still
    // hold the typed bounds, which differ slightly from what the rounded units really show.
    m.xleft = worldx(0);
    m.xright = worldx(plot().maxx);
    m.ytop = worldy(0);
    m.ybottom = worldy(plot().maxy);
    return m;
}

// No origin is added, as this is a length and not a position. The result is a whole number kept in
// a double, and a negative length stays negative.
double pixellength(double units, int16_t unit) { return saturate(unit * units); }

movedorigin::movedorigin(long long x, long long y) {
    originstate& shifted = state().shifted;
    // The old state must be saved before the next line, because shifted refers to the live record
    // that is about to be overwritten.
    wasmoved = shifted.moved, oldx = shifted.x, oldy = shifted.y;
    // Clamping to farpixel keeps the origin small enough for a double to hold exactly in the
    // conversions.
    shifted = originstate{true, std::clamp<long long>(x, -farpixel, farpixel), std::clamp<long long>(y, -farpixel, farpixel)};
}

// Puts back what the constructor found, which may itself be a moved origin. Nested objects
// therefore have to end in reverse order, as scopes do.
movedorigin::~movedorigin() { state().shifted = originstate{wasmoved, oldx, oldy}; }

// --- window and scaling ---

void updatewindow() {
    // worldx and worldy use the origin in force, so calling this while a movedorigin lives stores
    // the window of the moved origin.
    plot().winleft = worldx(0);
    plot().winright = worldx(plot().maxx);
    plot().winbottom = worldy(plot().maxy);
    plot().wintop = worldy(0);
}

std::optional<axisfit> fitx(double left, double right) {
    // The difference keeps its sign: a right bound left of the left one mirrors the axis.
    if (!(right != left)) return std::nullopt;
    // For -10 to 10 on 640 columns this is 639 / 20 = 31.95, rounded to 32. A NaN bound passes the
    // test for equal bounds, but it makes the unit NaN, which fits16 then refuses.
    double unit = std::round(plot().maxx / (right - left));
    // The test for -32768 is separate because fits16 accepts it, while its negation has no 16-bit
    // value.
    if (unit == 0 || !fits16(unit) || unit == -32768) return std::nullopt;
    // Derived from the rounded unit so that the left bound lands on column 0: 32 * 10 = 320. The
    // rounding error of the unit then shows at the right edge, where 10 lies at column 640.
    double origin = std::round(-unit * left);
    if (!fits16(origin)) return std::nullopt;
    return axisfit{static_cast<int16_t>(unit), static_cast<int16_t>(origin)};
}

std::optional<axisfit> fity(double bottom, double top) {
    if (!(top != bottom)) return std::nullopt;
    // Unlike the x axis, the unit is positive whichever bound is larger, since the direction of y
    // is held in ydir and not in the sign of the unit.
    double unit = std::round(plot().maxy / std::fabs(top - bottom));
    if (unit == 0 || !fits16(unit) || unit == -32768) return std::nullopt;
    // With the axis up the bottom bound is pinned to row maxy, with it down the top bound to row
    // 0. For -5 to 5 and unit 48 that gives 48 * -5 + 479 = 239 in the first case and -48 * 5 =
    // -240 in the second.
    double origin = plot().ydir == -1 ? std::round(unit * bottom + plot().maxy) : std::round(-unit * top);
    if (!fits16(origin)) return std::nullopt;
    return axisfit{static_cast<int16_t>(unit), static_cast<int16_t>(origin)};
}

bool setwindow(double left, double right, double bottom, double top) {
    // Both fits are computed before any field is written, so a pair that fails leaves the other
    // axis unchanged too.
    std::optional<axisfit> x = fitx(left, right), y = fity(bottom, top);
    if (!x || !y) return false;
    plot().unitx = x->unit;
    plot().unity = y->unit;
    // The factors follow the rounded units, so they agree with what is drawn: 32 / 20 = 1.6. The
    // base units must not be 0.
    plot().factorx = static_cast<double>(plot().unitx) / plot().baseunitx;
    plot().factory = static_cast<double>(plot().unity) / plot().baseunity;
    plot().originx = x->origin;
    plot().originy = y->origin;
    return true;
}

std::optional<int16_t> unitforfactor(int16_t base, double factor) {
    // Base 20 with factor 0.02 gives 0.4, which rounds to 0, and with factor 2000 gives 40000;
    // both are refused below. A negative factor is accepted and gives a mirrored axis.
    double unit = std::round(base * factor);
    if (!(unit != 0) || !fits16(unit) || unit == -32768) return std::nullopt;
    return static_cast<int16_t>(unit);
}

bool unitusable(int16_t unit) { return unit != 0 && unit != -32768; }

void scalebyfactors() {
    // The dialog has refused factors that give no usable unit; the old unit
    // stays should one slip through.
    plot().unitx = unitforfactor(plot().baseunitx, plot().factorx).value_or(plot().unitx);
    plot().unity = unitforfactor(plot().baseunity, plot().factory).value_or(plot().unity);
    // The factors are left as typed and may differ a little from unit / base unit, as 0.51 * 20
    // rounds to a unit of 10. The window follows the rounded units.
    updatewindow();
}

void scaleabsolute() {
    // The counterpart of scalebyfactors: here the units are given and the factors are brought into
    // step, so entry 3 later offers factors that match.
    plot().factorx = static_cast<double>(plot().unitx) / plot().baseunitx;
    plot().factory = static_cast<double>(plot().unity) / plot().baseunity;
    updatewindow();
}

void turnyaxis() {
    plot().ydir = static_cast<int16_t>(-plot().ydir);
    // The origin keeps its row, so the bounds change sign: with row 240 and unit 20 the top goes
    // from 12 to -12 and the bottom from -11.95 to 11.95.
    updatewindow();
}

// --- drawing in units ---

void farline(double x1, double y1, double x2, double y2) {
    // Liang-Barsky against the square of ±farpixel: the part of the line
    // inside it keeps the line's direction, and the platform walks only the
    // steps that fall on the screen.
    const double lim = farpixel;
    // t0 and t1 bound the part still kept, as fractions of the way from the first point to the
    // second. They start with the whole line, and each edge can only narrow them.
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    // Keeps the fractions t with p * t <= q, where q is the first point's distance inside the edge
    // and p is how fast the line approaches it. False means that nothing of the line remains.
    auto edge = [&](double p, double q) {
        // A line parallel to the edge lies wholly on one side of it, and q / p would divide by
        // zero.
        if (p == 0) return q >= 0;
        double t = q / p;
        // Negative p means the line is coming in across this edge, so the crossing can raise the
        // start; otherwise it is going out and the crossing can lower the end.
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    // The edges are left, right, top and bottom. The chain stops at the first one that leaves
    // nothing, and t0 and t1 are then not used.
    bool inside = edge(-dx, x1 + lim) && edge(dx, lim - x1) && edge(-dy, y1 + lim) && edge(dy, lim - y1);
    if (inside)
        Line(saturate(x1 + t0 * dx), saturate(y1 + t0 * dy), saturate(x1 + t1 * dx), saturate(y1 + t1 * dy));
    // Done even when nothing was drawn, so that a polyline continues from here. linepoint records
    // the position this leaves.
    MoveTo(saturate(x2), saturate(y2));
}

void movepoint(double x, double y) {
    double px = exactx(x), py = exacty(y);
    // Forgetting the old point matters here: otherwise the next linepoint would join the new
    // polyline to the end of the one before.
    if (std::isnan(px) || std::isnan(py)) {
        state().pen.valid = false;
        return;
    }
    MoveTo(saturate(px), saturate(py));
    // The current position is read back after MoveTo, so that linepoint later compares against
    // what the graphics library really holds. The true reals are kept beside it.
    state().pen = penstate{true, px, py, GetX(), GetY()};
}

void linepoint(double x, double y) {
    double px = exactx(x), py = exacty(y);
    // The pen stays as it was, so the next point with a value is joined to the last one that had
    // one, bridging the gap.
    if (std::isnan(px) || std::isnan(py)) return;
    // Someone else (the turtle, a MoveTo) may have moved the current position
    // since the last point: then the line starts where it now is.
    penstate& pen = state().pen;
    // The stored reals rather than the saturated current position, so a start far off the screen
    // keeps the line's true direction.
    double sx = pen.x, sy = pen.y;
    if (!pen.valid || GetX() != pen.cpx || GetY() != pen.cpy) {
        if (!pen.valid) {
            // With no start there is nothing to draw, and this point becomes the start of the
            // polyline.
            movepoint(x, y);
            return;
        }
        sx = GetX();
        sy = GetY();
    }
    farline(sx, sy, px, py);
    // pen still refers to the live record. farline has ended with MoveTo, so the position read
    // here is the saturated second point.
    pen = penstate{true, px, py, GetX(), GetY()};
}

// --- axis cross ---

namespace {

// The ticks along one axis start at the first whole unit on the screen: the
// remainder is taken non-negative, so an origin left of or above the screen
// keeps the last tick too.
long firsttick(long origin, long unit) {
    // The C++ remainder takes the sign of the origin: -30 % 20 is -10, and adding 20 gives column
    // 10, the first whole unit on the screen.
    long r = origin % unit;
    return r < 0 ? r + unit : r;
}

void wholecross() {
    long ox = plot().originx, oy = plot().originy, ux = plot().unitx, uy = plot().unity;
    Line(0, plot().originy, plot().maxx, plot().originy);
    Line(plot().originx, 0, plot().originx, plot().maxy);
    // Ticks need a positive unit: 0 would divide by zero, and for a mirrored axis they are left
    // out while the axis line itself stays.
    if (ux > 0) {
        long r = firsttick(ox, ux);
        // One tick more than the whole units that fit, 639 / 20 + 1 = 32, so a first tick at
        // column 10 still reaches 630. With other units the last may fall past the edge.
        for (long i = 0; i <= plot().maxx / ux; ++i)
            Line(static_cast<int>(r + i * ux), plot().originy, static_cast<int>(r + i * ux), static_cast<int>(oy + 5 * plot().ydir));
    }
    if (uy > 0) {
        long r = firsttick(oy, uy);
        // These ticks point right whatever the direction of y, whereas those on the x axis point
        // towards positive y.
        for (long i = 0; i <= plot().maxy / uy; ++i)
            Line(plot().originx, static_cast<int>(r + i * uy), static_cast<int>(ox + 5), static_cast<int>(r + i * uy));
    }
}

void halfcross() {
    long ox = plot().originx, oy = plot().originy, ux = plot().unitx, uy = plot().unity;
    Line(plot().originx, plot().originy, plot().maxx, plot().originy);
    // The end row comes out without a branch: ydir -1 gives (-479 + 479) / 2 = 0, the top, and
    // ydir 1 gives (479 + 479) / 2 = 479, the bottom.
    Line(plot().originx, plot().originy, plot().originx, (plot().ydir * plot().maxy + plot().maxy) / 2);
    // Ticks are counted from the origin here, not from the screen edge. The count is for a full
    // screen width, so an origin in the middle yields ticks past the right edge, which do not
    // show.
    if (ux > 0)
        for (long i = 0; i <= plot().maxx / ux; ++i)
            Line(static_cast<int>(ox + i * ux), plot().originy, static_cast<int>(ox + i * ux), static_cast<int>(oy + 5 * plot().ydir));
    if (uy > 0)
        for (long i = 0; i <= plot().maxy / uy; ++i) {
            // Steps towards positive y, up or down as ydir says, so the ticks lie on the half of
            // the axis that is drawn.
            int row = static_cast<int>(oy + plot().ydir * i * uy);
            Line(plot().originx, row, static_cast<int>(ox + 5), row);
        }
}

std::string label(double v) { return fmtreal(v, 3, 2); }

}  // namespace

void labelaxes() {
    int ox = plot().originx, oy = plot().originy, ux = plot().unitx, uy = plot().unity, d = plot().ydir;
    // Subtracting 8 * d puts the text's row on the side of the x axis away from the ticks, which
    // lie at oy + 5 * d.
    OutTextXY(ox + ux - 4, oy - 8 * d, "1");
    OutTextXY(ox - 10, oy + d * uy - 4, "1");
    // The edge numbers come from the stored window fields. After entry 2 these are the typed
    // bounds, not the ones recomputed from the rounded units.
    OutTextXY(0, oy - 8 * d, label(plot().winleft));
    OutTextXY(ox + 10, 0, label(plot().wintop));
    OutTextXY(plot().maxx - 40, oy - 8 * d, "bis ");
    // Nine rows further from the axis than "bis ", so the two texts at the same column do not
    // overlap.
    OutTextXY(plot().maxx - 40, oy - 17 * d, label(plot().winright));
    OutTextXY(ox + 10, plot().maxy - 8, label(plot().winbottom));
}

void drawaxes(const coordvariant& v) {
    SetBkColor(plot().backcolour);
    SetColor(plot().axescolour);
    if (plot().axesmode == axesform::whole) wholecross();
    if (plot().axesmode == axesform::half) halfcross();
    // Must come before the pen colour is set again, as the labels are drawn in the axes colour.
    if (v.labels && plot().axesmode != axesform::none) labelaxes();
    SetColor(plot().pencolour);
}

// --- set-up dialog ---

namespace {

void screensize() {
    Write("Der Graphikbildschirm hat in x-Richtung  "), Write(plot().maxx), WriteLn(" Punkte");
    Write("Der Graphikbildschirm hat in y-Richtung  "), Write(plot().maxy), WriteLn(" Punkte");
}

void showstate() {
    WriteLn("**************Koordinatensystem einrichten*************");
    WriteLn();
    screensize();
    Write("Die Lage des Koordinatenurpsrungs ist  ( "), Write(plot().originx), Write(" / "), Write(plot().originy), WriteLn(" )");
    Write("In x-Richtung entspricht eine Einheit  "), Write(plot().unitx), WriteLn(" Punkten.");
    Write("In y-Richtung entspricht eine Einheit  "), Write(plot().unity), WriteLn(" Punkten.");
    WriteLn(plot().ydir == -1 ? "Die y-Achse zeigt nach oben." : "Die y-Achse zeigt nach unten.");
}

void showmenu(const coordvariant& v) {
    WriteLn("_______________M E N U_______________________");
    WriteLn("Neue Urprungskoordinaten absolut       < 1 > ");
    WriteLn("Wahl des sichtbaren Fensters           < 2 > ");
    WriteLn("Skalierung: mit Faktoren der Einheit   < 3 > ");
    WriteLn("Skalierung: absolutin Punkten/Einheit  < 4 > ");
    WriteLn("Richtung der y-Achse ändern            < 5 > "_cp);
    WriteLn("Darstellung des Achsenkreuzes          < 6 > ");
    Write("Farben ändern und evt. Edeldruck       < 7 > "_cp);
    // Calling an empty std::function throws, hence the test. The line above is written without a
    // line end so that the suffix joins it.
    if (v.entry7suffix) Write(v.entry7suffix());
    WriteLn();
    WriteLn("Tempo der Zeichnung ändern             < 8 > "_cp);
    WriteLn("Parameter verändern                    < 9 > "_cp);
    WriteLn("_____________________________________________");
    WriteLn();
    WriteLn("nichts weiter ändern                   < ╝ > "_cp);
}

// --- entries 1 to 5 ---

void neworigin() {
    screensize();
    WriteLn();
    Write("Als Mitte gilt  ( "), Write(plot().midx), Write(" / "), Write(plot().midy), WriteLn(" ).");
    WriteLn();
    Write("Momentan gilt absolut: Ursprung( "), Write(plot().originx), Write(" / "), Write(plot().originy), WriteLn(" )");
    WriteLn();
    // readint changes the setting itself. Any 16-bit origin can be used, even one off the screen,
    // so nothing is refused here.
    Write("Urprung x absolut : "), readint(plot().originx), WriteLn();
    Write("Urprung y absolut : "), readint(plot().originy), WriteLn();
    // The units stay, so moving the origin shifts the visible window: origin 100 with unit 20
    // makes the left bound -5.
    updatewindow();
}

std::string windowvalue(double v) { return fmtreal(v, 3, 3); }

void showwindow() {
    WriteLn("Das sichtbare Fenster in Einheiten : ");
    // These are the bounds really on the screen. After a typed window of -10 to 10 the unit is 32,
    // and the right bound shows as 319 / 32 = 9.969, while the question below still offers 10.
    Write("in x-Richtung:"), Write(windowvalue(worldx(0))), Write(" bis "), Write(windowvalue(worldx(plot().maxx))), WriteLn();
    // Row 0 holds the smaller y when the axis points down and the larger when it points up, so the
    // order is swapped to name the lower bound first.
    if (plot().ydir == 1) {
        Write("in y-Richtung:"), Write(windowvalue(worldy(0))), Write(" bis "), Write(windowvalue(worldy(plot().maxy))), WriteLn();
        WriteLn("Die y-Achse zeigt nach unten.");
    } else {
        Write("in y-Richtung:"), Write(windowvalue(worldy(plot().maxy))), Write(" bis "), Write(windowvalue(worldy(0))), WriteLn();
        WriteLn("Die y-Achse zeigt nach oben.");
    }
}

// Two bounds asked one after the other; when the pair cannot be drawn the tone
// sounds and both are asked again, from the values they had before.
template <class Fits>
void askpair(const char* first, double& a, const char* second, double& b, Fits fits) {
    // a and b are the live window fields, and fits reads them through plot(). The old values are
    // kept because readreal overwrites the fields before the pair can be judged.
    double olda = a, oldb = b;
    for (;;) {
        Write(first), readreal(a, 2, 3), WriteLn();
        Write(second), readreal(b, 2, 3), WriteLn();
        if (fits()) return;
        refusaltone();
        a = olda, b = oldb;
    }
}

void visiblewindow() {
    showwindow();
    WriteLn();
    WriteLn("Fenster in x-Richtung-Einheiten : ");
    askpair("links von   : ", plot().winleft, "bis rechts  : ", plot().winright,
            [] { return fitx(plot().winleft, plot().winright).has_value(); });
    WriteLn();
    WriteLn("Fenster in y-Richtung-Einheiten : ");
    // Each pair is checked before the dialog goes on, with the same fits that setwindow uses, so
    // the setwindow call at the end finds both usable.
    auto yfits = [] { return fity(plot().winbottom, plot().wintop).has_value(); };
    if (plot().ydir == -1)
        askpair("unten von   : ", plot().winbottom, "bis oben    : ", plot().wintop, yfits);
    else
        askpair("oben von   : ", plot().wintop, "bis unten  : ", plot().winbottom, yfits);
    // The window keeps the typed bounds, not those of the rounded units.
    setwindow(plot().winleft, plot().winright, plot().winbottom, plot().wintop);
}

void askfactor(const char* question, double& factor, int16_t base) {
    double old = factor;
    for (;;) {
        Write(question), readreal(factor, 4, 3), WriteLn();
        // Only tests the factor; the unit is set later by scalebyfactors, once both factors have
        // been accepted.
        if (unitforfactor(base, factor)) return;
        refusaltone();
        factor = old;
    }
}

void scalefactors(const coordvariant& v) {
    screensize();
    WriteLn();
    WriteLn("Ursprüngliche Belegung :"_cp);
    Write(std::string(v.entry3blanks, ' ')), Write(plot().baseunitx), WriteLn(" Pixel/Einheit     in beiden Richtungen.");
    WriteLn("Momentan gilt: ");
    Write("in x-Richtung: "), Write(plot().unitx), WriteLn(" pro Einheit ");
    Write("in y-Richtung: "), Write(plot().unity), WriteLn(" pro Einheit");
    WriteLn();
    WriteLn("Es wird gerechnet :  ursprüngliche Pixel/Einheit * Faktor"_cp);
    Write("             Also :    Pixel/Einheit = "), Write(plot().baseunitx), WriteLn(" * Faktor");
    WriteLn();
    WriteLn();
    WriteLn("Skalierung: ");
    askfactor("Faktor in x-Richtung : ", plot().factorx, plot().baseunitx);
    askfactor("Faktor in y-Richtung : ", plot().factory, plot().baseunity);
    scalebyfactors();
}

void askunit(const char* question, int16_t& unit) {
    // unit is the live setting, so a refused value has already replaced it. Restoring the old one
    // makes Enter offer the earlier unit again and not the refused one.
    int16_t old = unit;
    for (;;) {
        WriteLn(question), readint(unit), WriteLn();
        if (unitusable(unit)) return;
        refusaltone();
        unit = old;
    }
}

void scaleunits(const coordvariant& v) {
    screensize();
    if (v.entry4asentry3) {
        WriteLn("Ursprüngliche Belegung :"_cp);
        Write("              "), Write(plot().baseunitx), WriteLn(" Pixel/Einheit     in beiden Richtungen.");
    } else {
        Write("Ursprüngliche Einheit = "_cp), Write(plot().baseunitx), WriteLn(" Pixel in beiden Richtungen.");
    }
    WriteLn();
    Write("Momentan gilt: x-Richtung: "), Write(plot().unitx), WriteLn("/Einheit ");
    Write("               y-Richtung: "), Write(plot().unity), WriteLn("/Einheit ");
    WriteLn();
    WriteLn();
    WriteLn("Pixel, die eine Einheit bedeuten sollen:  ");
    askunit("in x-Richtung : ", plot().unitx);
    askunit("in y-Richtung : ", plot().unity);
    scaleabsolute();
}

void ydirection() {
    WriteLn();
    WriteLn();
    Write("Momentan zeigt die y-Achse nach ");
    WriteLn(plot().ydir == 1 ? "unten." : "oben.");
    WriteLn();
    WriteLn("So soll es bleiben           <╝>"_cp);
    WriteLn("Sie soll umgedreht werden    <u>");
    int key;
    do key = onekey();
    while (key != 13 && key != 'u');
    if (key == 'u')
        turnyaxis();
    else
        updatewindow();
}

// --- entries 6 to 9 ---

char axeschar(axesform f) { return f == axesform::whole ? '1' : f == axesform::half ? '2' : '3'; }

// Returns the key that answered, which decides whether the menu comes back.
int axescross() {
    WriteLn("Die Achsen sollen ganz  dargestellt werden. <1>");
    WriteLn("Die Achsen sollen halb  dargestellt werden. <2>");
    WriteLn("Die Achsen sollen nicht dargestellt werden. <3>");
    WriteLn();
    Write("Gewählt ist "_cp), Write(axeschar(plot().axesmode)), WriteLn();
    WriteLn("Einstellung beibehalten                     <╝>"_cp);
    int key;
    do key = onekey();
    while (key != 13 && (key < '1' || key > '3'));
    // Enter matches none of the three tests and so keeps the present form.
    if (key == '1') plot().axesmode = axesform::whole;
    if (key == '2') plot().axesmode = axesform::half;
    if (key == '3') plot().axesmode = axesform::none;
    // An answer of 1 to 3 counts as a menu digit in coordsetup and brings the menu back, while
    // Enter ends the dialog.
    return key;
}

// Returns the key that answered, which decides whether the menu comes back.
int coloursandprint(const coordvariant& v) {
    if (v.colours) v.colours();
    WriteLn("  Druck der nächsten Graphik "_cp);
    WriteLn("Edelversion ohne das Wort DRUCK       <d>");
    WriteLn();
    WriteLn("Druck evt. später wählen              <╝>"_cp);
    int key = onekey();
    // One key is read without a loop, and any answer but d sets the choice to ask, so an earlier d
    // is undone by simply passing through this entry.
    plot().printchoice = key == 'd' ? printing::always : printing::ask;
    // A digit pressed here returns to the menu without running its entry; d and Enter end the
    // dialog.
    return key;
}

void drawingspeed() {
    WriteLn("Wenn der Computer zu schnell zeichnet,kann er gebremst werden.");
    WriteLn();
    WriteLn("Wenn der Computer zu langsam zeichnet,wähle 0 und fasse dich in Geduld."_cp);
    WriteLn();
    Write("Eben war die Verzögerungszeit "_cp), Write(plot().delayms), WriteLn(" Millisekunden ");
    WriteLn();
    // A pause cannot be shorter than none.
    int16_t old = plot().delayms;
    for (;;) {
        Write("Verzögerungszeit : "_cp), readint(plot().delayms), WriteLn();
        if (plot().delayms >= 0) return;
        refusaltone();
        plot().delayms = old;
    }
}

// Runs the entry of a menu key; returns the last key read as the menu choice.
int runentry(int key, const coordvariant& v) {
    switch (key) {
        case '1': neworigin(); break;
        case '2': visiblewindow(); break;
        case '3': scalefactors(v); break;
        case '4': scaleunits(v); break;
        case '5': ydirection(); break;
        // Entries 6 and 7 replace the menu key with their own answer, so they can end the dialog.
        // The other entries fall through to the return below with their own digit and lead back to
        // the menu.
        case '6': return axescross();
        case '7': return coloursandprint(v);
        case '8': drawingspeed(); break;
        case '9':
            if (v.parameters) v.parameters();
            break;
        default: break;
    }
    return key;
}

}  // namespace

void coordsetup(const coordvariant& v) {
    for (;;) {
        ClrScr();
        showstate();
        showmenu(v);
        int key = onekey();
        ClrScr();
        int choice = runentry(key, v);
        // The test is on the returned choice and not on the key pressed, so Enter inside entry 6
        // or 7 ends the dialog just as Enter at the menu does.
        if (choice < '1' || choice > '9') return;
    }
}

}  // namespace mw
