// chaosgame's model: the triangle and the halfway step. No screen.
#include <cmath>

#include "chaosgame.h"

namespace chaosgame {

void setupcorners(chaosgamestate& s) {
    // 1.7 stands for the square root of 3: the triangle is nearly equilateral
    // and fills the screen's height less a margin of 10 pixels at each edge.
    s.side = static_cast<int>(std::lround(2.0 * (s.maxy - 20) / 1.7));
    double left = (s.maxx - s.side) / 2.0;
    s.corner[0] = {static_cast<int>(std::lround(left)), s.maxy - 10};
    s.corner[1] = {static_cast<int>(std::lround(left + s.side)), s.maxy - 10};
    s.corner[2] = {static_cast<int>(std::lround(left + s.side / 2.0)), 10};
}

point halfway(point p, point c) {
    return {static_cast<int>(std::lround((c.x + p.x) / 2.0)), static_cast<int>(std::lround((c.y + p.y) / 2.0))};
}

}  // namespace chaosgame
