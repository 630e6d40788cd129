/*
 * Draws lines, ellipses, fills and text into a page of one byte per pixel, and keeps beside each
 * page a record of what was drawn. A drawing call takes coordinates relative to the viewport,
 * stops the program through need() when graphics is not active, adds the viewport's origin, clips
 * against limits() and writes through g.draw. While g.keeplist is set it also adds its item to
 * g.list, and at the end it calls drawn(). setmode builds this state, so InitGraph has to come
 * first; SetActivePage turns g.draw and g.list to another page together. Refused arguments leave a
 * code in g.result, which GraphResult hands out once.
 */
#include "graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "crt.h"
#include "drawlist.h"
#include "fonts.h"
#include "buttons.h"
#include "state.h"

namespace mw {

namespace {

graphstate& G() { return plat.g; }

// The two texts tell two states apart: without InitGraph, or after CloseGraph, initialised is
// false; after RestoreCrtMode it is still true and only active is off.
[[noreturn]] void notready() {
    if (!G().initialised) fatal("BGI Error: Graphics not initialized (use InitGraph)");
    fatal("BGI Error:  Not in graphics mode");
}

// Has to run before anything touches g.draw, which is null after CloseGraph.
inline void need() {
    if (!G().active) notready();
}

// Screen rectangle that drawing may touch: the viewport when clipping, else the screen.
struct cliprect {
    // All four edges are inclusive, so a screen 640 wide ends at x2 = 639. A rectangle with x1 >
    // x2 or y1 > y2 is empty.
    int x1, y1, x2, y2;
};

inline drawclip asclip(const cliprect& r) { return drawclip{r.x1, r.y1, r.x2, r.y2}; }

// The result lies within the page, clipped or not. plotabs, thinline and fillspan rely on that: a
// point that passes this rectangle is written with no further bound test.
inline cliprect limits() {
    const graphstate& g = G();
    if (g.clip)
        return {std::max(g.vx1, 0), std::max(g.vy1, 0), std::min(g.vx2, g.width - 1), std::min(g.vy2, g.height - 1)};
    return {0, 0, g.width - 1, g.height - 1};
}

// Absolute screen coordinates.
inline void plotabs(const cliprect& r, int x, int y, uint8_t c) {
    if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) return;
    G().draw[y * G().width + x] = c;
}

// Indexed by line style, and read from bit 15 down, one bit per pixel. 0xCCCC is 1100 repeated:
// two pixels on, two off.
const uint16_t linepatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// The twelve fill patterns as 8x8 bit tables, bit 7 the leftmost column.
const uint8_t fillpatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty: background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

// The index stays inside the table because SetFillStyle refuses numbers beyond UserFill, and
// UserFill itself takes its rows from the state.
inline const uint8_t* currentfill() {
    const graphstate& g = G();
    return g.fillstyle == UserFill ? g.userfill : fillpatterns[g.fillstyle];
}

// The eight rows are copied, not pointed to, so an item already recorded keeps its look when the
// program changes the fill later.
drawfill currentdrawfill() {
    drawfill f{static_cast<uint8_t>(G().fillcolour & 15), {}};
    std::memcpy(f.rows.data(), currentfill(), 8);
    return f;
}

// One horizontal run of the fill, absolute coordinates. Pattern bits that are
// clear are painted with the background, as a fill covers what was there.
void fillspan(const cliprect& r, int y, int xa, int xb) {
    if (y < r.y1 || y > r.y2) return;
    xa = std::max(xa, r.x1);
    xb = std::min(xb, r.x2);
    if (xa > xb) return;
    graphstate& g = G();
    // The pattern is anchored to the screen and not to the shape, so neighbouring fills join
    // without a seam. Column 10 gives 10 & 7 = 2 and tests bit 0x20, wherever the run began.
    uint8_t row = currentfill()[y & 7];
    uint8_t c = static_cast<uint8_t>(g.fillcolour & 15);
    uint8_t* p = g.draw + y * g.width;
    for (int x = xa; x <= xb; ++x) p[x] = (row & (0x80 >> (x & 7))) ? c : 0;
}

// A line's pixels, both end points included: along the longer axis one pixel
// per step, the other coordinate rounded to the nearest (halves away from the
// start). The line style's 16-bit mask is walked from the start. Only the steps
// inside the clip rectangle are visited, so a line to a far-away point costs
// no more than one across the screen.
void thinline(const cliprect& r, int x1, int y1, int x2, int y2, uint8_t c, uint16_t mask) {
    // Widened before subtracting, because the difference of two int coordinates need not fit an
    // int.
    long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
    bool xmajor = std::llabs(dx) >= std::llabs(dy);
    long long n = xmajor ? std::llabs(dx) : std::llabs(dy);  // steps after the first pixel
    long long major0 = xmajor ? x1 : y1, minor0 = xmajor ? y1 : x1;
    long long majorstep = (xmajor ? dx : dy) < 0 ? -1 : 1;
    long long minordelta = xmajor ? dy : dx;
    long long lo = xmajor ? r.x1 : r.y1, hi = xmajor ? r.x2 : r.y2;
    // Steps whose major coordinate lies inside the clip range.
    long long first = majorstep > 0 ? lo - major0 : major0 - hi;
    long long last = majorstep > 0 ? hi - major0 : major0 - lo;
    // Cuts the step range to the line itself. From x = -100 to 50 on columns 0 to 639, first is
    // 100 and last is min(739, 150) = 150, so the hundred steps left of the screen are not walked.
    first = std::max(first, 0LL);
    last = std::min(last, n);
    // With both lengths below 2^30 the product 2 * i * |minordelta| stays below 2^61, which fits
    // 64 bits.
    const bool small = n < (1LL << 30) && std::llabs(minordelta) < (1LL << 30);
    for (long long i = first; i <= last; ++i) {
        // i counts from the line's true start even when the first steps are clipped away, so
        // dashes do not shift as a line slides over the edge. Step 17 tests the same bit as step
        // 1.
        if (!(mask & (0x8000 >> (i & 15)))) continue;
        long long minor = minor0;
        // A line whose ends coincide has n = 0: its one pixel is the start, and the division below
        // must not run.
        if (n > 0) {
            long long offset;
            // The wide division only where the product could overflow: it is
            // far slower, and a screen's lines never need it.
            if (small) [[likely]] {
                // Adding n before dividing by 2n rounds to the nearest. With n = 4 and a minor
                // distance of 2, steps 0 to 4 give offsets 0, 1, 1, 2, 2.
                offset = (2 * i * std::llabs(minordelta) + n) / (2 * n);
            } else {
                __int128 num = static_cast<__int128>(2) * i * std::llabs(minordelta) + n;
                offset = static_cast<long long>(num / (2 * static_cast<__int128>(n)));
            }
            // The sign is put on after rounding the magnitude, so lines going up and down are
            // mirror images.
            minor += minordelta < 0 ? -offset : offset;
        }
        long long major = major0 + majorstep * i;
        long long x = xmajor ? major : minor, y = xmajor ? minor : major;
        // The major coordinate is in range by the choice of first and last; this test is needed
        // for the minor one.
        if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) continue;
        G().draw[y * G().width + x] = c;
    }
}

