// chaosgame: its two parts, the scribble of lines and the triangle of points.
#include "chaosgame.h"

#include <limits>

#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace chaosgame {

namespace {

const part lines{
    {"+++++++++++++++ Einführung ins Chaos +++++++++++++++++++++", "",
     "                     1. T E I L                           ", "", "", "",
     "Es wird stets eine der drei Ecken zufällig ausgewählt, und",
     "dann in der gewählten Richtung der halbe Weg eingezeichnet."},
    "nächsterStrich:  ret",
    true,
    true,
    "   Halt: ret ",
    500,
    {"Dies ist das", "absolute", "C h a o s ."},
    50,
    std::numeric_limits<long>::max(),
    "zweiter Teil    : z ",
    'z',
};

// The single points are not counted: the message waits for the thousandth
// fast one. Slow while the triangle is forming, then as fast as it goes.
const part points{
    {"++++++++++++++ Einführung ins Chaos ++++++++++++++++++++", "",
     "                    2. T E I L                       ", "",
     "++++Nun werden nur noch die Endpunkte hell markiert.++++"},
    "nächsterPunkt:  ret",
    false,
    false,
    nullptr,
    1000,
    {"Dies ist das", "S i e r p i n s k i -", "Dreieck."},
    20,
    1000,
    "   Ende: e ",
    'e',
};

}  // namespace

int run() {
    chaosgamestate s;
    LstOpen();
    Randomize();
    // The screen is opened once to learn its size.
    graphstart();
    s.maxx = GetMaxX();
    s.maxy = GetMaxY();
    CloseGraph();
    ClrScr();
    setupcorners(s);
    // Leaving graphics clears the text screen for the second part.
    for (const part* pt : {&lines, &points}) {
        introduce(*pt);
        playpart(s, *pt);
    }
    return 0;
}

}  // namespace chaosgame
