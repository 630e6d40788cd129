// chaosgame: the chaos game. From a corner of a triangle, again and again one
// of the three corners is picked at random and half the way towards it is
// gone: drawn as lines this is a scribble, marked as points the Sierpinski
// triangle appears.
#pragma once
#include <vector>

#include "platform/host.h"

namespace chaosgame {

inline const mw::programinfo info{"chaosgame"};

struct point {
    int x, y;
    bool operator==(const point&) const = default;
};

struct chaosgamestate {
    int maxx = 0, maxy = 0;  // GetMaxX and GetMaxY of the graphics screen
    int side = 0;            // of the triangle, in pixels
    point corner[3]{};       // bottom left, bottom right, apex
    point p{};               // the current point
    long counter = 0;
};

// One part of the game: the same rounds, with lines or with points, told by
// its texts (UTF-8) and the pace of its fast run.
struct part {
    std::vector<const char*> intro;  // after three empty lines
    const char* nextstep;                      // the key hint of the step-by-step run
    bool asline;
    bool countsslowsteps;  // whether the steps one key each count towards the message
    const char* halt;      // shown as the fast run starts, or none
    long messageat;        // the count at which the message appears
    const char* message[3];
    int delayms;     // after each fast step ...
    long slowuntil;  // ... while the count is below this
    const char* endhint;
    int endkey;  // leaves the part after a run
};

// --- model (model.cpp) ---

// The triangle for the screen size in maxx and maxy.
void setupcorners(chaosgamestate& s);
// Halfway from p to c, each coordinate rounded with halves away from zero.
point halfway(point p, point c);

// --- dialogs (dialogs.cpp) ---

// The part's text screen, until a key.
void introduce(const part& pt);
// After a fast run: Enter (the key that stopped the run may be its first),
// then the key that decides how to go on, printing first on "j".
int askafterrun();

// --- screens (screens.cpp) ---

// One move towards a corner picked at random; drawn as a line from the
// current position or marked as a point.
void chaosstep(chaosgamestate& s, bool asline);
// Rounds of the part on the graphics screen until its end key.
void playpart(chaosgamestate& s, const part& pt);

// --- the program (chaosgame.cpp) ---

int run();

}  // namespace chaosgame