// A line that does not simply go on in the record (drawlist::quickline).
[[gnu::noinline]] void recordline(const cliprect& r, int x1, int y1, int x2, int y2) {
    const graphstate& g = G();
    drawlist::line(*g.list, asclip(r), x1, y1, x2, y2, static_cast<uint8_t>(g.colour), g.linepattern, g.thickness);
}

// After a change of the colour, the line style or the viewport.
void penchanged() {
    // Colour, line style and viewport are shared by the pages, while each page has its own open
    // polyline. quickline does not compare styles, so a polyline left open here would take the
    // next line in the old style.
    for (drawing& d : G().drawings) drawlist::penchanged(d);
}

void lineabs(int x1, int y1, int x2, int y2) {
    graphstate& g = G();
    cliprect r = limits();
    uint8_t c = static_cast<uint8_t>(g.colour);
    if (g.thickness == ThickWidth) {
        // A thick line is three thin ones side by side, shifted across its longer axis: a flat
        // line by rows, a steep one by columns.
        bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
        for (int o = -1; o <= 1; ++o) {
            if (flat)
                thinline(r, x1, y1 + o, x2, y2 + o, c, g.linepattern);
            else
                thinline(r, x1 + o, y1, x2 + o, y2, c, g.linepattern);
        }
    } else {
        thinline(r, x1, y1, x2, y2, c, g.linepattern);
    }
    // The record takes the line once with its thickness, not once per stroke. quickline handles
    // the common case of a line in an unchanged style; what it turns down goes to recordline with
    // the full state.
    if (g.keeplist && !drawlist::quickline(*g.list, x1, y1, x2, y2)) recordline(r, x1, y1, x2, y2);
}

