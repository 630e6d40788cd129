// chaosgame: the chaos game. From a corner of a triangle, again and again one
// of the three corners is picked at random and half the way towards it is
// gone: drawn as lines this is a scribble, marked as points the Sierpinski
// triangle appears.
#pragma once
#include "platform/host.h"

namespace chaosgame {

inline const mw::programinfo info{"chaosgame", mw::fixeddriverpath};

struct point {
    int x, y;
    bool operator==(const point&) const = default;
};

struct chaosstate {
    int maxx = 0, maxy = 0;  // GetMaxX and GetMaxY of the graphics screen
    int side = 0;            // of the triangle, in pixels
    point corner[3]{};       // bottom left, bottom right, apex
    point p{};               // the current point
    long counter = 0;
};

// The triangle for the screen size in maxx and maxy.
void setupcorners(chaosstate& s);
// Halfway from p to c, each coordinate rounded with halves away from zero.
point halfway(point p, point c);
// One move towards a corner picked at random; drawn as a line from the
// current position or marked as a point.
void chaosstep(chaosstate& s, bool asline);

int run();

}  // namespace chaosgame
