// The small kit every program uses: one key as it was pressed, a tone, the
// framed title banner, Escape for long work, the cells a pointer's stroke
// crosses.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mw {

// One key as pressed. An extended key (cursor and function keys) arrives as
// code 0 and its scan code; it counts once, so that a scan code (Ctrl+Home
// sends 119, a "w") never stands for a letter of a menu.
struct keypress {
    uint8_t ch = 0;     // the character; 0 for an extended key
    uint8_t scan = 0;   // the scan code of an extended key, else 0
    bool extended = false;
};
keypress readkeypress();

// readkeypress's character: 0 for an extended key.
int onekey();

// How long work (a drawing, a listing, a printout, a computation that may
// take longer than a moment) looks at the keyboard: every `every` units of
// its work, chosen so that a look comes at least every 10 ms. An Escape typed
// meanwhile, however many keys wait in front of it, is used up and stops the
// work from then on; other keys keep waiting in order for the questions after
// it. A scripted run whose keys are used up ends at the look.
class escapewatch {
public:
    explicit escapewatch(unsigned long every = 1) : every(every ? every : 1), left(this->every) {}
    // units more of the work are done: true once Escape has stopped it.
    bool stop(unsigned long units = 1) {
        if (units < left) {
            left -= units;
            return escaped;
        }
        left = every;
        return look();
    }
    // Looks now, whatever the count.
    bool look();
    // A pause of an animated drawing, in slices of at most 10 ms with a look
    // before each and after the last: true once Escape has stopped the work.
    bool pause(int ms);
    bool stopped() const { return escaped; }

private:
    bool escaped = false;
    unsigned long every;
    unsigned long left;
};

// Sounds hz for ms milliseconds, then silence.
void playtone(int hz, int ms);
// The tone that goes with a refused answer: 220 Hz for 200 ms.
void refusaltone();

// A title banner: four empty lines (or as many as given), then the lines (UTF-8 literals).
void writebanner(std::initializer_list<const char*> lines, int emptylines = 4);
// The banner, then one key. An extended key writes the whole banner once more
// below the first and its scan code is the answer.
int bannerkey(std::initializer_list<const char*> lines, int emptylines = 4);

// A cell of a grid of width x height pixels: column x div width, row y div
// height, both rounded down, so that cells left of or above pixel 0 count
// from -1 backwards.
struct gridcell {
    int column = 0, row = 0;
    bool operator==(const gridcell&) const = default;
};
// The cells a straight stroke from one pixel to another crosses, from the
// first on, none twice in a row: however fast the pointer moved between two
// reports, the stroke leaves no gap.
std::vector<gridcell> strokecells(int x1, int y1, int x2, int y2, int width, int height);

}  // namespace mw