// Points of the ellipse around (cx, cy) in absolute coordinates, by the
// midpoint algorithm; each point is handed over with its angle in degrees.
template <class F>
void ellipsepoints(int rx, int ry, F&& each) {
    // Points are offsets from the centre, worked out for one quadrant and mirrored; the callback
    // adds the centre.
    auto quad = [&](int x, int y) {
        // The four mirror images, without doubling points on the axes.
        each(x, y);
        if (x != 0) each(-x, y);
        if (y != 0) each(x, -y);
        if (x != 0 && y != 0) each(-x, -y);
    };
    // A radius of 0 collapses the ellipse to a straight segment: rx = 0 and ry = 5 gives the
    // column from -5 to 5.
    if (rx <= 0 || ry <= 0) {
        for (int x = -rx; x <= rx; ++x) each(x, 0);
        for (int y = -ry; y <= ry; ++y) each(0, y);
        return;
    }
    // Squares and products of radii outgrow an int quickly, hence the 64-bit terms; hugeradius
    // bounds what gets here.
    long long a2 = 1LL * rx * rx, b2 = 1LL * ry * ry;
    long long x = 0, y = ry;
    long long d = b2 - a2 * ry + a2 / 4;
    // The flat part of the curve: x moves each step, and d, the ellipse equation at the midpoint
    // between the two candidate rows, decides whether y drops. Radii of 2 give (0,2) and (1,2)
    // here, then (2,1) and (2,0) in the second loop.
    while (b2 * x < a2 * y) {
        quad(static_cast<int>(x), static_cast<int>(y));
        if (d < 0) {
            d += b2 * (2 * x + 3);
        } else {
            d += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
            --y;
        }
        ++x;
    }
    // From here the curve is steep, so y moves each step and d is set up anew for the midpoint
    // between two columns. The loop includes y = 0, which closes the curve on the horizontal axis.
    d = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
    while (y >= 0) {
        quad(static_cast<int>(x), static_cast<int>(y));
        if (d > 0) {
            d += a2 * (-2 * y + 3);
        } else {
            d += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
            ++x;
        }
        --y;
    }
}

// Beyond this radius an ellipse is walked over the visible columns and rows
// only, so that a huge one cannot stall the picture.
constexpr int hugeradius = 16384;

template <class F>
void visibleellipsepoints(int rx, int ry, int cx, int cy, const cliprect& r, F&& each) {
    // Columns give the points where the curve is flat, rows those where it is steep; either pass
    // alone would leave gaps. The work depends on the size of the visible rectangle and not on the
    // radius. Points may come twice or fall outside, which the callback's clipping deals with.
    for (int x = r.x1; x <= r.x2; ++x) {
        double u = (static_cast<double>(x) - cx) / rx;
        if (u < -1 || u > 1) continue;
        int py = static_cast<int>(std::lround(ry * std::sqrt(1 - u * u)));
        each(x - cx, py);
        each(x - cx, -py);
    }
    for (int y = r.y1; y <= r.y2; ++y) {
        double v = (static_cast<double>(y) - cy) / ry;
        if (v < -1 || v > 1) continue;
        int px = static_cast<int>(std::lround(rx * std::sqrt(1 - v * v)));
        each(px, y - cy);
        each(-px, y - cy);
    }
}

