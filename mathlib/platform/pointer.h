// Pointer input: mouse, touch and pen, in pixels of the screen as it is shown
// (the text screen as 640x400 with 8x16 cells, graphics 640x480 or 640x350),
// origin top left.
//
// Every key hint the screen shows is a button: a click (or tap) on it gives
// its key exactly as if it had been typed, through ReadKey, KeyPressed and
// the Escape rule of long drawings alike. A program need do nothing for that.
// A click elsewhere gives nothing, unless the program has said that the
// screen in front takes pointer input (pointerinput below); then it reaches
// the program as a pointerevent, read with ReadInput.
//
// Feedback (the hand over a button, a pressed button shown inverted, the
// rubber band of a drag, the coordinates under the pointer) is the host's:
// nothing of it is in the screen a program reads back, nor in any dump,
// screenshot, print or film.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// While it lives, the screen takes pointer input in the given mode; the mode
// before comes back when it goes. Pointer events that have come but were not
// read are dropped when the mode changes.
class pointerinput {
public:
    explicit pointerinput(pointermode mode = pointermode::picture);
    ~pointerinput();
    pointerinput(const pointerinput&) = delete;
    pointerinput& operator=(const pointerinput&) = delete;

private:
    pointermode before;
};
void setpointermode(pointermode mode);
pointermode currentpointermode();

// One thing the user did: a key byte as ReadKey gives it (an extended key
// as 0, its scan code at the next read), or a pointer event.
struct input {
    int key = -1;                         // -1: no key, a pointer event
    std::optional<pointerevent> pointer;  // set when key is -1
    bool iskey() const { return key >= 0; }
};
// Waits for a key or a pointer event (the print key is served on the way, as
// by ReadKey). Without pointer input it is ReadKey.
input ReadInput();
// Whether ReadInput would return at once: KeyPressed, or a pointer event waits.
bool InputPressed();

// The coordinates under the pointer: a picture whose pixels stand for a
// plane. The host shows "x = -0.75123  y = 0.10345" after the program's title
// while the pointer is over the picture. A mapping belongs to the graphics
// page it is added on and goes when that page is cleared (ClearDevice,
// ClearViewPort over it, a mode switch, CloseGraph).
struct pointermap {
    int left = 0, top = 0, right = 639, bottom = 479;  // the picture's screen pixels, inclusive
    // The coordinates at the centres of the corner pixels (left, top) and (right, bottom).
    double xleft = 0, ytop = 0, xright = 1, ybottom = 1;
    std::string xname = "x", yname = "y";  // code page 437
    int decimals = 5;
};
void addpointermap(const pointermap& map);
void clearpointermaps();
// The text for the pixel (x, y) of the shown screen, in UTF-8; empty when no
// mapping covers it. The topmost (last added) mapping wins.
std::string pointertext(const std::vector<pointermap>& maps, int x, int y);

// --- what a host needs ---

// A place of the shown screen that is a button, in screen pixels (inclusive).
struct buttonplace {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What the host shows besides the screen: the buttons (for the hand), the
// pointer mode (for the band), the coordinate mappings of the visual page.
// Made by the platform on the program's thread; a host hands it on to the
// thread that shows the window.
struct pointerview {
    std::vector<buttonplace> buttons;
    pointermode mode = pointermode::none;
    std::vector<pointermap> maps;
};
// The view of the screen as it is now.
void currentpointerview(pointerview& view);

// A key hint found in a line of text (code page 437): the characters
// first..last it stands on and the keys a click on it gives: key bytes, an
// extended key as 0 and its scan code, printkey, or a command of the host as
// commandkey + its number (host.h). whole: a menu's form, which makes the
// whole line its button where it is the line's only hint.
constexpr int commandkey = 0x300;
struct keyhint {
    int first = 0, last = 0;
    std::vector<int> keys;
    bool whole = false;
};
std::vector<keyhint> findhints(std::string_view line);

// The button at a pixel of the screen as it is now, in the same order of
// precedence as a click; nothing when no button is there.
std::optional<buttonplace> buttonat(int x, int y);

}  // namespace mw
