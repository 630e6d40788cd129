// recfrac: a gallery of recursive fractals drawn with the turtle. The path
// fractals replace every step of a short path by the whole figure one stage
// lower; the attachment fractals grow by hanging smaller copies of themselves
// at the ends of their branches. Any stage can be drawn, the measuring grid
// laid over the picture, the picture printed; Escape stops a long drawing.
//
// Keys: main menu r (path fractals), a (attachment fractals), x (grid), e (end);
// in the fractal menus a letter or digit draws, z goes back; after a picture
// j prints, any other key closes it.
#pragma once
#include <cstdint>
#include <functional>

#include "kit.h"
#include "platform/host.h"

namespace recfrac {

inline const mw::programinfo info{"recfrac"};

// Every picture of both menus; none for a key that names no fractal.
enum class fractal : uint8_t {
    // the path fractals
    zweig, sparzweig, runderzweig, runderzweig2, dolde1, dolde2, wedel, koch, schneeflocke,
    kocheng, kochengquadrat, quadrokoch, varnekquadro, busch, blatt, nadelbaum, tanne, kreuz1, kreuz2,
    // the attachment fractals and the two plain figures
    hfraktal, baum, ternbaum, kamm, naturbaum, naturbaumzufall, waagbaum, baum90, linie, flaeche,
    none,
};

// The recursive drawing procedures. Several pictures share one (the
// snowflake is three Koch curves, both natural trees are one procedure), and
// some procedures call another one a level lower (sparzweig as a stem).
enum class procedure : uint8_t {
    zweig, sparzweig, runderzweig, runderzweig2, dolde1, dolde2, wedel, koch, kocheng, quadrokoch,
    varnekquadro, busch, blatt, nadelbaum, tanne, kreuz1, kreuz2,
    hfraktal, baum, ternbaum, kamm, waagbaum, naturbaum,
};
constexpr int procedurecount = static_cast<int>(procedure::naturbaum) + 1;

// The picture state: what the set-up of a fractal works out for a stage.
struct picturestate {
    fractal which = fractal::none;
    int16_t stage = 1;
    int16_t L = 0;   // step length of the path fractals; G of the comb and the line figure
    int16_t A = 40;  // angle in degrees
    double d = 0;    // angle correction of the two curved branches
};

// The deepest stage the dialog lets through.
constexpr int maxstage = 32767;

// --- model (model.cpp) ---

// (maxx - 60) divided by 3 stage times and rounded; stage 4 gives 8, stage 5 gives 2.
int16_t baselength(int stage, int maxx);
// The base length, then the fractal's own rules for L, A and d.
picturestate setup(fractal which, int16_t stage, int maxx, int maxy);

// What a drawing reports while it runs, for tests and measurements, and what
// stops it (the gallery's Escape); without a stop it runs to its end.
struct drawhooks {
    // Looked at every few thousand instructions; true ends the drawing at once.
    std::function<bool()> stop;
    // A level starts: its procedure, its level and its step length.
    std::function<void(procedure, int level, int length)> entered;
    // A step has been made: its length and where it ended, in the colour it was drawn.
    std::function<void(double length, int x, int y, int colour)> stepped;
};

// Draws the fractal from a cleared graphics screen (heading 0, colour 15,
// thin lines). False when the drawing was stopped (by hooks.stop) before its end.
bool drawfractal(const picturestate& p, const drawhooks& hooks = {});

// --- the program's state ---

// Made fresh for every run.
struct recfracstate {
    int16_t stage = 1;       // the last stage entered
    bool gridwanted = false;
    int16_t gridwidth = 48;  // pixels
};

// --- dialogs (dialogs.cpp) ---

// The menu key of a picture; both menus share one set of keys.
fractal fractalfor(int key);
void mainmenu();
void pathmenu();
void attachmentmenu();
void griddialog(recfracstate& st);
// The stage for the picture of the key.
void askstage(recfracstate& st, int key);

// Hooks that stop a drawing at an Escape, wherever it waits among the keys
// typed ahead; the other keys stay for the questions after the picture.
drawhooks stoppedbyescape();

// --- screens (screens.cpp) ---

// The picture of the key at the stage asked for, the grid if wanted, then
// j prints it and any other key closes it.
void showpicture(recfracstate& st, int key);

// --- the program (recfrac.cpp) ---

int run();

}  // namespace recfrac
