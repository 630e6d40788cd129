// Pointer input for programs: mouse, touch and pen, in pixels of the screen as
// it is shown (the text screen as 640x400 with 8x16 cells, graphics 640x480 or
// 640x350), origin top left.
//
// Every key hint the screen shows is a button: a click (or tap) on it gives
// its key exactly as if it had been typed, through ReadKey, KeyPressed and
// the Escape rule of long drawings alike. A program need do nothing for that
// (buttons.h says which texts are hints). A click elsewhere gives nothing,
// unless the program has said that the screen in front takes pointer input
// (pointerinput below); then it reaches the program as a pointerevent, read
// with ReadInput.
//
// Feedback (the hand over a button, a pressed button shown inverted, the
// rubber band of a drag, the coordinates under the pointer) is the host's:
// nothing of it is in the screen a program reads back, nor in any dump,
// screenshot, print or film.
#pragma once
#include <optional>

#include "buttons.h"
#include "pointerevent.h"

namespace mw {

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
// by ReadKey). A pointer event comes after the keys clicked before it.
input ReadInput();
// Whether ReadInput would return at once: KeyPressed, or a pointer event waits.
bool InputPressed();

// While it lives, the program reads a typed line: a browser on a touch
// screen brings up the device's own keyboard when the screen is tapped.
class lineentry {
public:
    lineentry();
    ~lineentry();
    lineentry(const lineentry&) = delete;
    lineentry& operator=(const lineentry&) = delete;
};

// Takes the pointer events at the front of the host's input, one at a time
// while nothing taken before waits to be read: a click on a button becomes
// its key, the others go to the program or are dropped. The keyboard's reads
// and polls do it on their way; a ReadKey passes over unread pointer events.
void takepointers(bool waiting = false);
// A click taken while the program was busy waits for its next wait.
bool heldpointer();

}  // namespace mw
