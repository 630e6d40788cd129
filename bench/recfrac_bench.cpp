// How fast recfrac draws deep stages, how much memory a drawing takes, and how
// long the keyboard goes unwatched while it draws.
//
// Drawing: the Koch curve at stages 8 to 12 (4^s steps) and the fir at stages
// 5 to 7 (14^s steps), as the picture frame draws them on the headless host's
// graphics screen, in steps per second; the time should grow by 4 and by 14
// from stage to stage and not more. "Turtle alone" makes the Koch curve's
// turtle calls in a plain loop: what the levels on their stack add is the
// difference.
//
// Memory: the heap is counted by this program's operator new (the most bytes
// held at once during a picture, above what was held before it);
// "rss_growth_kB" is the growth of the process's peak resident size (stays 0
// once an earlier case reached the same peak). The deepest stage, 32767, is
// stopped by an Escape after a fixed number of looks at the keyboard.
//
// Keyboard: the host below times every look (takeescape); "longest_gap_ms" is
// the longest time between two looks, or from the start to the first.
// "Gallery" draws every figure of both menus at stage 5 with thick lines and
// long steps, where a look costs the most drawing between two.
//
// --compare=N: what keeping the page's record of lines (for the SVG and the
// vector PDF) costs the fastest drawings, the Koch curve at stages 8 to 10
// and the fir at stage 5: N rounds, each drawing the picture once with the
// record, twice without it (the platform's switch for benchmarks) and once
// more with it; the median of the rounds' ratios said against the bar
// (within 3 %), with its quartiles and the load. Exit code 1 when a case
// misses it.
#include "benchmain.h"
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "heapcount.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/state.h"
#include "recfrac.h"
#include "svgturns.h"
#include "turtle.h"

namespace {

using namespace recfrac;
using clock_type = std::chrono::steady_clock;

// No keys but an Escape after a given number of looks; every look is timed.
class lookinghost final : public mw::Host {
public:
    long escapeafter = -1;  // looks before an Escape waits; negative: never
    long looks = 0;
    double longestgap = 0;  // seconds

    void restart() {
        looks = 0;
        last = clock_type::now();
    }
    bool takeescape() override {
        auto now = clock_type::now();
        longestgap = std::max(longestgap, std::chrono::duration<double>(now - last).count());
        last = now;
        ++looks;
        return escapeafter >= 0 && looks > escapeafter;
    }
    bool keyready() override { return false; }
    int takekey() override { return 27; }

private:
    clock_type::time_point last = clock_type::now();
};

long maxrsskb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Draws the fractal at the stage as the picture frame does, once per iteration.
void drawcase(benchmark::State& state, fractal f, double stepsperstage, long escapeafter) {
    const auto stage = static_cast<int16_t>(state.range(0));
    lookinghost h;
    h.escapeafter = escapeafter;
    long long peak = 0;
    long looks = 0;
    const long rssbefore = maxrsskb();
    mw::runprogram(h, info, [&] {
        mw::graphstart();
        for (auto _ : state) {
            mw::clearhome();
            const picturestate p = setup(f, stage, mw::GetMaxX(), mw::GetMaxY());
            const long long before = heapcount::now.load();
            heapcount::peak.store(before);
            h.restart();
            drawfractal(p, stoppedbyescape());
            looks = h.looks;
            peak = std::max(peak, heapcount::peak.load() - before);
        }
        mw::CloseGraph();
        return 0;
    });
    if (stepsperstage > 0) {
        const double steps = std::pow(stepsperstage, stage);
        state.counters["steps"] = steps;
        state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate);
    }
    state.counters["looks"] = static_cast<double>(looks);
    state.counters["longest_gap_ms"] = h.longestgap * 1000;
    state.counters["heap_peak_bytes"] = static_cast<double>(peak);
    state.counters["rss_growth_kB"] = static_cast<double>(maxrsskb() - rssbefore);
}

void BM_Koch(benchmark::State& state) { drawcase(state, fractal::koch, 4, -1); }
void BM_Tanne(benchmark::State& state) { drawcase(state, fractal::tanne, 14, -1); }
// 2000 looks: some two million instructions, then an Escape.
void BM_KochDeepest(benchmark::State& state) { drawcase(state, fractal::koch, 0, 2000); }

