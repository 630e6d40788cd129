// How long mandel's pictures at print resolution take: a whole picture
// computed again at 4 x 4 the pixels on every core (the screenshot's
// bild-NNN-hoch.png, the colour print) against the screen's picture as the
// program draws it, and the colour print with it against the colour print of
// the screen's pixels (the page, its PNG and its PDF written into a folder).
// Three pictures: the default Mandelbrot set (depth 20, mirrored), the
// default Julia set, and Seahorse valley at depth 1000.
//
// Google Benchmark's cases come first; then a comparison on the fastest of
// alternating turns (noise on a shared machine only ever adds time), which
// sets the exit code (1 when the bar is missed):
//   finer picture   no dearer a pixel than the screen's picture (16 times
//                   the pixels in at most 16 x 1.25 its time)
// Run it with MW_THREADS=N and taskset -c ... to see it on fewer cores.
#include "benchmain.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "../programs/mandel/mandel.h"
#include "../programs/mandel/rows.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/print/hardcopy.h"
#include "platform/screen/render.h"

namespace {

using clock = std::chrono::steady_clock;
using namespace mandel;

struct picture {
    const char* name;
    picturekind kind;
    void (*set)(mandelstate&);
};

const picture pictures[] = {
    {"Mandelbrot, depth 20", picturekind::mandelbrot, [](mandelstate&) {}},
    {"Julia, default", picturekind::julia, [](mandelstate&) {}},
    {"Seahorse, depth 1000", picturekind::mandelbrot,
     [](mandelstate& s) {
         s.mregion = {-0.8, -0.7, 0.0625, 0.1375};
         s.mit.depth = 1000;
     }},
};

mandelstate stateof(const picture& p) {
    mandelstate s;
    loaddefaults(s, recursion::quadratic);
    p.set(s);
    return s;
}

// Runs fn inside a program on the headless host with mandel's 640x480
// screen open, its pictures computed on the threads MW_THREADS asks for and
// its prints written into a folder of its own. A key waits that is no
// Escape: nothing stops the pictures, and nothing ends the run.
template <class F>
void ongraphics(F&& fn) {
    const std::filesystem::path prints = std::filesystem::temp_directory_path() / ("hires-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(prints);
    mw::headlesshost h("x");
    h.threads = mw::hostsettings::fromenvironment().threads;
    h.printdir = prints.string();
    h.keepall = false;
    mw::runprogram(h, [&] {
        opengraphics(0, 2);
        fn(prints);
        return 0;
    });
    std::error_code ignored;
    std::filesystem::remove_all(prints, ignored);
}

double seconds(clock::time_point since) { return std::chrono::duration<double>(clock::now() - since).count(); }

// The print's files go as soon as they are written: each turn finds the folder empty.
void emptied(const std::filesystem::path& dir) {
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) std::filesystem::remove(e.path(), ignored);
}

struct timings {
    double screen = 1e30, finer = 1e30, print = 1e30, screenprint = 1e30;  // fastest turn of each, seconds
    bool whole = true;  // every finer picture came, at 2560 x 1920
};

// One turn of each: the screen's picture, the finer one, the colour print
// with it, and the colour print of the screen's pixels alone.
void turn(const mandelstate& s, const picture& p, const std::filesystem::path& prints, timings& t) {
    mw::ClearDevice();
    auto a = clock::now();
    drawpicture(s, p.kind);
    t.screen = std::min(t.screen, seconds(a));
    auto b = clock::now();
    const std::optional<mw::image> big = mw::scaledvisualpicture(mw::printscale);
    t.finer = std::min(t.finer, seconds(b));
    t.whole = t.whole && big && big->width == 2560 && big->height == 1920;
    auto c = clock::now();
    mw::colourprint();
    t.print = std::min(t.print, seconds(c));
    emptied(prints);
    mw::OfferScaledPicture({});
    auto d = clock::now();
    mw::colourprint();
    t.screenprint = std::min(t.screenprint, seconds(d));
    emptied(prints);
}

void BM_Screen(benchmark::State& state, int which) {
    const picture& p = pictures[which];
    const mandelstate s = stateof(p);
    ongraphics([&](const std::filesystem::path&) {
        for (auto _ : state) {
            mw::ClearDevice();
            drawpicture(s, p.kind);
        }
    });
}

void BM_Finer(benchmark::State& state, int which) {
    const picture& p = pictures[which];
    const mandelstate s = stateof(p);
    ongraphics([&](const std::filesystem::path&) {
        drawpicture(s, p.kind);
        for (auto _ : state) benchmark::DoNotOptimize(mw::scaledvisualpicture(mw::printscale));
    });
}

void BM_ColourPrint(benchmark::State& state, int which) {
    const picture& p = pictures[which];
    const mandelstate s = stateof(p);
    ongraphics([&](const std::filesystem::path& prints) {
        drawpicture(s, p.kind);
        for (auto _ : state) {
            mw::colourprint();
            state.PauseTiming();
            emptied(prints);
            state.ResumeTiming();
        }
    });
}

BENCHMARK_CAPTURE(BM_Screen, mandelbrot, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Finer, mandelbrot, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ColourPrint, mandelbrot, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Screen, seahorse_depth1000, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Finer, seahorse_depth1000, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPUs this process may run on (taskset narrows them).
int allowedcpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

}  // namespace

// Takes --turns=N (default 8; 0 leaves the comparison out) besides Google
// Benchmark's own flags; the exit code is 1 when a picture misses its bar.
int main(int argc, char** argv) {
    const int turns = runbenchmarks(argc, argv, "turns", 8);
    if (turns < 0) return 1;
    if (turns == 0) return 0;

    int threads = 1;
    ongraphics([&](const std::filesystem::path&) { threads = std::max(1, sharedpool().workers()); });
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%u cores on this machine, %d of them allowed to this process, pictures computed on %d "
                "thread%s (MW_THREADS), load average %.1f\n",
                std::thread::hardware_concurrency(), allowedcpus(), threads, threads == 1 ? "" : "s", load[0]);
    std::printf("Fastest of %d turns, ms: the screen's picture (640 x 480, drawn), the finer one (2560 x 1920), "
                "the colour print with it (240 dpi) and of the screen's pixels (180 dpi)\n",
                turns);
    std::printf("  %-22s %9s %9s %8s %10s %10s %8s\n", "picture", "screen", "finer", "x", "print", "screen's", "x");
    bool met = true;
    for (const picture& p : pictures) {
        const mandelstate s = stateof(p);
        timings t;
        ongraphics([&](const std::filesystem::path& prints) {
            for (int n = 0; n < turns; ++n) turn(s, p, prints, t);
        });
        const double ratio = t.finer / t.screen;
        std::printf("  %-22s %9.2f %9.2f %8.2f %10.2f %10.2f %8.2f%s\n", p.name, t.screen * 1000, t.finer * 1000, ratio,
                    t.print * 1000, t.screenprint * 1000, t.print / t.screenprint,
                    t.whole ? "" : "   NO WHOLE FINER PICTURE");
        met = met && t.whole && ratio <= 16 * 1.25;
    }
    std::printf("  bar: the finer picture in at most %.0f times the screen's (16 times the pixels): %s\n", 16 * 1.25,
                met ? "meets" : "MISSES");
    return met ? 0 : 1;
}
