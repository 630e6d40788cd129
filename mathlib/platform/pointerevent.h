// What pointer input (mouse, touch, pen) is made of, for the platform and its
// hosts: the events, the modes a screen takes them in, the places of its
// buttons and the mappings of its pictures. All in pixels of the screen as
// it is shown (the text screen as 640x400 with 8x16 cells, graphics 640x480
// or 640x350), origin top left. What a program calls is in run/pointer.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

enum class pointerkind : uint8_t {
    click,      // the left button, one finger, a pen: pressed and let go in one place
    rclick,     // the right button or two fingers
    drag,       // pressed at (x, y), moved, let go at (x2, y2)
    longpress,  // held in one place for half a second
};

struct pointerevent {
    pointerkind kind = pointerkind::click;
    int x = 0, y = 0;    // where it happened; where a drag started
    int x2 = 0, y2 = 0;  // where a drag ended (or its part, see pointermode::paint); else x, y
    // A drag in paint mode comes in parts as the pointer moves, each from the
    // end of the one before: first is set on the first part, last on the part
    // that ends with the release. A drag in picture mode is one event, both set.
    bool first = true, last = true;
};

// What the screen in front takes besides its hints.
enum class pointermode : uint8_t {
    none,     // nothing: a click off every hint is lost
    picture,  // clicks, right clicks, long presses, and a drag as one event from
              // press to release; the host shows a rubber band while it goes
    paint,    // the same, but a drag in parts as it goes, without a band (editors)
};

// A drag shorter than this either way is a click where it started.
constexpr int dragthreshold = 4;

// A picture whose pixels stand for a plane, for the coordinates under the pointer.
struct pointermap {
    int left = 0, top = 0, right = 639, bottom = 479;  // the picture's screen pixels, inclusive
    // The coordinates at the centres of the corner pixels (left, top) and (right, bottom).
    double xleft = 0, ytop = 0, xright = 1, ybottom = 1;
    std::string xname = "x", yname = "y";  // code page 437
    int decimals = 5;
    bool operator==(const pointermap&) const = default;
};

// A place of the shown screen that is a button, in screen pixels (inclusive).
struct buttonplace {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool operator==(const buttonplace&) const = default;
};

// What a host shows besides the screen: the buttons (for the hand), the
// pointer mode (for the band), the coordinate mappings of the visual page.
// Made by the platform on the program's thread; a host hands it on to the
// thread that shows the window.
struct pointerview {
    std::vector<buttonplace> buttons;
    pointermode mode = pointermode::none;
    std::vector<pointermap> maps;
    bool line = false;  // a typed line is being read
    bool operator==(const pointerview&) const = default;
};

// A key hint found in a line of text (code page 437): the characters
// first..last it stands on and the keys a click on it gives: key bytes, an
// extended key as 0 and its scan code, printkey, or a command of the host as
// commandkey + its number. whole: a menu's form, which makes the whole line
// its button where it is the line's only hint.
struct keyhint {
    int first = 0, last = 0;
    std::vector<int> keys;
    bool whole = false;
};

// A button's key that is a command of the host (hostcommand, host.h), not a key byte.
constexpr int commandkey = 0x300;

}  // namespace mw