void ellipsearc(int x, int y, int start, int end, int rx, int ry) {
    need();
    graphstate& g = G();
    cliprect r = limits();
    uint8_t c = static_cast<uint8_t>(g.colour);
    int cx = g.vx1 + x, cy = g.vy1 + y;
    // Decided on the angles as given: once reduced below 360, both 0 and 360 would be 0 and a full
    // circle would look empty.
    bool full = std::abs(end - start) >= 360;
    double s = std::fmod(start, 360.0);
    if (s < 0) s += 360;
    double e = std::fmod(end, 360.0);
    if (e < 0) e += 360;
    // An arc through 0 degrees gets an end above 360. From 300 to 60 becomes 300 to 420, and a
    // point at 20 degrees is accepted below as 380.
    if (e < s) e += 360;
    if (!full && e == s && end != start) full = true;
    // Nothing to walk when the whole ellipse lies beside the visible part.
    if (static_cast<long long>(cx) + rx < r.x1 || static_cast<long long>(cx) - rx > r.x2 ||
        static_cast<long long>(cy) + ry < r.y1 || static_cast<long long>(cy) - ry > r.y2)
        return;
    if (g.keeplist) drawlist::ellipse(*g.list, asclip(r), cx, cy, rx, ry, start, end, c, g.thickness);
    // Thick curves are three rings with radii one less, equal and one more; the clamp below keeps
    // a small radius from turning negative.
    int rings = g.thickness == ThickWidth ? 1 : 0;
    for (int k = -rings; k <= rings; ++k) {
        int ax = std::max(rx + k, 0), ay = std::max(ry + k, 0);
        auto plot = [&](int px, int py) {
            // Both offsets are divided by their radius first, so the angle is that of the circle
            // before it was stretched. On a 100 by 50 ellipse the point 71 right and 35 up counts
            // as about 45 degrees, not 26.
            if (!full) {
                // Screen rows grow downwards; angles count counter-clockwise as seen.
                double a = std::atan2(-static_cast<double>(py) / std::max(ay, 1), static_cast<double>(px) / std::max(ax, 1)) *
                           180.0 / std::numbers::pi;
                if (a < 0) a += 360;
                if (!((a >= s && a <= e) || (a + 360 >= s && a + 360 <= e))) return;
            }
            plotabs(r, cx + px, cy + py, c);
        };
        if (std::max(ax, ay) <= hugeradius)
            ellipsepoints(ax, ay, plot);
        else
            visibleellipsepoints(ax, ay, cx, cy, r, plot);
    }
    drawn();
}

// Expects a pair that validmode has accepted, as anything unrecognised falls through to 640x480.
void setmode(int driver, int mode) {
    graphstate& g = G();
    int w = 640, h = 480, pages = 1, xasp = 10000;
    // The driver is tested before the mode because HercMono also uses mode 0, which would
    // otherwise select 640x200.
    if (driver == HercMono) {
        w = 720, h = 348, pages = 2, xasp = 7500;
    } else if (mode == 0) {
        h = 200, pages = 2, xasp = 4500;
    } else if (mode == 1) {
        h = 350, pages = 2, xasp = 7750;
    }
    // Starting from a fresh state returns colour, viewport, styles, current position and result to
    // their defaults. Callers that report a result must store it after this function.
    graphstate fresh;
    fresh.initialised = true;
    fresh.active = true;
    fresh.driver = driver;
    fresh.mode = mode;
    fresh.width = w;
    fresh.height = h;
    fresh.pagecount = pages;
    fresh.vx2 = w - 1;
    fresh.vy2 = h - 1;
    fresh.xasp = xasp;
    for (int p = 0; p < pages; ++p) {
        fresh.pages[p].assign(static_cast<size_t>(w) * h, 0);
        // The record's lists keep their room from the last picture.
        fresh.drawings[p] = std::move(g.drawings[p]);
        cleardrawing(fresh.drawings[p]);
        fresh.drawings[p].width = w;
        fresh.drawings[p].height = h;
        fresh.drawings[p].font = font8x8;
    }
    g = std::move(fresh);
    // Both pointers are taken after the move, from g itself; taken from fresh they would point
    // into a local object that is about to go.
    g.draw = g.pages[0].data();
    g.list = &g.drawings[0];
    forgetallplaces();
}

// InitGraph also asks with mode 0, which every known driver accepts, to learn whether the driver
// exists at all.
bool validmode(int driver, int mode) {
    switch (driver) {
        case VGA: return mode >= 0 && mode <= 2;
        case EGA: return mode == 0 || mode == 1;
        case HercMono: return mode == 0;
        default: return false;
    }
}

// Leaving graphics shows the text screen cleared, as a mode switch does.
void totext() {
    graphstate& g = G();
    // The host is told while the mode is still active and the pages still hold the picture. A
    // second call in text mode does not tell it again.
    if (g.active) host().leavinggraphics();
    g.active = false;
    // The cells are cleared here and not through ClrScr, which would put a form feed into the
    // transcript.
    for (textcell& c : plat.t.cells) c = textcell{' ', plat.t.attr};
    plat.t.x = plat.t.y = 1;
}

}  // namespace

void DetectGraph(int& driver, int& mode) {
    driver = VGA;
    mode = VGAHi;
}

