// How many Wireworld generations a second wireworld computes, on a field full
// of wire and electrons: the rule step alone, and a whole pass of the play as
// a key makes it (the status line, the 22 rows written to the text screen, the
// step, the key read) through the headless host. A pass must stay well under a
// millisecond so that a held key never lags: after Google Benchmark's cases the
// program times --passes=N passes (default 2000) and its exit code is 1 when
// one takes a millisecond or more.
#include <chrono>
#include <cstdio>
#include <string>

#include "benchmain.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "wireworld.h"

namespace {

using namespace wireworld;

// Every cell wire, with an electron (head and tail) in every fourth column, and
// a source at the start of every other row: the busiest field there is.
wireworldstate busyfield() {
    wireworldstate s = freshstate();
    for (int i = 1; i <= fieldrows; ++i)
        for (int j = 1; j <= fieldcolumns; ++j)
            place(s, i, j, j % 4 == 0 ? cellkind::head : j % 4 == 3 ? cellkind::tail : cellkind::wire);
    for (int i = 1; i <= fieldrows; i += 2) place(s, i, 1, cellkind::source);
    return s;
}

void BM_RuleStep(benchmark::State& state) {
    wireworldstate s = busyfield();
    for (auto _ : state) {
        generation(s);
        benchmark::DoNotOptimize(s.boards[s.current].cells[0][0]);
    }
    state.counters["generations_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Passes of the play, one per key, and the "m" that ends it.
double playpasses(int passes) {
    wireworldstate s = busyfield();
    mw::headlesshost h(std::string(static_cast<size_t>(passes - 1), ' ') + "m");
    auto start = std::chrono::steady_clock::now();
    mw::runprogram(h, [&] {
        play(s);
        return 0;
    });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlayPass(benchmark::State& state) {
    const int passes = 500;
    double seconds = 0;
    for (auto _ : state) seconds += playpasses(passes);
    const double total = static_cast<double>(state.iterations()) * passes;
    state.counters["generations_per_s"] = total / seconds;
    state.counters["us_per_pass"] = seconds / total * 1e6;
}

BENCHMARK(BM_RuleStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    int passes = runbenchmarks(argc, argv, "passes", 2000);
    if (passes < 0) return 2;
    if (passes == 0) return 0;
    double us = playpasses(passes) / passes * 1e6;
    const double bar = 1000;
    std::printf("a pass with its display: %.1f us (bar %.0f us): %s\n", us, bar, us < bar ? "ok" : "TOO SLOW");
    return us < bar ? 0 : 1;
}
