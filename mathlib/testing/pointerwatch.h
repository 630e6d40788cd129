// A host around a headless host that notes, at every wait for a key, what
// the window would show after its title with the pointer resting on one
// pixel: the coordinates of the picture there, or nothing. Every call of
// the Host interface goes on to the headless host.
#pragma once
#include <string>
#include <vector>

#include "headless/headless.h"
#include "platform/platform.h"

namespace mw::testing {

class pointerwatch final : public Host {
public:
    pointerwatch(headlesshost& inner, int x, int y) : inner(inner), x(x), y(y) {}
    std::vector<std::string> texts;  // one for each key taken, in order

    runsetup setup() const override { return inner.setup(); }
    void begin() override { inner.begin(); }
    int takekey() override {
        pointerview v;
        currentpointerview(v);
        texts.push_back(pointertext(v.maps, x, y));
        return inner.takekey();
    }
    bool keyready() override { return inner.keyready(); }
    int peekkey() override { return inner.peekkey(); }
    bool takeescape() override { return inner.takeescape(); }
    void show() override { inner.show(); }
    void sound(int hz) override { inner.sound(hz); }
    void nosound() override { inner.nosound(); }
    void delay(int ms) override { inner.delay(ms); }
    void leavinggraphics() override { inner.leavinggraphics(); }
    uint32_t clockseed() override { return inner.clockseed(); }
    void notice(const mw::notice& n) override { inner.notice(n); }
    void finish(const runresult& result) override { inner.finish(result); }
    bool printrequested() override { return inner.printrequested(); }
    bool fullscreen() override { return inner.fullscreen(); }
    std::optional<pointerevent> takepointer() override { return inner.takepointer(); }
    void command(hostcommand what) override { inner.command(what); }

private:
    headlesshost& inner;
    int x, y;
};

}  // namespace mw::testing