void InitGraph(int& driver, int& mode, std::string_view driverpath) {
    (void)driverpath;  // the drivers are built in
    // Detect is replaced in the caller's own variables, so the program can read back what was
    // chosen.
    if (driver == Detect) DetectGraph(driver, mode);
    if (!validmode(driver, mode)) {
        // EGA with mode 2 is a known driver with a wrong mode; an unknown driver fails with mode 0
        // too. In both cases the present graphics state stays as it was.
        G().result = validmode(driver, 0) ? grInvalidMode : grInvalidDriver;
        return;
    }
    setmode(driver, mode);
    G().result = grOk;
    host().show();
}

int GraphResult() {
    // Reading clears the code, so a program has to keep the value if it wants to test it twice.
    int r = G().result;
    G().result = grOk;
    return r;
}

void CloseGraph() {
    // Comes first because totext lets the host see the picture before the pages are emptied below.
    totext();
    graphstate& g = G();
    g.initialised = false;
    forgetallplaces();
    g.pages[0].clear();
    g.pages[1].clear();
    cleardrawing(g.drawings[0]);
    cleardrawing(g.drawings[1]);
    g.scaled[0] = g.scaled[1] = nullptr;
    g.draw = nullptr;
    nographcursor();
    host().show();
}

// initialised stays true, so SetGraphMode can go back to graphics without another InitGraph. The
// pages come back blank, as setmode builds them anew.
void RestoreCrtMode() {
    totext();
    host().show();
}

void SetGraphMode(int mode) {
    graphstate& g = G();
    // Asks for initialised and not for active, as this is also the way back from RestoreCrtMode.
    if (!g.initialised) notready();
    if (!validmode(g.driver, mode)) {
        g.result = grInvalidMode;
        return;
    }
    setmode(g.driver, mode);
    host().show();
}

int GetGraphMode() { return G().mode; }
int GetMaxX() { return G().width - 1; }
int GetMaxY() { return G().height - 1; }
int GetMaxColor() { return 15; }

void GetAspectRatio(int& xasp, int& yasp) {
    xasp = G().xasp;
    yasp = G().yasp;
}

void SetColor(int colour) {
    graphstate& g = G();
    // Setting the same colour again must not close the open polyline, or a program that sets it
    // before every line would record each line as a polyline of its own.
    if ((colour & 15) == g.colour) return;
    g.colour = colour & 15;
    penchanged();
}
int GetColor() { return G().colour; }

void SetBkColor(int colour) {
    // No pixel changes: background pixels hold the value 0 in the page whatever this colour is.
    G().bkcolour = colour & 15;
    drawn();
}

int GetBkColor() { return G().bkcolour; }

