#include "host.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp437.h"
#include "crt.h"
#include "cups.h"
#include "state.h"

namespace mw {

platformstate plat;

namespace {
// Stands in before any run has started, so that a stray call has somewhere to go.
class nohost final : public Host {
public:
    int takekey() override { halt(3); }
    bool keyready() override { return false; }
    int peekkey() override { return -1; }
};
nohost fallbackhost;
}  // namespace

turtlestate& runturtle() { return plat.turtle; }

Host& host() { return plat.host ? *plat.host : fallbackhost; }

uint32_t Host::clockseed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

hostsettings hostsettings::fromenvironment() {
    auto get = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
    hostsettings s;
    s.host = get("MW_HOST");
    s.printer = get("MW_PRINTER");
    s.printdir = get("MW_PRINTDIR");
    s.keys = get("MW_KEYS");
    s.dump = get("MW_DUMP");
    s.seed = get("MW_SEED");
    s.record = get("MW_RECORD");
    s.threads = get("MW_THREADS");
    s.simd = get("MW_SIMD");
    s.film = get("MW_FILM");
    s.fullscreen = get("MW_FULLSCREEN");
    s.komma = get("MW_KOMMA");
    s.windowsize = get("MW_WINDOWSIZE");
    s.windowsizefd = get("MW_WINDOWSIZE_FD");
    s.pictureformat = get("MW_BILDFORMAT");
    // Cleared in a shell (MW_BILDFORMAT=): the settings' choice, as if it were not set.
    if (s.pictureformat && s.pictureformat->empty()) s.pictureformat.reset();
    return s;
}

std::optional<pictureformat> pictureformatnamed(const std::string& word) {
    if (word == "png") return pictureformat::png;
    if (word == "png+svg") return pictureformat::pngsvg;
    if (word == "pdf") return pictureformat::pdf;
    return std::nullopt;
}

const char* pictureformatword(pictureformat f) {
    switch (f) {
        case pictureformat::png: return "png";
        case pictureformat::pdf: return "pdf";
        default: return "png+svg";
    }
}

std::optional<uint32_t> hostsettings::seednumber(const char* fallback) const {
    if (!seed) return std::nullopt;
    const std::string& v = *seed;
    uint64_t n = 0;
    bool number = !v.empty() && v.size() <= 10;
    for (char ch : v) {
        if (ch < '0' || ch > '9') number = false;
        if (number) n = n * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (number && n <= UINT32_MAX) return static_cast<uint32_t>(n);
    std::fprintf(stderr, "MW_SEED=%s ist keine ganze Zahl von 0 bis %u; die Zufallszahlen beginnen mit %s.\n", v.c_str(),
                 static_cast<unsigned>(UINT32_MAX), fallback);
    return std::nullopt;
}

void preparehostprocess() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, which is this one.
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) ::close(null);
    }
    // EPIPE and EFBIG reach the writers, which say so and go on; the signals would end the run with its work.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

void halt(int code) { throw programhalt{code}; }

void fatal(const std::string& message) {
    if (plat.g.active) {
        // Back to a cleared text screen, as a mode switch leaves it, so the message stands alone.
        host().leavinggraphics();
        for (textcell& c : plat.t.cells) c = textcell{};
        plat.t.x = plat.t.y = 1;
    }
    plat.g.active = false;
    plat.g.initialised = false;
    WriteLn(message);
    std::fprintf(stderr, "%s\n", cp437toutf8(message).c_str());
    host().show();
    halt(1);
}

void resetplatform(Host* h, const programinfo& info) {
    closeprinter();
    // What the last run kept goes first, while the platform it may still use is whole.
    plat.runslots.clear();
    plat = platformstate{};
    plat.host = h;
    plat.program = info;
    plat.turtle.rounding = info.rounding;
    if (h) {
        runsetup s = h->setup();
        if (iscupsprinter(s.printer, plat.p.cupsdest))
            plat.p.cups = true;
        else
            plat.p.path = s.printer;
        plat.p.printdir = s.printdir;
        plat.t.recording = s.recording;
        plat.t.transcriptlimit = s.transcriptlimit ? s.transcriptlimit : SIZE_MAX;
        plat.p.recording = s.recording;
        plat.p.recordpath = s.printerrecord;
        plat.threads = s.threads;
        plat.simd = s.simd;
        plat.t.decimalcomma = s.decimalcomma;
        plat.picturedir = s.picturedir;
        plat.pictures = s.pictures;
    }
    if (h) h->framewanted.store(false, std::memory_order_relaxed);
}

namespace {

template <class F>
void ending(const char* what, F&& step) noexcept {
    try {
        step();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Am Ende des Laufs, %s: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "Am Ende des Laufs, %s: nicht fertig geworden\n", what);
    }
}

}  // namespace

int runprogram(Host& h, const programinfo& info, const programfn& program) {
    resetplatform(&h, info);
    h.begin();
    int code = 0;
    try {
        code = program();
    } catch (const programhalt& e) {
        code = e.code;
    } catch (const std::exception& e) {
        // Ending here, not in std::terminate, keeps the dumps and the printer
        // file of the run and lets the window say what happened.
        std::fprintf(stderr, "Programmfehler: %s\n", e.what());
        code = 1;
    }
    // The end of a run never throws, even short of memory: what cannot be
    // finished is said and passed over, and the rest is still written.
    ending("Ton", [] { NoSound(); });
    ending("Bild", [&] {
        if (plat.g.active) h.leavinggraphics();
    });
    ending("Dump", [&] {
        runresult result;
        result.exitcode = code;
        result.transcript = std::move(plat.t.transcript);
        result.printer = std::move(plat.p.bytes);
        snapshot(result.screen);
        h.finish(result);
    });
    ending("Drucker", [] { closeprinter(); });
    plat.host = nullptr;
    return code;
}

bool drawnsincelastpoll() { return plat.drawcounter != plat.drawsatpoll; }

long idlepoll() {
    if (drawnsincelastpoll()) {
        plat.drawsatpoll = plat.drawcounter;
        plat.idlepolls = 0;
    } else {
        ++plat.idlepolls;
    }
    return plat.idlepolls;
}

const std::optional<std::string>& threadsetting() { return plat.threads; }
const std::optional<std::string>& simdsetting() { return plat.simd; }

int runhelpers(const helperjob& job, const std::function<void(int, const uint8_t*)>& deliver,
               const std::function<bool()>& stop) {
    return plat.host ? plat.host->helpers(job, deliver, stop) : -1;
}

size_t newrunslot() {
    static size_t slots = 0;
    return slots++;
}

std::shared_ptr<void>& runslot(size_t slot) {
    if (plat.runslots.size() <= slot) plat.runslots.resize(slot + 1);
    return plat.runslots[slot];
}

void snapshot(frame& f) {
    const graphstate& g = plat.g;
    f.graphics = g.active;
    if (g.active) {
        f.page.width = g.width;
        f.page.height = g.height;
        f.page.bkcolour = g.bkcolour;
        const std::vector<uint8_t>& page = g.pages[g.visualpage];
        f.page.pixels.assign(page.begin(), page.end());
    }
    f.markx1 = g.markx1, f.marky1 = g.marky1, f.markx2 = g.markx2, f.marky2 = g.marky2;
    std::memcpy(f.text.data(), plat.t.cells, sizeof plat.t.cells);
    f.cursorx = plat.t.x;
    f.cursory = plat.t.y;
}


}  // namespace mw
