// How fast lsystem draws deep stages, and how much memory a picture takes.
//
// Drawing: the built-in bush ("buschen", eight twigs from each) at stages 5 to
// 7, the last with over two million steps, drawn as the menu's key z draws it
// on the headless host's graphics screen; counted in steps (F, f, V, v) and in
// symbols of the word per second. Expansion alone (the word generated and
// thrown away) shows what the drawing adds.
//
// Memory: a bush with ten twigs from each, whose word at stage 6 is a hundred
// times as long as at stage 4, and the built-in bush at two stages apart. The
// heap is counted by the operator new of this program: the counters give the
// most bytes held at once during a picture, above what was held before it,
// and the number of allocations. "rss_growth_kB" is the growth of the process's
// peak resident size during the benchmark (getrusage), which stays 0 once an
// earlier, shallower stage has already reached the same peak.
//
// Picture: the screenshot's SVG of the built-in bush, written from the page's
// record; its size and the record's.
//
// --compare=N: what keeping the page's record of lines (for the SVG and the
// vector PDF) costs the drawing of the bush at stages 5 to 7 and of the
// tenfold bush at stage 4: N rounds, each drawing the picture once with the
// record, twice without it (the platform's switch for benchmarks) and once
// more with it; the median of the rounds' ratios said against the bar
// (within 3 %), with its quartiles and the load. Exit code 1 when a case
// misses it.
#include "benchmain.h"
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "headless/headless.h"
#include "heapcount.h"
#include "lsystem.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/state.h"
#include "svgturns.h"
#include "turtle.h"