void PutPixel(int x, int y, int colour) {
    need();
    graphstate& g = G();
    x += g.vx1;
    y += g.vy1;
    bool inside = g.clip ? (x >= g.vx1 && x <= g.vx2 && y >= g.vy1 && y <= g.vy2) : true;
    // The unsigned comparison rejects negative coordinates as well, since -1 becomes a huge
    // number. The test is needed even when clipping, and drawlist::pixel relies on it for its own
    // index.
    if (inside && static_cast<unsigned>(x) < static_cast<unsigned>(g.width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(g.height)) {
        g.draw[y * g.width + x] = static_cast<uint8_t>(colour & 15);
        if (g.keeplist) drawlist::pixel(*g.list, x, y, static_cast<uint8_t>(colour & 15));
    }
    drawn();
}

// Same effect as n PutPixel calls, but the row is tested once and drawn() runs once at the end. An
// n of 0 or less does nothing.
void putpixelrow(int x, int y, const uint8_t* colours, int n) {
    need();
    graphstate& g = G();
    x += g.vx1;
    y += g.vy1;
    const bool rowinside = (g.clip ? y >= g.vy1 && y <= g.vy2 : true) && static_cast<unsigned>(y) < static_cast<unsigned>(g.height);
    for (int k = 0; rowinside && k < n; ++k) {
        const int at = x + k;
        const bool inside = g.clip ? at >= g.vx1 && at <= g.vx2 : true;
        if (inside && static_cast<unsigned>(at) < static_cast<unsigned>(g.width)) {
            const uint8_t colour = colours[k] & 15;
            g.draw[y * g.width + at] = colour;
            if (g.keeplist) drawlist::pixel(*g.list, at, y, colour);
        }
    }
    if (n > 0) drawn();
}

int GetPixel(int x, int y) {
    need();
    const graphstate& g = G();
    x += g.vx1;
    y += g.vy1;
    // Reading ignores the clip flag: a pixel outside the viewport but on the screen is returned,
    // and outside the screen the answer is 0.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(g.width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(g.height))
        return 0;
    return g.draw[y * g.width + x];
}

// The current position is relative to the viewport and may lie off the screen; clipping happens
// when something is drawn from it.
void MoveTo(int x, int y) { G().cpx = x, G().cpy = y; }
void MoveRel(int dx, int dy) { G().cpx += dx, G().cpy += dy; }
int GetX() { return G().cpx; }
int GetY() { return G().cpy; }

void Line(int x1, int y1, int x2, int y2) {
    need();
    const graphstate& g = G();
    lineabs(g.vx1 + x1, g.vy1 + y1, g.vx1 + x2, g.vy1 + y2);
    drawn();
}

// Unlike Line, which leaves the current position alone, this moves it to the end point, so calls
// chain into a path.
void LineTo(int x, int y) {
    Line(G().cpx, G().cpy, x, y);
    MoveTo(x, y);
}

void LineRel(int dx, int dy) { LineTo(G().cpx + dx, G().cpy + dy); }

void Rectangle(int x1, int y1, int x2, int y2) {
    need();
    const graphstate& g = G();
    int ax = g.vx1 + x1, ay = g.vy1 + y1, bx = g.vx1 + x2, by = g.vy1 + y2;
    // Each side starts where the last one ended, so the record can keep the four as one polyline.
    // The line pattern starts afresh at each corner.
    lineabs(ax, ay, bx, ay);
    lineabs(bx, ay, bx, by);
    lineabs(bx, by, ax, by);
    lineabs(ax, by, ax, ay);
    drawn();
}

void DrawPoly(int n, const PointType* p) {
    need();
    const graphstate& g = G();
    // The figure is left open: n points give n - 1 lines, and fewer than two points give none. To
    // close it, the caller repeats the first point.
    for (int i = 0; i + 1 < n; ++i) lineabs(g.vx1 + p[i].x, g.vy1 + p[i].y, g.vx1 + p[i + 1].x, g.vy1 + p[i + 1].y);
    drawn();
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
    graphstate& g = G();
    // A refused style changes nothing but the result code. The pattern argument counts only for
    // UserBitLn, and a thickness other than ThickWidth becomes NormWidth.
    if (style < SolidLn || style > UserBitLn) {
        g.result = -11;
        return;
    }
    g.linestyle = style;
    g.linepattern = style == UserBitLn ? static_cast<uint16_t>(pattern) : linepatterns[style];
    g.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
    penchanged();
}

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
    graphstate& g = G();
    // Takes screen coordinates, not ones relative to the old viewport. Refusing a rectangle that
    // leaves the screen is what lets ClearViewPort write its rows unclipped.
    if (x1 < 0 || y1 < 0 || x2 >= g.width || y2 >= g.height || x1 > x2 || y1 > y2) {
        g.result = -11;
        return;
    }
    g.vx1 = x1, g.vy1 = y1, g.vx2 = x2, g.vy2 = y2, g.clip = clip;
    penchanged();
    g.cpx = g.cpy = 0;
}

void GetViewSettings(ViewPortType& v) {
    const graphstate& g = G();
    v = ViewPortType{g.vx1, g.vy1, g.vx2, g.vy2, g.clip};
}

void ClearViewPort() {
    need();
    graphstate& g = G();
    for (int y = g.vy1; y <= g.vy2; ++y) std::fill(g.draw + y * g.width + g.vx1, g.draw + y * g.width + g.vx2 + 1, 0);
    // When the viewport is the whole page nothing drawn earlier shows any more, so the record
    // starts empty instead of growing by one more item. Setting full to !keeplist keeps it shut
    // while recording is off.
    if (g.vx1 == 0 && g.vy1 == 0 && g.vx2 == g.width - 1 && g.vy2 == g.height - 1) {
        cleardrawing(*g.list);
        g.list->full = !g.keeplist;
        g.scaled[g.activepage & 1] = nullptr;
    } else if (g.keeplist)
        drawlist::clear(*g.list, drawclip{0, 0, g.width - 1, g.height - 1}, g.vx1, g.vy1, g.vx2, g.vy2);
    g.cpx = g.cpy = 0;
    forgetplaces(g.vx1, g.vy1, g.vx2, g.vy2);
    drawn();
}

