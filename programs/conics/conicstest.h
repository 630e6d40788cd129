// What the tests of conics share: one picture drawn in-process from the
// program's defaults, with the time its pauses took on the virtual clock.
#pragma once
#include <string>
#include <type_traits>

#include "conics.h"
#include "coords.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "plotcycle.h"
#include "turtle.h"

namespace conics::test {

struct drawing {
    mw::picture pic;
    long ms = 0;  // the pauses of the drawing
    int code = -1;
};

// A step of a test, handed the record of the run when it takes one.
template <class Step>
void take(Step& step, conicsstate& s) {
    if constexpr (std::is_invocable_v<Step&, conicsstate&>)
        step(s);
    else
        step();
}

inline void nosetup() {}

// The settings and parameters at their defaults, then setup (in the text
// screen), then graphics opened as the cycle opens it, the axes, and body.
template <class Body, class Setup = void (*)()>
drawing draw(Body body, Setup setup = nosetup, const std::string& keys = "") {
    // One key more waits unread, so that the drawing's looks at the keyboard
    // find keys but no Escape and go on to its end.
    mw::headlesshost h(keys + "x");
    drawing d;
    d.code = mw::runprogram(h, info, [&] {
        mw::plotstart({});
        conicsstate s;
        take(setup, s);
        mw::graphstart();
        mw::drawaxes({});
        long start = h.elapsedms();
        take(body, s);
        d.ms = h.elapsedms() - start;
        mw::frame f;
        mw::snapshot(f);
        d.pic = f.page;
        return 0;
    });
    return d;
}

// Without the axis cross, so that only the drawing's own pixels are inked.
inline void noaxes() { mw::plot().axesmode = mw::axesform::none; }

inline bool has(const mw::picture& p, int colour) {
    for (uint8_t c : p.pixels)
        if (c == colour) return true;
    return false;
}

}  // namespace conics::test
