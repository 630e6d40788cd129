// How fast bifurcation draws its diagrams, in million iterations of
// x -> r*x*(1 - x) per second (the steps in the dark counted too): the
// logistic model from r = 2.9 to 4 with N = 222 and N = 5000, and the
// water-drop model with five sequences of 100000 steps (S*(V + N) = 500000).
//
// Each is measured twice: through the program's diagram, which draws with
// PutPixel on the headless host's graphics screen, and through a plain loop
// of the same arithmetic that stores every point's colour in a byte array,
// one orbit after the other. The diagram runs two orbits side by side and
// hands each pixel of a finished row to PutPixel once, with the colour of its
// last point; that pays for the calls. The program may cost at most 1.3
// times the plain loop; the comparison after the benchmarks judges that on
// the fastest of alternating runs, after checking that both leave the same
// picture, and sets the exit code (1 when the bar is missed).
#include "benchmain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "diagram.h"
#include "headless/headless.h"
#include "platform/platform.h"

namespace {

using clock = std::chrono::steady_clock;
using namespace bifurcation;

constexpr double costbar = 1.3;
constexpr int W = 639, H = 479;

diagramsettings logistic(int32_t n) {
    diagramsettings d;
    d.rmin = 2.9, d.rmax = 4, d.n = n;
    return d;
}

diagramsettings logistic222() { return logistic(222); }
diagramsettings logistic5000() { return logistic(5000); }

diagramsettings waterdrop() {
    diagramsettings d = logistic(100000);
    d.kind = model::waterdrop;
    d.v = 0, d.s = 5;
    return d;
}

double iterations(const diagramsettings& d) {
    if (d.kind == model::waterdrop) return static_cast<double>(d.s) * (static_cast<double>(d.v) + d.n);
    return (H - 60 + 1) * 2.0 * d.n;
}

int roundhalfup(double c) {
    const int k = static_cast<int>(c);
    return c - k >= 0.5 ? k + 1 : k;
}

int colourof(int64_t i) {
    const int c = static_cast<int>(i & 15);
    return c == 0 || c == 8 ? 3 : c;
}

// The reference: both models written out for values that stay in [0, 1].
void plainloop(const diagramsettings& d, std::vector<uint8_t>& out) {
    if (d.kind == model::logistic) {
        for (int row = 0; row <= H - 60; ++row) {
            const double r = d.rmin + (static_cast<double>(row) / (H - 60)) * (d.rmax - d.rmin);
            double x = 0.5;
            for (int32_t k = 0; k < d.n; ++k) x = r * x * (1 - x);
            for (int32_t i = 1; i <= d.n; ++i) {
                x = r * x * (1 - x);
                out[static_cast<size_t>(row + 50) * 640 + roundhalfup(W * x)] = static_cast<uint8_t>(colourof(i));
            }
        }
        return;
    }
    for (int s = 1; s <= d.s; ++s) {
        double r = d.rmin;
        double x = s * 0.8 / d.s + 0.1;
        for (int32_t k = 0; k < d.v; ++k) x = r * x * (1 - x);
        for (int32_t i = 1; i <= d.n; ++i) {
            x = r * x * (1 - x);
            r = d.rmin + static_cast<double>(i) * (d.rmax - d.rmin) / d.n;
            const int row = roundhalfup(static_cast<double>(i) * (H - 50) / d.n);
            out[static_cast<size_t>(row + 50) * 640 + roundhalfup(W * x)] = static_cast<uint8_t>(colourof(i));
        }
    }
}

// The program's way: the diagram drawn with PutPixel, as the program draws it.
void programdiagram(const diagramsettings& d) {
    diagram(d, mw::GetMaxX(), mw::GetMaxY(), [](int x, int y, int colour) { mw::PutPixel(x, y, colour); });
}

// Runs fn inside a program on the headless host with the 640x480 screen open.
template <class F>
void ongraphics(F&& fn) {
    mw::headlesshost h;
    mw::runprogram(h, [&] {
        int driver = mw::Detect, mode = 0;
        mw::InitGraph(driver, mode, "");
        fn();
        return 0;
    });
}

void rate(benchmark::State& state, const diagramsettings& d) {
    state.counters["Miterations/s"] =
        benchmark::Counter(iterations(d) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_Program(benchmark::State& state, diagramsettings (*make)()) {
    const diagramsettings d = make();
    ongraphics([&] {
        for (auto _ : state) programdiagram(d);
    });
    rate(state, d);
}

void BM_PlainLoop(benchmark::State& state, diagramsettings (*make)()) {
    const diagramsettings d = make();
    std::vector<uint8_t> out(640 * 480);
    for (auto _ : state) {
        plainloop(d, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    rate(state, d);
}

BENCHMARK_CAPTURE(BM_Program, logistic_n222, logistic222)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, logistic_n222, logistic222)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, logistic_n5000, logistic5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, logistic_n5000, logistic5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, waterdrop_500000, waterdrop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, waterdrop_500000, waterdrop)->Unit(benchmark::kMillisecond)->UseRealTime();

double seconds(clock::time_point since) { return std::chrono::duration<double>(clock::now() - since).count(); }

// Program and plain loop in alternating turns; noise on a shared machine only
// ever adds time, so each side is judged by its fastest turn.
bool compare(const char* name, const diagramsettings& d, int turns) {
    std::vector<uint8_t> plain(640 * 480, 0), screen(640 * 480, 0);
    plainloop(d, plain);
    double programbest = 1e30, plainbest = 1e30;
    ongraphics([&] {
        programdiagram(d);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) screen[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(mw::GetPixel(x, y));
        for (int t = 0; t < turns; ++t) {
            auto a = clock::now();
            programdiagram(d);
            programbest = std::min(programbest, seconds(a));
            auto b = clock::now();
            plainloop(d, plain);
            benchmark::DoNotOptimize(plain.data());
            plainbest = std::min(plainbest, seconds(b));
        }
    });
    const bool same = screen == plain;
    const double steps = iterations(d), ratio = programbest / plainbest;
    const bool met = same && ratio <= costbar;
    std::printf("  %-20s program %8.2f ms (%6.1f Miterations/s)   plain %8.2f ms (%6.1f)   ratio %.3f  %s%s\n", name,
                programbest * 1000, steps / programbest / 1e6, plainbest * 1000, steps / plainbest / 1e6, ratio,
                met ? "meets" : "MISSES", same ? "" : " (the pictures differ)");
    return met;
}

}  // namespace

// Takes --turns=N (default 10; 0 leaves the comparison out) besides Google
// Benchmark's own flags; the exit code is 1 when a diagram misses the bar.
int main(int argc, char** argv) {
    const int turns = runbenchmarks(argc, argv, "turns", 10);
    if (turns < 0) return 1;
    if (turns == 0) return 0;
    std::printf("\nProgram (PutPixel included) against the plain loop, fastest of %d turns, bar %.1f:\n", turns, costbar);
    bool met = compare("logistic, N = 222", logistic222(), turns);
    met = compare("logistic, N = 5000", logistic5000(), std::max(1, turns / 3)) && met;
    met = compare("water-drop, 5 x 100000", waterdrop(), turns) && met;
    return met ? 0 : 1;
}