void graphcursor(int x1, int y1, int x2, int y2) {
    graphstate& g = G();
    // Takes screen coordinates in either order. A rectangle wholly beyond the right edge, say from
    // 700 to 710 on a width of 640, ends up as 700 to 639, which is empty like the one
    // nographcursor sets.
    g.markx1 = std::max(0, std::min(x1, x2)), g.marky1 = std::max(0, std::min(y1, y2));
    g.markx2 = std::min(g.width - 1, std::max(x1, x2)), g.marky2 = std::min(g.height - 1, std::max(y1, y2));
}

void nographcursor() {
    graphstate& g = G();
    g.markx1 = g.marky1 = 0;
    g.markx2 = g.marky2 = -1;
}

// Clears the whole active page whatever the viewport is. The viewport stays, and the current
// position returns to its origin.
void ClearDevice() {
    need();
    graphstate& g = G();
    std::fill(g.draw, g.draw + static_cast<size_t>(g.width) * g.height, 0);
    cleardrawing(*g.list);
    g.list->full = !g.keeplist;
    g.scaled[g.activepage & 1] = nullptr;
    g.cpx = g.cpy = 0;
    forgetplaces(0, 0, g.width - 1, g.height - 1);
    drawn();
}

void Circle(int x, int y, int radius) {
    const graphstate& g = G();
    // Scales the vertical radius so the circle looks round where pixels are not square: with xasp
    // 7500 and yasp 10000, a radius of 100 becomes 75 rows.
    int ry = static_cast<int>(std::lround(static_cast<double>(radius) * g.xasp / g.yasp));
    ellipsearc(x, y, 0, 360, radius, ry);
}

void Arc(int x, int y, int startangle, int endangle, int radius) {
    const graphstate& g = G();
    int ry = static_cast<int>(std::lround(static_cast<double>(radius) * g.xasp / g.yasp));
    ellipsearc(x, y, startangle, endangle, radius, ry);
}

void Ellipse(int x, int y, int startangle, int endangle, int xradius, int yradius) {
    // Both radii are taken in pixels as given, without the aspect correction of Circle and Arc.
    ellipsearc(x, y, startangle, endangle, xradius, yradius);
}

void SetFillStyle(int pattern, int colour) {
    graphstate& g = G();
    // UserFill is accepted here too and brings back the rows last given to SetFillPattern.
    if (pattern < EmptyFill || pattern > UserFill) {
        g.result = -11;
        return;
    }
    g.fillstyle = pattern;
    g.fillcolour = colour & 15;
}

void SetFillPattern(const uint8_t pattern[8], int colour) {
    graphstate& g = G();
    std::copy(pattern, pattern + 8, g.userfill);
    g.fillstyle = UserFill;
    g.fillcolour = colour & 15;
}

void Bar(int x1, int y1, int x2, int y2) {
    need();
    const graphstate& g = G();
    // The corners may come in any order, but the row loop and fillspan run upwards only. Both
    // edges are filled: 0,0 to 9,4 covers 10 by 5 pixels.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    cliprect r = limits();
    for (int y = y1; y <= y2; ++y) fillspan(r, g.vy1 + y, g.vx1 + x1, g.vx1 + x2);
    if (g.keeplist) drawlist::bar(*g.list, asclip(r), g.vx1 + x1, g.vy1 + y1, g.vx1 + x2, g.vy1 + y2, currentdrawfill());
    drawn();
}

void FillPoly(int n, const PointType* p) {
    need();
    if (n < 2) return;
    const graphstate& g = G();
    cliprect r = limits();
    int ymin = p[0].y, ymax = p[0].y;
    for (int i = 1; i < n; ++i) ymin = std::min(ymin, p[i].y), ymax = std::max(ymax, p[i].y);
    // Even-odd scanline fill through the pixel centres; the outline drawn
    // afterwards covers the boundary pixels.
    if (g.keeplist) drawlist::poly(*g.list, asclip(r), p, n, g.vx1, g.vy1, currentdrawfill());
    std::vector<double> xs;
    // y is relative to the viewport, so the clip rows are shifted back by vy1 before comparing. A
    // tall polygon costs only its visible rows.
    for (int y = std::max(ymin, r.y1 - g.vy1); y <= std::min(ymax, r.y2 - g.vy1); ++y) {
        xs.clear();
        // Vertices have whole coordinates, so a scanline at a half never passes through one. Each
        // row therefore crosses the closed outline an even number of times, and the sorted
        // crossings pair up.
        double yc = y + 0.5;
        for (int i = 0; i < n; ++i) {
            const PointType& a = p[i];
            const PointType& b = p[(i + 1) % n];
            if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
                xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Takes the pixels whose centres lie between the crossings. Crossings at 0 and 10 give
            // columns 0 to 9; column 10 is left to the outline.
            int xa = static_cast<int>(std::ceil(xs[k] - 0.5)), xb = static_cast<int>(std::floor(xs[k + 1] - 0.5));
            fillspan(r, g.vy1 + y, g.vx1 + xa, g.vx1 + xb);
        }
    }
    // The modulo joins the last point to the first. The outline uses the line colour and style,
    // and comes after the fill both on the page and in the record, so it lies on top in both.
    for (int i = 0; i < n; ++i) {
        const PointType& a = p[i];
        const PointType& b = p[(i + 1) % n];
        lineabs(g.vx1 + a.x, g.vy1 + a.y, g.vx1 + b.x, g.vy1 + b.y);
    }
    drawn();
}