namespace {

using namespace lsystem;

lsystemstate builtinbush() {
    lsystemstate st = freshstate();
    for (int i = 0; i < builtincount; ++i)
        if (std::string(builtinfiles[i].name) == "buschen") decoderecord(builtinfiles[i].bytes, linrecordsize, st.lin);
    return st;
}

// Ten twigs from each, so that two stages apart the word is a hundred times as
// long: a fan of eight side twigs between two steps of the stem.
lsystemstate tenfoldbush() {
    lsystemstate st = builtinbush();
    st.lin.rule[ruleF] = "F(+F)(-F)(++F)(--F)(+++F)(---F)(++++F)(----F)F";
    st.lin.anglea = 18;
    st.lin.factor = 0.5;
    st.lin.startsize1 = st.lin.startsize2 = 160;
    st.lin.startx = 320;
    st.lin.starty = 470;
    return st;
}

struct wordsize {
    long long symbols = 0, steps = 0;
};

wordsize measure(const lsystemstate& st, int stage) {
    wordsize w;
    expandwith(st.lin, stage, st.lin.axiom, [&](std::string_view piece) {
        w.symbols += static_cast<long long>(piece.size());
        for (char c : piece) w.steps += c == 'F' || c == 'f' || c == 'V' || c == 'v';
    });
    return w;
}

long maxrsskb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Draws the stage as key z does, with the graphics screen opened once before;
// the step lengths are those of the stage, so that the picture stays on the screen.
void BM_Draw(benchmark::State& state, lsystemstate (*fractal)()) {
    lsystemstate st = fractal();
    st.stage = static_cast<int16_t>(state.range(0));
    const wordsize w = measure(st, st.stage);
    const long rssbefore = maxrsskb();
    long long peak = 0, allocs = 0;
    // A key that never comes to an end: without one the drawing's first look
    // at the keyboard would end the run.
    mw::headlesshost h("{idle 2000000000} ");
    mw::runprogram(h, [&] {
        mw::turtle.rounding = mw::halfrounding::toeven;
        if (!computesteps(st)) {
            state.SkipWithError("the step lengths are too small at this stage");
            return 1;
        }
        mw::graphstart();
        for (auto _ : state) {
            // Each picture on a cleared screen, as key z draws it.
            mw::ClearDevice();
            mw::SetColor(st.pena);
            mw::MoveTo(st.lin.startx, st.lin.starty);
            mw::setheading(st.lin.startdir);
            const long long before = heapcount::now.load(), count = heapcount::allocations.load();
            heapcount::peak.store(before);
            expand(st, st.stage, st.lin.axiom, outputmode::draw);
            peak = std::max(peak, heapcount::peak.load() - before);
            allocs = heapcount::allocations.load() - count;
        }
        mw::CloseGraph();
        return 0;
    });
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(w.steps), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["symbols/s"] =
        benchmark::Counter(static_cast<double>(w.symbols), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["steps"] = static_cast<double>(w.steps);
    state.counters["word_length"] = static_cast<double>(w.symbols);
    state.counters["heap_peak_bytes"] = static_cast<double>(peak);
    state.counters["allocations"] = static_cast<double>(allocs);
    state.counters["rss_growth_kB"] = static_cast<double>(maxrsskb() - rssbefore);
}

// The word generated and counted, nothing drawn.
void BM_ExpandOnly(benchmark::State& state, lsystemstate (*fractal)()) {
    lsystemstate st = fractal();
    const int stage = static_cast<int>(state.range(0));
    long long symbols = 0, peak = 0;
    for (auto _ : state) {
        const long long before = heapcount::now.load();
        heapcount::peak.store(before);
        symbols = 0;
        expandwith(st.lin, stage, st.lin.axiom, [&](std::string_view piece) { symbols += static_cast<long long>(piece.size()); });
        benchmark::DoNotOptimize(symbols);
        peak = std::max(peak, heapcount::peak.load() - before);
    }
    state.counters["symbols/s"] = benchmark::Counter(static_cast<double>(symbols), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["word_length"] = static_cast<double>(symbols);
    state.counters["heap_peak_bytes"] = static_cast<double>(peak);
}

// The finished picture of the stage as its SVG, written again each iteration.
void BM_Svg(benchmark::State& state, lsystemstate (*fractal)()) {
    lsystemstate st = fractal();
    st.stage = static_cast<int16_t>(state.range(0));
    mw::headlesshost h("{idle 2000000000} ");
    mw::runprogram(h, [&] {
        mw::turtle.rounding = mw::halfrounding::toeven;
        if (!computesteps(st)) {
            state.SkipWithError("the step lengths are too small at this stage");
            return 1;
        }
        mw::graphstart();
        mw::ClearDevice();
        mw::SetColor(st.pena);
        mw::MoveTo(st.lin.startx, st.lin.starty);
        mw::setheading(st.lin.startdir);
        expand(st, st.stage, st.lin.axiom, outputmode::draw);
        svgturns(state);
        mw::CloseGraph();
        return 0;
    });
}

BENCHMARK_CAPTURE(BM_Draw, buschen, builtinbush)->DenseRange(5, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExpandOnly, buschen, builtinbush)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Draw, tenfold, tenfoldbush)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Svg, buschen, builtinbush)->DenseRange(5, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr double listbar = 0.03;

// What keeping the record costs the drawing of one picture.
withwithout listcost(lsystemstate (*fractal)(), int16_t stage, int rounds) {
    lsystemstate st = fractal();
    st.stage = stage;
    withwithout out;
    out.cost = 1e9;
    mw::headlesshost h("{idle 2000000000} ");
    mw::runprogram(h, [&] {
        mw::turtle.rounding = mw::halfrounding::toeven;
        if (!computesteps(st)) return 1;
        mw::graphstart();
        out = alternate(rounds, [&](bool keep) {
            mw::plat.g.keeplist = keep;
            mw::ClearDevice();
            mw::SetColor(st.pena);
            mw::MoveTo(st.lin.startx, st.lin.starty);
            mw::setheading(st.lin.startdir);
            expand(st, st.stage, st.lin.axiom, outputmode::draw);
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
        lsystemstate (*fractal)();
        int16_t stage;
    };
    bool ok = true;
    std::printf("keeping the record, %d rounds, load %.1f:\n", rounds, loadnow());
    for (const drawingcase& c : {drawingcase{"bush", builtinbush, 5}, drawingcase{"bush", builtinbush, 6},
                                 drawingcase{"bush", builtinbush, 7}, drawingcase{"tenfold bush", tenfoldbush, 4}}) {
        const withwithout w = listcost(c.fractal, c.stage, rounds);
        std::printf("  %s stage %d: %+.2f %% (quartiles %+.2f %+.2f; %.3f ms against %.3f ms; bar %.0f %%)\n", c.name,
                    c.stage, w.cost * 100, w.low * 100, w.high * 100, w.withms, w.withoutms, listbar * 100);
        ok = ok && w.cost <= listbar;
    }
    std::printf("  load %.1f\n", loadnow());
    return ok ? 0 : 1;
}
