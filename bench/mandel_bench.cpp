// How fast mandel computes its pictures: the default picture of the ordinary
// recursion z^2 + c (mirrored, depth 20) and a depth-1000 picture of a small
// region at the edge of the set, in million pixel iterations per second.
//
// Each is measured twice: through the program's scan, which hands every pixel
// to PutPixel on the headless host's graphics screen, and through a plain
// loop of the same arithmetic over the same pixels into a byte array, one
// pixel after the other. The scan works the pixels of a row in pairs, so that
// the two chains of arithmetic overlap; that pays for the PutPixel calls. The
// scan may cost at most 1.2 times the plain loop; the comparison after the
// benchmarks judges that on the fastest of alternating runs, shows what the
// scan costs without PutPixel (into memory) beside it, and sets the exit code
// (1 when the bar is missed).
#include "benchmain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../programs/mandel/escape.h"
#include "headless.h"
#include "platform.h"

namespace {

using clock = std::chrono::steady_clock;
using namespace mandel;

constexpr double costbar = 1.2;

picturespec defaultpicture() {
    picturespec p;
    p.area = {-2.6, 1, -1.2, 1.2};
    p.it = {20, 4, 2};
    return p;
}

// Seahorse valley, between the main cardioid and the bulb at -1.
picturespec boundarypicture() {
    picturespec p;
    p.area = {-0.8, -0.7, 0.0625, 0.1375};
    p.it = {1000, 4, 2};
    return p;
}

mapping mapped(const picturespec& p) { return computemapping(p.area, 639, 479); }

// The reference: the escape loop of z^2 + c written out, over the rows the
// scan computes, each colour stored in memory.
void plainloop(const picturespec& p, std::vector<uint8_t>& out) {
    const mapping m = mapped(p);
    const bool mirror = p.area.ymin + p.area.ymax == 0;
    const int lastrow = mirror ? m.maxy / 2 : m.maxy;
    const double b2 = p.it.bound * p.it.bound;
    const int depth = p.it.depth, start = p.it.startcolour;
    for (int i = 0; i <= lastrow; ++i) {
        const double cy = p.area.ymax - i * m.dy;
        for (int j = 0; j < m.maxx; ++j) {
            const double cx = p.area.xmin + j * m.dx;
            double x = cx, y = cy;
            int k = 1;
            while (k < depth) {
                const double x2 = x * x, y2 = y * y;
                if (!(x2 + y2 <= b2)) break;
                y = 2 * x * y + cy;
                x = x2 - y2 + cx;
                ++k;
            }
            int c = 0;
            if (k != depth) {
                c = (start + k) & 15;
                if (c == 0) c = 6;
            }
            out[static_cast<size_t>(i) * 640 + j] = static_cast<uint8_t>(c);
            if (mirror) out[static_cast<size_t>(m.maxy - i) * 640 + j] = static_cast<uint8_t>(c);
        }
    }
}

void programscan(const picturespec& p) {
    scan(p, mapped(p), [](int x, int y, int colour) { mw::PutPixel(x, y, colour); });
}

// The same scan with each pixel stored in memory instead of on the screen.
void memoryscan(const picturespec& p, std::vector<uint8_t>& out) {
    scan(p, mapped(p), [&](int x, int y, int colour) { out[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(colour); });
}

// Complex steps the picture takes: depth - 1 at most per computed pixel.
double iterations(const picturespec& p) {
    const mapping m = mapped(p);
    const int lastrow = mirrored(p) ? m.maxy / 2 : m.maxy;
    double n = 0;
    for (int i = 0; i <= lastrow; ++i)
        for (int j = 0; j < m.maxx; ++j) {
            const cpoint z{p.area.xmin + j * m.dx, p.area.ymax - i * m.dy};
            n += escapecount(recursion::quadratic, z, z, p.it.bound, p.it.depth) - 1;
        }
    return n;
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

void rate(benchmark::State& state, const picturespec& p) {
    state.counters["Mpixel-iterations/s"] =
        benchmark::Counter(iterations(p) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_Scan(benchmark::State& state, picturespec (*picture)()) {
    const picturespec p = picture();
    ongraphics([&] {
        for (auto _ : state) programscan(p);
    });
    rate(state, p);
}

void BM_PlainLoop(benchmark::State& state, picturespec (*picture)()) {
    const picturespec p = picture();
    std::vector<uint8_t> out(640 * 480);
    for (auto _ : state) {
        plainloop(p, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    rate(state, p);
}

BENCHMARK_CAPTURE(BM_Scan, default_depth20, defaultpicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, default_depth20, defaultpicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Scan, boundary_depth1000, boundarypicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, boundary_depth1000, boundarypicture)->Unit(benchmark::kMillisecond)->UseRealTime();

double seconds(clock::time_point since) { return std::chrono::duration<double>(clock::now() - since).count(); }

// Scan and plain loop in alternating turns; noise on a shared machine only
// ever adds time, so each side is judged by its fastest turn. Returns whether
// the scan meets the bar, after checking that both draw the same picture.
bool compare(const char* name, const picturespec& p, int turns) {
    std::vector<uint8_t> plain(640 * 480, 0), memory(640 * 480, 0), screen;
    plainloop(p, plain);
    double scanbest = 1e30, plainbest = 1e30, memorybest = 1e30;
    ongraphics([&] {
        programscan(p);
        screen.resize(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) screen[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(mw::GetPixel(x, y));
        for (int t = 0; t < turns; ++t) {
            auto a = clock::now();
            programscan(p);
            scanbest = std::min(scanbest, seconds(a));
            auto b = clock::now();
            plainloop(p, plain);
            benchmark::DoNotOptimize(plain.data());
            plainbest = std::min(plainbest, seconds(b));
            auto c = clock::now();
            memoryscan(p, memory);
            benchmark::DoNotOptimize(memory.data());
            memorybest = std::min(memorybest, seconds(c));
        }
    });
    const bool same = screen == plain && memory == plain;
    const double steps = iterations(p), ratio = scanbest / plainbest;
    const bool met = same && ratio <= costbar;
    std::printf(
        "  %-22s scan %8.2f ms (%6.1f Mpixel-iterations/s)   plain %8.2f ms (%6.1f)   ratio %.3f  %s%s\n"
        "  %-22s scan into memory %8.2f ms (%6.1f), so PutPixel takes %.2f ms\n",
        name, scanbest * 1000, steps / scanbest / 1e6, plainbest * 1000, steps / plainbest / 1e6, ratio,
        met ? "meets" : "MISSES", same ? "" : " (the pictures differ)", "", memorybest * 1000, steps / memorybest / 1e6,
        (scanbest - memorybest) * 1000);
    return met;
}

}  // namespace

// Takes --turns=N (default 15; 0 leaves the comparison out) besides Google
// Benchmark's own flags; the exit code is 1 when a scan misses the bar.
int main(int argc, char** argv) {
    const int turns = runbenchmarks(argc, argv, "turns", 15);
    if (turns < 0) return 1;
    if (turns == 0) return 0;
    std::printf("\nProgram scan (PutPixel included) against the plain loop, fastest of %d turns, bar %.1f:\n", turns,
                costbar);
    bool met = compare("default, depth 20", defaultpicture(), turns);
    met = compare("boundary, depth 1000", boundarypicture(), std::max(1, turns / 3)) && met;
    return met ? 0 : 1;
}
