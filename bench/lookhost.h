// A host for measuring how long work looks at the keyboard: a key script
// drives the program as on the headless host, every look of long work
// (takeescape) is timed, and an Escape is typed once the work has run a given
// time. "Longest gap" is the longest time between two looks, or from the
// program's last key before the work to its first look.
//
// What the looking costs: the same work once with the headless host's looks
// and once with looks that cost nothing (answered at once, no key looked at);
// the rest of the looking, a counter per unit of work, is the same in both.
#pragma once

#include <algorithm>
#include <chrono>
#include <string_view>

#include "headless/headless.h"
#include "platform/host.h"

namespace bench {

class lookinghost final : public mw::Host {
public:
    using clock = std::chrono::steady_clock;

    explicit lookinghost(std::string_view keys) : inner(keys) {}

    double escapeafter = -1;  // seconds of work before an Escape comes; negative: never
    bool freelooks = false;   // the looks answer at once without looking at any key

    long looks = 0;
    double longestgap = 0;  // seconds
    bool escaped = false;

    // The work starts now (the program's last key was just taken).
    void restart() { start = last = clock::now(); }

    // Nothing kept: a long listing or printout costs no memory here. The
    // threads as MW_THREADS asks.
    mw::runsetup setup() const override {
        mw::runsetup r;
        r.threads = mw::hostsettings::fromenvironment().threads;
        return r;
    }
    int takekey() override {
        int k = inner.takekey();
        restart();
        return k;
    }
    bool keyready() override {
        bool ready = inner.keyready();
        if (ready) restart();
        return ready;
    }
    int peekkey() override { return inner.peekkey(); }
    bool printrequested() override { return inner.printrequested(); }
    void delay(int ms) override { inner.delay(ms); }
    void leavinggraphics() override { inner.leavinggraphics(); }
    void finish(const mw::runresult& r) override { inner.finish(r); }
    uint32_t clockseed() override { return 1; }

    bool takeescape() override {
        const auto now = clock::now();
        longestgap = std::max(longestgap, std::chrono::duration<double>(now - last).count());
        last = now;
        ++looks;
        if (!escaped && escapeafter >= 0 && std::chrono::duration<double>(now - start).count() >= escapeafter) {
            escaped = true;
            return true;
        }
        return freelooks ? false : inner.takeescape();
    }

    mw::headlesshost inner;

private:
    clock::time_point start = clock::now(), last = clock::now();
};

}  // namespace bench
