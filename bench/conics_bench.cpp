// How fast conics draws: every entry of its stock headless, at delay 0 and at
// delay 100 (the pauses only count on the headless host's virtual clock, so
// both show the drawing's own cost), in milliseconds per entry; one hyperbola
// at 1 pixel per unit (four branches of about 31 000 steps each) in steps per
// second; and the ring pattern against a plain loop.
//
// The ring pattern works out sin²x + y² and the parity of its rounded value for
// every pixel, column after column, and hands each pixel to PutPixel on the
// headless screen. The plain loop does the same arithmetic over the same
// pixels in the same order written out in one function, with the same
// PutPixel calls: the program's routines may cost at most 1.2 times that. The
// comparison after the benchmarks judges it on the fastest of alternating
// runs, checks that all make the same picture, shows the plain loop into
// memory beside it (what PutPixel itself costs), and sets the exit code (1
// when the bar is missed).
#include "benchmain.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../programs/conics/conics.h"
#include "coords.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "plotcycle.h"
#include "turtle.h"

namespace {

using clock = std::chrono::steady_clock;
using namespace conics;

constexpr double costbar = 1.2;

// Runs fn inside conics on the headless host, the picture's start done as the
// cycle does it: settings and parameters at their defaults, graphics open, the
// axes drawn. Enter waits for "q".
template <class F>
long onpicture(int16_t delay, F&& fn) {
    mw::headlesshost h("\n");
    conicsstate s;
    long virtualms = 0;
    mw::runprogram(h, info, [&] {
        mw::plotstart({});
        mw::plot().delayms = delay;
        mw::graphstart();
        mw::drawaxes({});
        fn(s);
        virtualms = h.elapsedms();
        return 0;
    });
    return virtualms;
}

void BM_Entry(benchmark::State& state, int key, int16_t delay) {
    long virtualms = 0;
    for (auto _ : state) virtualms = onpicture(delay, [&](conicsstate& s) { drawentry(s, key); });
    state.counters["virtual_ms"] = static_cast<double>(virtualms);
}

void registerentries() {
    for (char key : std::string("srkyzwhltgfpqa"))
        for (int16_t delay : {0, 100}) {
            std::string name = std::string("BM_Entry/") + key + "/delay" + std::to_string(delay);
            benchmark::RegisterBenchmark(name.c_str(), BM_Entry, key, delay)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
}

// At 1 pixel per unit each branch runs about 314 pixels in steps of 0.01 pixel.
void BM_HyperbolaUnit1(benchmark::State& state) {
    onpicture(0, [&](conicsstate&) {
        mw::plot().unitx = mw::plot().unity = 1;
        for (auto _ : state) drawhyperbola(0, 0, 5, 3);
    });
    const double steps = 4 * (639 - 325) / 0.01;
    state.counters["steps/s"] = benchmark::Counter(steps * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["steps"] = steps;
}
BENCHMARK(BM_HyperbolaUnit1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the ring pattern's arithmetic written out in one loop over
// the same pixels in the same order, for the default window; each colour goes
// to the screen through PutPixel, or (for comparison) into memory.
template <class Put>
void plainrings(Put put) {
    const double ox = mw::plot().originx, oy = mw::plot().originy, ux = mw::plot().unitx;
    const double uy = static_cast<double>(mw::plot().ydir) * mw::plot().unity;
    for (int i = 0; i <= 639; ++i) {
        const double x = (i - ox) / ux;
        for (int j = 0; j <= 479; ++j) {
            const double y = (j - oy) / uy;
            const double s = std::sin(x);
            const long long k = static_cast<long long>(std::round(std::fabs(s * s + y * y)));
            put(i, j, static_cast<int>(15 + (k & 1)));
        }
    }
}

double seconds(clock::time_point since) { return std::chrono::duration<double>(clock::now() - since).count(); }

// Pattern and plain loop in alternating turns; noise on a shared machine only
// ever adds time, so each side is judged by its fastest turn.
bool compare(int turns) {
    std::vector<uint8_t> memory(640 * 480, 0), screen(640 * 480, 0), plain(640 * 480, 0);
    double ringsbest = 1e30, plainbest = 1e30, memorybest = 1e30;
    auto grab = [](std::vector<uint8_t>& out) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) out[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(mw::GetPixel(x, y));
    };
    onpicture(0, [&](conicsstate& s) {
        for (int t = 0; t < turns; ++t) {
            auto a = clock::now();
            drawfamily(s, family::rings);
            ringsbest = std::min(ringsbest, seconds(a));
            if (t == 0) grab(screen);
            auto b = clock::now();
            plainrings([](int x, int y, int c) { mw::PutPixel(x, y, c); });
            plainbest = std::min(plainbest, seconds(b));
            if (t == 0) grab(plain);
            auto c = clock::now();
            plainrings([&](int x, int y, int colour) { memory[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(colour & 15); });
            benchmark::DoNotOptimize(memory.data());
            memorybest = std::min(memorybest, seconds(c));
        }
    });
    const bool same = screen == plain && memory == plain;
    const double ratio = ringsbest / plainbest;
    const bool met = same && ratio <= costbar;
    auto ns = [](double s) { return s / 307200 * 1e9; };
    std::printf("  ring pattern %7.2f ms (%5.1f ns/pixel)   plain loop %7.2f ms (%5.1f)   ratio %.3f  %s%s\n"
                "  the plain loop into memory %7.2f ms (%5.1f), so PutPixel takes %.2f ms\n",
                ringsbest * 1000, ns(ringsbest), plainbest * 1000, ns(plainbest), ratio, met ? "meets" : "MISSES",
                same ? "" : " (the pictures differ)", memorybest * 1000, ns(memorybest), (plainbest - memorybest) * 1000);
    return met;
}

}  // namespace

// Takes --turns=N (default 15; 0 leaves the comparison out) besides Google
// Benchmark's own flags; the exit code is 1 when the pattern misses the bar.
int main(int argc, char** argv) {
    registerentries();
    const int turns = runbenchmarks(argc, argv, "turns", 15);
    if (turns < 0) return 1;
    if (turns == 0) return 0;
    std::printf("\nRing pattern (PutPixel included) against the plain loop, fastest of %d turns, bar %.1f:\n", turns,
                costbar);
    return compare(turns) ? 0 : 1;
}
