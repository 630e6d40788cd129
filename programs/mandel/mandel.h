// mandel: Mandelbrot-type and Julia pictures of four recursions, with their
// dialogs, the screens around the pictures, two-page flipping between the two
// kinds and the step-by-step tracking of a single sequence.
//
// Sections: the record; the edge between keys and the model; tracking apart
// from the screen (these three: model.cpp); screens (screens.cpp); text
// screens and dialogs (dialogs.cpp); the run (mandel.cpp). The escape counts
// are escape.h's, the rows of a picture on the pool of threads rows.cpp's.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "escape.h"
#include "platform/host.h"
#include "platform/pointerevent.h"

namespace mandel {

// --- the record ---

// A picture the pointer left: its kind and the region it showed.
struct view {
    picturekind kind = picturekind::mandelbrot;
    region r;
};

// What the user has set, kept for the whole run.
struct mandelstate {
    recursion type = recursion::quadratic;
    region mregion, jregion;
    cpoint juliapoint;
    iteration mit, jit;  // per kind
    bool blackwhite = false;
    cpoint z0;  // start of the tracked sequence, kept between uses
    // The pictures before each zoom and each Julia set chosen by a click, the
    // last on top; a recursion type's choice, which resets the regions, empties it.
    std::vector<view> backstack;
};

// Loads every default of the recursion type into the state (and sets the type).
void loaddefaults(mandelstate& s, recursion type);
// The region a type's picture of the given kind starts with: the whole set.
region defaultregion(recursion type, picturekind kind);

const region& regionof(const mandelstate& s, picturekind kind);
const iteration& iterationof(const mandelstate& s, picturekind kind);
// The picture of the given kind as the state describes it.
picturespec specof(const mandelstate& s, picturekind kind);

// --- the edge between keys and the model ---

// The menu key of a recursion ('2' to '5'), which the texts also show as its type.
char typekey(recursion type);
std::optional<recursion> recursionofkey(int key);
// The letter that stands for a kind in the key lines: 'a' or 'j'.
char kindkey(picturekind kind);
picturekind otherkind(picturekind kind);

// --- tracking apart from the screen ---

// The drawing steps of the tracked sequence.
struct orbitstep {
    cpoint from, image, to;  // z(n), f(z(n)), z(n+1) = f(z(n)) + c
};
orbitstep advance(recursion type, cpoint c, cpoint z);
// Whether z lies so far outside the mapped picture (or is no longer a
// finite number) that following it further shows nothing.
bool toolarge(const mapping& m, const region& r, cpoint z);

// --- pointing at a picture ---

// The point of the plane a pixel of the picture stands for.
cpoint pointat(const mapping& m, const region& r, int column, int row);
// A box dragged between two pixels is a box only when it is this wide and
// high at least; a smaller one is a click where the drag started.
constexpr int smallestbox = 4;
bool isbox(int x1, int y1, int x2, int y2);
// The region of a box between two pixels of the picture: centre and half
// sides from its corners, formed into a region as the region dialog forms
// one from typed numbers. Nothing when the reals no longer tell its sides
// apart (a box deep down in a zoom that went as far as they reach).
std::optional<region> boxregion(const mapping& m, const region& r, int x1, int y1, int x2, int y2);
// The kind's picture shows the region from now on; the picture before can be gone back to.
void zoomto(mandelstate& s, picturekind kind, const region& r);
// The Julia point from a click on the Mandelbrot-type picture; back leads
// to that picture again.
void juliafrom(mandelstate& s, cpoint c);
// The picture before the last zoom or Julia click, its region restored;
// nothing when there was none.
std::optional<picturekind> goback(mandelstate& s);
// The coordinates under the pointer over a picture of the region: the
// plane's x and y with 5 decimals, as the scales give them.
mw::pointermap picturemap(const mapping& m, const region& r);

// --- screens ---

// Where a graphics screen is drawn: the page, and the layout as the graphics
// mode numbers it (2: 640x480 with one page; 1: 640x350 with pages 0 and 1).
struct placement {
    int page = 0;
    int layout = 2;
};

// Where the pictures of a sequence stand and which of them is shown: both
// kinds on page 0, or in the two-page layout the first kind on page 0 and
// the other on page 1.
struct showing {
    int layout = 2;
    bool twopages = false;
    picturekind first = picturekind::mandelbrot;
    picturekind kind = picturekind::mandelbrot;  // shown now, on page
    int page = 0;
    bool drawn[2] = {false, false};  // the pages that hold a picture
    int pageof(picturekind k) const { return twopages && k != first ? 1 : 0; }
};

void opengraphics(int page, int layout);
void axesoverlay(const mandelstate& s, const region& r);
void parameterpanel(const mandelstate& s, picturekind kind, placement at);
void drawpicture(const mandelstate& s, picturekind kind);
// Overview, picture and key line of the kind shown; returns the key that ended the key line.
int picturesequence(mandelstate& s, showing& at);
// Returns the key that ended it: 'a', 'd', 'j' or 'w'. Meanwhile the
// pointer may zoom, choose a Julia point or go back: each draws its picture
// on its kind's page, which is then the one shown.
int keyline(mandelstate& s, showing& at);
void parameterdisplay(const mandelstate& s);
// Prints the screen as it stands, in black-and-white mode only.
void printhook(const mandelstate& s);

// --- text screens and dialogs ---

void titlescreen();
void menu(const mandelstate& s);
void mandelbrotdialog(mandelstate& s);
void juliadialog(mandelstate& s);
void juliapointdialog(mandelstate& s);
void regiondialog(mandelstate& s, picturekind kind);
void iterationdialog(mandelstate& s, picturekind kind);
void twopages(mandelstate& s);
void orbittracking(mandelstate& s);

inline const mw::programinfo info{.name = "mandel", .rounding = mw::halfrounding::toeven};
int run();

}  // namespace mandel