void SetTextStyle(int font, int direction, int size) {
    graphstate& g = G();
    // The font number is stored, but OutTextXY draws with the 8x8 glyphs whichever it is. Sizes
    // are brought into 1 to 10, so 0 counts as 1.
    g.textfont = font;
    g.textdir = direction == VertDir ? VertDir : HorizDir;
    g.textsize = std::clamp(size, 1, 10);
}

void OutTextXY(int x, int y, std::string_view text) {
    need();
    graphstate& g = G();
    cliprect r = limits();
    uint8_t c = static_cast<uint8_t>(g.colour);
    int s = g.textsize, n = static_cast<int>(text.size());
    int ox = g.vx1 + x, oy = g.vy1 + y;
    if (g.keeplist) drawlist::text(*g.list, asclip(r), ox, oy, text, c, g.textdir, s);
    for (int i = 0; i < n; ++i) {
        // The cast keeps characters from 128 up from becoming a negative index where char is
        // signed.
        const uint8_t* glyph = font8x8[static_cast<unsigned char>(text[i])];
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                if (!(glyph[gy] & (0x80 >> gx))) continue;
                for (int a = 0; a < s; ++a) {
                    for (int b = 0; b < s; ++b) {
                        // Each glyph bit becomes a square of s by s pixels. At size 2 column 3 of
                        // the second character covers 22 and 23 from the left. Upright, two
                        // characters at size 1 are 16 rows tall and the first one's left column
                        // lands on row 15, the lowest.
                        if (g.textdir == HorizDir) {
                            plotabs(r, ox + (i * 8 + gx) * s + a, oy + gy * s + b, c);
                        } else {
                            // A quarter turn counter-clockwise: the glyph's top faces left
                            // and the text reads upwards from the bottom of its box.
                            plotabs(r, ox + gy * s + b, oy + (8 * (n - i) - 1 - gx) * s + a, c);
                        }
                    }
                }
            }
        }
    }
    if (g.textdir == HorizDir) notetext(ox, oy, s, text);
    drawn();
}

void OutText(std::string_view text) {
    OutTextXY(G().cpx, G().cpy, text);
    // Upright text leaves the current position where it was; horizontal text moves it to the end,
    // so that the next call continues the line.
    if (G().textdir == HorizDir) G().cpx += TextWidth(text);
}

// One byte is one character. The direction is not considered: for upright text this is the length
// along the column.
int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 8 * G().textsize; }
int TextHeight(std::string_view) { return 8 * G().textsize; }

// Kept per page, and outside the graphics state, so setmode does not drop it. The & 1 keeps the
// index within two slots.
void DescribePicture(std::string_view text) { plat.described[G().activepage & 1] = std::string(text); }

// Belongs to the active page until that page is cleared whole or the mode is set or closed.
void OfferScaledPicture(scaledpicture again) { G().scaled[G().activepage & 1] = std::move(again); }

void SetActivePage(int page) {
    graphstate& g = G();
    // A page the mode does not have is ignored without a result code: 640x480 has one page, so
    // page 1 changes nothing there.
    if (page < 0 || page >= g.pagecount || !g.initialised) return;
    g.activepage = page;
    g.draw = g.pages[page].data();
    g.list = &g.drawings[page];
}

void SetVisualPage(int page) {
    graphstate& g = G();
    if (page < 0 || page >= g.pagecount || !g.initialised) return;
    // Independent of the active page, so a program can draw on one page while the other is shown
    // and then swap them.
    g.visualpage = page;
    host().show();
}

}  // namespace mw
