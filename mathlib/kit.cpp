/*
 * Builds small helpers on the platform's keyboard, sound and text calls and works out the grid
 * cells under a line. An extended key takes two ReadKey calls, and the key helpers read both so
 * that the scan code does not pass for the next key. Once a look has found Escape, later looks
 * leave the keyboard alone and pauses return at once.
 */
#include "kit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"

namespace mw {

keypress readkeypress() {
    keypress k;
    k.ch = static_cast<uint8_t>(ReadKey());
    if (k.ch == 0) {
        k.extended = true;
        k.scan = static_cast<uint8_t>(ReadKey());
    }
    return k;
}

int onekey() { return readkeypress().ch; }

bool escapewatch::look() {
    if (!escaped) escaped = takeescape();
    return escaped;
}

bool escapewatch::pause(int ms) {
    constexpr int slice = 10;
    // The look stands first in the condition, so it also runs after the last slice: 25 ms gives
    // delays of 10, 10 and 5 and four looks.
    for (int left = ms; !look() && left > 0; left -= slice) Delay(std::min(left, slice));
    return escaped;
}

void playtone(int hz, int ms) {
    Sound(hz);
    Delay(ms);
    NoSound();
}

void refusaltone() { playtone(220, 200); }

void writebanner(std::initializer_list<const char*> lines, int emptylines) {
    for (int i = 0; i < emptylines; ++i) WriteLn();
    for (const char* line : lines) WriteLn(utf8tocp437(line));
}

int bannerkey(std::initializer_list<const char*> lines, int emptylines) {
    writebanner(lines, emptylines);
    int key = ReadKey();
    if (key != 0) return key;
    writebanner(lines, emptylines);
    return ReadKey();
}

std::vector<gridcell> strokecells(int x1, int y1, int x2, int y2, int width, int height) {
    // Integer division rounds towards zero, so negatives are rounded by hand: -11 by 10 gives
    // -((11 + 9) / 10) = -2.
    auto down = [](long v, int by) { return static_cast<int>(v >= 0 ? v / by : -((-v + by - 1) / by)); };
    const long dx = long{x2} - x1, dy = long{y2} - y1;
    const long steps = std::max(std::labs(dx), std::labs(dy));
    std::vector<gridcell> cells;
    // One look per pixel along the longer direction: no cell can be stepped over.
    for (long i = 0; i <= steps; ++i) {
        const double t = steps ? static_cast<double>(i) / static_cast<double>(steps) : 0;
        const gridcell c{down(x1 + std::lround(t * static_cast<double>(dx)), width),
                         down(y1 + std::lround(t * static_cast<double>(dy)), height)};
        if (cells.empty() || !(cells.back() == c)) cells.push_back(c);
    }
    return cells;
}

}  // namespace mw
