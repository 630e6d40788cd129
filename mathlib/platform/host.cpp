#include "host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crt.h"
#include "cp437.h"
#include "headless.h"
#include "state.h"

namespace mw {

platformstate plat;
std::atomic<bool> framewanted{false};
unsigned long drawcounter = 0;

namespace {
// Stands in before any run has started, so that a stray call has somewhere to go.
class nohost final : public Host {
public:
    int takekey() override { halt(3); }
    bool keyready() override { return false; }
};
nohost fallbackhost;
}  // namespace

Host& host() { return plat.host ? *plat.host : fallbackhost; }

uint32_t Host::clockseed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// programhalt does not derive from std::exception, so a program that catches those still lets it
// through.
void halt(int code) { throw programhalt{code}; }

void fatal(const std::string& message) {
    if (plat.g.active) {
        // Back to a cleared text screen, as a mode switch leaves it, so the message stands alone.
        host().leavinggraphics();
        for (textcell& c : plat.t.cells) c = textcell{};
        plat.t.x = plat.t.y = 1;
    }
    // Cleared after leavinggraphics, which needs the page, and before halt, so that runprogram
    // does not hand over the same picture twice.
    plat.g.active = false;
    plat.g.initialised = false;
    WriteLn(message);
    std::fprintf(stderr, "%s\n", cp437toutf8(message).c_str());
    host().show();
    halt(1);
}

void resetplatform(Host* h) {
    closeprinter();
    plat = platformstate{};
    plat.host = h;
    framewanted.store(false, std::memory_order_relaxed);
}

int runprogram(Host& h, const programfn& program) {
    resetplatform(&h);
    h.begin();
    int code = 0;
    try {
        code = program();
    } catch (const programhalt& e) {
        code = e.code;
    } catch (const std::exception& e) {
        // Ending here, not in std::terminate, keeps the dumps and the printer
        // file of the run and lets the window say what happened.
        std::fprintf(stderr, "program error: %s\n", e.what());
        code = 1;
    }
    NoSound();
    if (plat.g.active) h.leavinggraphics();
    h.finish(code);
    closeprinter();
    plat.host = nullptr;
    return code;
}

void snapshot(frame& f) {
    const graphstate& g = plat.g;
    f.graphics = g.active;
    // In text mode the size and pixels of f keep their former values; readers must look at
    // graphics first.
    if (g.active) {
        f.width = g.width;
        f.height = g.height;
        f.bkcolour = g.bkcolour;
        const std::vector<uint8_t>& page = g.pages[g.visualpage];
        f.pixels.assign(page.begin(), page.end());
    }
    std::memcpy(f.text.data(), plat.t.cells, sizeof plat.t.cells);
    f.cursorx = plat.t.x;
    f.cursory = plat.t.y;
}

int hostmain(int argc, char** argv, const char* name, const programfn& program) {
    (void)argc;
    (void)argv;
    const char* which = std::getenv("MW_HOST");
    if (which && std::strcmp(which, "headless") == 0) {
        headlesshost h = headlesshost::fromenvironment();
        return runprogram(h, program);
    }
    return runwindow(name, program);
}

}  // namespace mw
