// Pointer input for programs: where a click goes, what a program reads.
#include "pointer.h"

#include <algorithm>
#include <cmath>

#include "hardcopy.h"
#include "keyboard.h"
#include "printer.h"
#include "screenshot.h"
#include "state.h"

namespace mw {

namespace {

// --- what a click gives ---

bool small(const pointerevent& e) {
    return std::abs(e.x2 - e.x) < dragthreshold && std::abs(e.y2 - e.y) < dragthreshold;
}

void givekeys(const std::vector<int>& keys) {
    for (int k : keys) {
        if (k >= commandkey) {
            host().command(static_cast<hostcommand>(k - commandkey));
        } else {
            plat.in.keys.push_back(k);
            ++plat.in.keysin;
        }
    }
}

// False when the event meets nothing on the screen as it is and the program
// does not wait: it is kept for the program's next wait.
bool resolve(pointerevent e, bool waiting) {
    inputstate& in = plat.in;
    if (e.kind == pointerkind::drag && e.first && e.last && small(e)) e = {pointerkind::click, e.x, e.y, e.x, e.y};
    if (e.kind != pointerkind::drag) e.x2 = e.x, e.y2 = e.y, e.first = e.last = true;
    if (e.kind == pointerkind::click || e.kind == pointerkind::longpress) {
        std::vector<screenbutton> buttons;
        screenbuttons(buttons);
        if (const screenbutton* b = findbutton(buttons, e.x, e.y)) {
            givekeys(b->keys);
            return true;
        }
    }
    if (in.mode == pointermode::none) return waiting;
    if (e.kind == pointerkind::drag && in.mode == pointermode::picture) {
        if (e.first || !in.gathering) {
            in.gathering = true;
            in.gathered = e;
        }
        in.gathered.x2 = e.x2;
        in.gathered.y2 = e.y2;
        if (!e.last) return true;
        in.gathering = false;
        e = in.gathered;
        e.first = e.last = true;
        // A drag that came back where it started is a click, on a button too.
        if (small(e)) return resolve({pointerkind::click, e.x, e.y, e.x, e.y}, true);
    }
    // Bounded, so that a flood of events no program reads costs no memory.
    if (in.events.size() >= 256) in.events.pop_front();
    in.events.push_back({e, in.keysin});
    return true;
}

}  // namespace

// One at a time: a click is found on the screen as the program left it after
// the keys and events before it, as a user sees it who clicks after them. A
// click that meets nothing while the program is busy (a drawing that only
// looks for Escape) counts on the screen the program next waits with, as a
// key typed ahead does.
void takepointers(bool waiting) {
    Host& h = host();
    inputstate& in = plat.in;
    // The held clicks first, in their order, once the program waits.
    while (waiting && !in.held.empty() && in.keys.empty() && in.events.empty()) {
        pointerevent e = in.held.front();
        in.held.pop_front();
        resolve(e, true);
    }
    while (in.keys.empty() && in.events.empty()) {
        std::optional<pointerevent> e = h.takepointer();
        if (!e) return;
        // Behind a held click a click waits too, so that their order stays;
        // the buttons are not looked for at every look of a loop that draws.
        if (!in.held.empty() || !resolve(*e, waiting)) {
            if (in.held.size() >= 64) in.held.pop_front();
            in.held.push_back(*e);
        }
    }
}

bool heldpointer() { return !plat.in.held.empty(); }

int takeclickedkey() {
    int k = plat.in.keys.front();
    plat.in.keys.pop_front();
    ++plat.in.keysout;
    return k;
}

// --- what a program reads ---

pointerinput::pointerinput(pointermode mode) : before(plat.in.mode) { setpointermode(mode); }
pointerinput::~pointerinput() { setpointermode(before); }

void setpointermode(pointermode mode) {
    if (plat.in.mode == mode) return;
    plat.in.mode = mode;
    plat.in.events.clear();
    plat.in.gathering = false;
}

pointermode currentpointermode() { return plat.in.mode; }

lineentry::lineentry() { ++plat.in.lines; }
lineentry::~lineentry() { --plat.in.lines; }

input ReadInput() {
    endprintjob();
    for (;;) {
        serveprintkey();
        // An event comes after the keys clicked before it.
        if (!plat.in.events.empty() && plat.in.events.front().after <= plat.in.keysout) {
            input in;
            in.pointer = plat.in.events.front().event;
            plat.in.events.pop_front();
            plat.idlepolls = 0;
            return in;
        }
        int k;
        if (clickedkey()) {
            k = takeclickedkey();
        } else if (heldpointer()) {
            takepointers(true);
            continue;
        } else {
            host().show();
            k = host().takekey();
            if (k == pointerkey) {
                takepointers(true);
                continue;
            }
        }
        plat.idlepolls = 0;
        if (servedhostkey(k)) continue;
        return input{k & 0xFF, std::nullopt};
    }
}

bool InputPressed() {
    if (KeyPressed()) return true;
    return !plat.in.events.empty();
}

}  // namespace mw