// The Koch curve's turtle calls at a stage, without the levels around them.
void BM_TurtleAlone(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const long generators = std::lround(std::pow(4, stage - 1));
    lookinghost h;
    mw::runprogram(h, info, [&] {
        mw::graphstart();
        for (auto _ : state) {
            mw::clearhome();
            mw::MoveTo(12, 303);
            for (long i = 0; i < generators; ++i) {
                mw::forward(0), mw::turnleft(60), mw::forward(0), mw::turnright(120);
                mw::forward(0), mw::turnleft(60), mw::forward(0);
            }
        }
        mw::CloseGraph();
        return 0;
    });
    const double steps = std::pow(4, stage);
    state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate);
}

// Every figure of both menus at stage 5, one after another: the longest gap.
void BM_Gallery(benchmark::State& state) {
    lookinghost h;
    mw::runprogram(h, info, [&] {
        for (auto _ : state) {
            h.restart();
            for (int f = 0; f < static_cast<int>(fractal::none); ++f) {
                mw::graphstart();
                mw::clearhome();
                drawfractal(setup(static_cast<fractal>(f), 5, mw::GetMaxX(), mw::GetMaxY()), stoppedbyescape());
                mw::CloseGraph();
            }
        }
        return 0;
    });
    state.counters["longest_gap_ms"] = h.longestgap * 1000;
}

// The screenshot's SVG of a finished picture: the time to write it from the
// page's record, its size, the record's items and bytes, and the pixels the
// picture set on the page. The steps are whole pixels: the Koch curve's is
// 8, 2 and 1 at stages 4 to 6 (one polyline each) and 0 from stage 7 on, the
// fir's 0 at stage 5, so that page shows a single pixel, drawn over and over
// in two colours by turns: the record's worst case, a dot per item.
void svgcase(benchmark::State& state, fractal f) {
    const auto stage = static_cast<int16_t>(state.range(0));
    lookinghost h;
    size_t drawn = 0;
    mw::runprogram(h, info, [&] {
        mw::graphstart();
        mw::clearhome();
        drawfractal(setup(f, stage, mw::GetMaxX(), mw::GetMaxY()), stoppedbyescape());
        const mw::graphstate& g = mw::plat.g;
        drawn = static_cast<size_t>(std::count_if(g.pages[0].begin(), g.pages[0].end(), [](uint8_t c) { return c != 0; }));
        svgturns(state);
        mw::CloseGraph();
        return 0;
    });
    state.counters["drawn_pixels"] = static_cast<double>(drawn);
}

void BM_SvgTanne(benchmark::State& state) { svgcase(state, fractal::tanne); }
void BM_SvgKoch(benchmark::State& state) { svgcase(state, fractal::koch); }

BENCHMARK(BM_SvgTanne)->DenseRange(3, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SvgKoch)->DenseRange(4, 6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Koch)->DenseRange(8, 12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tanne)->DenseRange(5, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KochDeepest)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurtleAlone)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gallery)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr double listbar = 0.03;

// What keeping the record costs the drawing of one picture.
withwithout listcost(fractal f, int16_t stage, int rounds) {
    lookinghost h;
    withwithout out;
    mw::runprogram(h, info, [&] {
        mw::graphstart();
        out = alternate(rounds, [&](bool keep) {
            mw::plat.g.keeplist = keep;
            mw::clearhome();
            drawfractal(setup(f, stage, mw::GetMaxX(), mw::GetMaxY()), stoppedbyescape());
        });
        mw::CloseGraph();
        return 0;
    });
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = runbenchmarks(argc, argv, "compare", 31);
    if (rounds < 0) return 2;
    if (rounds == 0) return 0;
    struct drawingcase {
        const char* name;
        fractal f;
        int16_t stage;
    };
    bool ok = true;
    std::printf("keeping the record, %d rounds, load %.1f:\n", rounds, loadnow());
    for (const drawingcase& c : {drawingcase{"Koch curve", fractal::koch, 8}, drawingcase{"Koch curve", fractal::koch, 9},
                                 drawingcase{"Koch curve", fractal::koch, 10}, drawingcase{"fir", fractal::tanne, 5}}) {
        const withwithout w = listcost(c.f, c.stage, rounds);
        std::printf("  %s stage %d: %+.2f %% (quartiles %+.2f %+.2f; %.3f ms against %.3f ms; bar %.0f %%)\n", c.name,
                    c.stage, w.cost * 100, w.low * 100, w.high * 100, w.withms, w.withoutms, listbar * 100);
        ok = ok && w.cost <= listbar;
    }
    std::printf("  load %.1f\n", loadnow());
    return ok ? 0 : 1;
}
