// chaosgame: its two parts, the scribble of lines and the triangle of points.
#include "chaosgame.h"

#include <limits>

#include "platform/platform.h"
#include "turtle.h"

using namespace mw;

namespace chaosgame {

namespace {

const part lines{
    .intro = {"+++++++++++++++ Einführung ins Chaos +++++++++++++++++++++", "",
              "                     1. T E I L                           ", "", "", "",
              "Es wird stets eine der drei Ecken zufällig ausgewählt, und",
              "dann in der gewählten Richtung der halbe Weg eingezeichnet."},
    .nextstep = "nächsterStrich:  ret",
    .asline = true,
    .countsslowsteps = true,
    .halt = "   Halt: ret ",
    .messageat = 500,
    .message = {"Dies ist das", "absolute", "C h a o s ."},
    .delayms = 50,
    .slowuntil = std::numeric_limits<long>::max(),
    .endhint = "zweiter Teil    : z ",
    .endkey = 'z',
};

// The single points are not counted: the message waits for the thousandth
// fast one. Slow while the triangle is forming, then as fast as it goes.
const part points{
    .intro = {"++++++++++++++ Einführung ins Chaos ++++++++++++++++++++", "",
              "                    2. T E I L                       ", "",
              "++++Nun werden nur noch die Endpunkte hell markiert.++++"},
    .nextstep = "nächsterPunkt:  ret",
    .asline = false,
    .countsslowsteps = false,
    .halt = nullptr,
    .messageat = 1000,
    .message = {"Dies ist das", "S i e r p i n s k i -", "Dreieck."},
    .delayms = 20,
    .slowuntil = 1000,
    .endhint = "   Ende: e ",
    .endkey = 'e',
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
