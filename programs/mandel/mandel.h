// mandel: Mandelbrot-type and Julia pictures of four recursions, with their
// dialogs, the screens around the pictures, two-page flipping between the two
// kinds and the step-by-step tracking of a single sequence.
#pragma once
#include <string>

#include "escape.h"
#include "host.h"

namespace mandel {

// The whole program's state, created when the program starts.
struct mandelstate {
    char type = '2';  // recursion type, '2' to '5'
    char kind = 'a';  // picture kind: 'a' Mandelbrot type, 'j' Julia
    region mregion, jregion;
    cpoint juliapoint;
    iteration mit, jit;  // per kind
    bool blackwhite = false;
    std::string displaymode = "farbig";
    int layout = 2;  // 2: 640x480 with one page; 1: 640x350 with two
    int page = 0;
    mapping map;
    int lastkey = 0;   // the key that ended the last key line or picture screen
    cpoint z0;         // start of the tracked sequence, kept between uses
};

// Loads every default of the recursion type into the state (and sets the type).
void loaddefaults(mandelstate& s, char type);

const region& regionof(const mandelstate& s, char kind);
const iteration& iterationof(const mandelstate& s, char kind);
// The picture of the given kind as the state describes it.
picturespec specof(const mandelstate& s, char kind);

// The drawing steps of the tracked sequence, apart from the screen.
struct orbitstep {
    cpoint from, image, to;  // z(n), f(z(n)), z(n+1) = f(z(n)) + c
};
orbitstep advance(char type, cpoint c, cpoint z);
// Whether z lies so far outside the mapped picture (or is no longer a
// finite number) that following it further shows nothing.
bool toolarge(const mapping& m, const region& r, cpoint z);

// Screens (picture side).
void opengraphics(int page, int layout);
void axesoverlay(mandelstate& s, const region& r);
void parameterpanel(mandelstate& s, char kind);
void drawpicture(mandelstate& s, char kind);
void picturesequence(mandelstate& s, char kind);
void keyline(mandelstate& s, char kind);
void parameterdisplay(mandelstate& s);
void printhook(const mandelstate& s);

// Text screens.
void titlescreen();
void menu(const mandelstate& s);
void mandelbrotdialog(mandelstate& s);
void juliadialog(mandelstate& s);
void juliapointdialog(mandelstate& s);
void regiondialog(mandelstate& s, char kind);
void iterationdialog(mandelstate& s, char kind);
void twopages(mandelstate& s);
void orbittracking(mandelstate& s);

inline const mw::programinfo info{"mandel"};
int run();

}  // namespace mandel
