// How fast mandel computes its pictures, in million pixel iterations per
// second: the default picture of the ordinary recursion z^2 + c (mirrored,
// depth 20), a depth-1000 region at the edge of the set, and a depth-10000
// region wholly inside it.
//
// Each is measured as the program draws it (rows computed on the pool of
// threads, cycles watched, every pixel handed to PutPixel on the headless
// host's screen by the calling thread) against a plain loop of the same
// arithmetic, one pixel after the other on one thread into a byte array, and
// against the scan as it was before the pool and the watching (one thread,
// PutPixel as each pixel pair is known). The comparison after Google
// Benchmark's cases judges each on the fastest of alternating turns (noise
// on a shared machine only ever adds time), checks that all three draw the
// same picture, and sets the exit code (1 when a bar is missed):
//   boundary   at least 0.7 times the cores the pool has faster than the
//              plain loop, the cores being the pool's threads or the CPUs
//              this process may run on, whichever are fewer
//   inside     at least 50 times faster than the plain loop
//   default    no slower than the scan before (5 percent allowed for the
//              noise that remains in the fastest of many turns)
// Run it with MW_THREADS=N and taskset -c ... to see it on fewer cores.
#include "benchmain.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "../programs/mandel/escape.h"
#include "../programs/mandel/lanes.h"
#include "../programs/mandel/rows.h"
#include "headless/headless.h"
#include "platform/platform.h"

namespace {

using clock = std::chrono::steady_clock;
using namespace mandel;

picturespec quadratic(region area, int16_t depth) {
    picturespec p;
    p.area = area;
    p.it = {depth, 4, 2};
    return p;
}

picturespec defaultpicture() { return quadratic({-2.6, 1, -1.2, 1.2}, 20); }
// Seahorse valley, between the main cardioid and the bulb at -1.
picturespec boundarypicture() { return quadratic({-0.8, -0.7, 0.0625, 0.1375}, 1000); }
// Inside the main cardioid, not mirrored: every row is computed.
picturespec insidepicture() { return quadratic({-0.45, 0.15, -0.2, 0.25}, 10000); }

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

void putpixel(int x, int y, int colour) { mw::PutPixel(x, y, colour); }

// The picture as the program draws it.
void programscan(const picturespec& p) { scanpooled(p, mapped(p), sharedpool(), putpixel); }

// The scan as it was before the pool and the watching for cycles.
void scanbefore(const picturespec& p) { scan(p, mapped(p), putpixel, false); }

// Complex steps the plain loop takes: depth - 1 at most per computed pixel.
// Counted once for each picture, as the deep ones take seconds.
double iterations(const picturespec& p) {
    static std::map<std::tuple<double, double, double, double, int>, double> counted;
    const auto key = std::make_tuple(p.area.xmin, p.area.xmax, p.area.ymin, p.area.ymax, int(p.it.depth));
    if (auto it = counted.find(key); it != counted.end()) return it->second;
    const mapping m = mapped(p);
    const int lastrow = mirrored(p) ? m.maxy / 2 : m.maxy;
    double n = 0;
    for (int i = 0; i <= lastrow; ++i)
        for (int j = 0; j < m.maxx; ++j) {
            const cpoint z{p.area.xmin + j * m.dx, p.area.ymax - i * m.dy};
            n += escapecount(recursion::quadratic, z, z, p.it.bound, p.it.depth) - 1;
        }
    return counted[key] = n;
}

// Runs fn inside a program on the headless host with the 640x480 screen open,
// its pictures computed on the threads MW_THREADS asks for.
template <class F>
void ongraphics(F&& fn) {
    mw::headlesshost h;
    h.threads = mw::hostsettings::fromenvironment().threads;
    mw::runprogram(h, [&] {
        int driver = mw::Detect, mode = 0;
        mw::InitGraph(driver, mode, "");
        fn();
        return 0;
    });
}

std::vector<uint8_t> screen() {
    std::vector<uint8_t> s(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(mw::GetPixel(x, y));
    return s;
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

void BM_ScanBefore(benchmark::State& state, picturespec (*picture)()) {
    const picturespec p = picture();
    ongraphics([&] {
        for (auto _ : state) scanbefore(p);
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
BENCHMARK_CAPTURE(BM_ScanBefore, default_depth20, defaultpicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, default_depth20, defaultpicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Scan, boundary_depth1000, boundarypicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainLoop, boundary_depth1000, boundarypicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Scan, inside_depth10000, insidepicture)->Unit(benchmark::kMillisecond)->UseRealTime();

double seconds(clock::time_point since) { return std::chrono::duration<double>(clock::now() - since).count(); }

struct timings {
    double scan = 1e30, before = 1e30, plain = 1e30;  // fastest turn of each, seconds
    bool same = false;                                 // all three drew the plain loop's picture
};

// The program's scan, the scan before and the plain loop in alternating
// turns; the two single-threaded ones only in the first slowturns of them,
// as they take up to seconds on the deep pictures.
timings measure(const picturespec& p, int turns, int slowturns) {
    timings t;
    std::vector<uint8_t> plain(640 * 480, 0), drawn, before;
    plainloop(p, plain);
    ongraphics([&] {
        scanbefore(p);
        before = screen();
        mw::ClearDevice();
        programscan(p);
        drawn = screen();
        for (int n = 0; n < turns; ++n) {
            auto a = clock::now();
            programscan(p);
            t.scan = std::min(t.scan, seconds(a));
            if (n >= slowturns) continue;
            auto b = clock::now();
            scanbefore(p);
            t.before = std::min(t.before, seconds(b));
            {
                auto c = clock::now();
                plainloop(p, plain);
                benchmark::DoNotOptimize(plain.data());
                t.plain = std::min(t.plain, seconds(c));
            }
        }
    });
    t.same = drawn == plain && before == plain;
    return t;
}

void report(const char* name, const picturespec& p, const timings& t) {
    const double steps = iterations(p);
    std::printf("  %-22s scan %9.2f ms (%7.1f Mpixel-iterations/s)   before %9.2f ms   plain %9.2f ms (%6.1f)%s\n", name,
                t.scan * 1000, steps / t.scan / 1e6, t.before * 1000, t.plain * 1000, steps / t.plain / 1e6,
                t.same ? "" : "   THE PICTURES DIFFER");
}

bool judge(const char* what, double got, double bar, bool atleast) {
    const bool met = atleast ? got >= bar : got <= bar;
    std::printf("  %-44s %8.2f   bar %s %6.2f   %s\n", what, got, atleast ? ">=" : "<=", bar, met ? "meets" : "MISSES");
    return met;
}

// The CPUs this process may run on (taskset narrows them).
int allowedcpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

// --- the vector units ---

// The region above and one inside the main cardioid, each at depth 1000 and 10000.
struct unitpicture {
    const char* name;
    picturespec p;
};
const unitpicture unitpictures[] = {
    {"boundary, depth 1000", quadratic({-0.8, -0.7, 0.0625, 0.1375}, 1000)},
    {"boundary, depth 10000", quadratic({-0.8, -0.7, 0.0625, 0.1375}, 10000)},
    {"inside, depth 1000", quadratic({-0.45, 0.15, -0.2, 0.25}, 1000)},
    {"inside, depth 10000", quadratic({-0.45, 0.15, -0.2, 0.25}, 10000)},
};

// The picture into memory as the program computes it on the unit (cycles
// watched), on the calling thread alone or on the pool's workers.
double unitturn(const picturespec& p, vectorunit u, rowpool& pool, std::vector<uint8_t>& out) {
    const mapping m = mapped(p);
    auto put = [&](int x, int y, int colour) { out[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>(colour); };
    const auto start = clock::now();
    scanpooled(p, m, pool, put, true, {}, u);
    return seconds(start);
}

struct unitfigures {
    double one = 1e30, all = 1e30;  // fastest turn, seconds, on one thread and on the pool
    bool same = true;               // the scalar loop's picture
};

// A picture that takes a millisecond on all threads gives a handful of
// turns a handful of samples of the noise: each turn draws the picture again
// and again for at least this long and keeps the fastest.
constexpr double turnlength = 0.03;

// The fastest of the pictures of one turn into fastest; false when one of them is not want.
bool turn(const picturespec& p, vectorunit u, rowpool& pool, std::vector<uint8_t>& got,
          const std::vector<uint8_t>& want, double& fastest) {
    bool same = true;
    const auto start = clock::now();
    do {
        fastest = std::min(fastest, unitturn(p, u, pool, got));
        same = same && got == want;
    } while (seconds(start) < turnlength);
    return same;
}

// Each unit on one thread and on all, alternating, for turns (one thread: slowturns) turns.
std::vector<unitfigures> measureunits(const picturespec& p, const std::vector<vectorunit>& units, rowpool& pool,
                                      int turns, int slowturns) {
    rowpool alone(1);
    std::vector<unitfigures> f(units.size());
    std::vector<uint8_t> want(640 * 480, 0), got(640 * 480, 0);
    unitturn(p, vectorunit::scalar, pool, want);
    for (int n = 0; n < turns; ++n)
        for (size_t u = 0; u < units.size(); ++u) {
            f[u].same = turn(p, units[u], pool, got, want, f[u].all) && f[u].same;
            if (n < slowturns) f[u].same = turn(p, units[u], alone, got, want, f[u].one) && f[u].same;
        }
    return f;
}

// One thread on each unit against the scalar loop, and all threads against
// one; prints the figures and gives whether the bars are met.
bool compareunits(int turns, int cores) {
    std::vector<vectorunit> units = {vectorunit::scalar};
    for (vectorunit u : {vectorunit::twolanes, vectorunit::fourlanes})
        if (available(u)) units.push_back(u);
    rowpool pool(cores);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nVector units: ns per iteration on one thread and on %d, fastest of %d turns (%d on one thread) of "
                "at least %.0f ms each, load average %.1f:\n",
                cores, turns, std::max(1, turns / 4), turnlength * 1000, load[0]);
    std::printf("  %-22s %-7s %9s %7s %10s %10s %7s\n", "picture", "unit", "1 thread", "ms", "x scalar", "all", "x 1");
    bool met = true;
    for (const unitpicture& up : unitpictures) {
        const double steps = iterations(up.p);
        const std::vector<unitfigures> f = measureunits(up.p, units, pool, turns, std::max(1, turns / 4));
        for (size_t u = 0; u < units.size(); ++u) {
            const double speedup = f[0].one / f[u].one, scaling = f[u].one / f[u].all;
            std::printf("  %-22s %-7s %6.4f ns %7.1f %10.2f %7.4f ns %7.2f%s\n", u == 0 ? up.name : "",
                        unitname(units[u]), f[u].one / steps * 1e9, f[u].one * 1000, speedup, f[u].all / steps * 1e9,
                        scaling, f[u].same ? "" : "   THE PICTURE DIFFERS");
            met = met && f[u].same;
            if (units[u] == vectorunit::fourlanes) met = speedup >= 2.5 && met;
            if (units[u] == vectorunit::twolanes) met = speedup >= 1.6 && met;
            met = scaling >= 0.85 * cores && met;
        }
    }
    std::printf("  bars: %s at least 2.5 times the scalar loop on one thread, %s 1.6 times; every unit on %d "
                "threads at least %.2f times one thread: %s\n",
                unitname(vectorunit::fourlanes), unitname(vectorunit::twolanes), cores, 0.85 * cores,
                met ? "meets" : "MISSES");
    return met;
}

}  // namespace

// Takes --turns=N (default 12; 0 leaves the comparison out) besides Google
// Benchmark's own flags; the exit code is 1 when a scan misses its bar.
int main(int argc, char** argv) {
    const int turns = runbenchmarks(argc, argv, "turns", 12);
    if (turns < 0) return 1;
    if (turns == 0) return 0;

    int threads = 1;
    ongraphics([&] { threads = std::max(1, sharedpool().workers()); });
    const int cpus = allowedcpus();
    const int cores = std::min(threads, cpus);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%u cores on this machine, %d of them allowed to this process, pictures computed on %d "
                "thread%s (MW_THREADS), load average %.1f\n",
                std::thread::hardware_concurrency(), cpus, threads, threads == 1 ? "" : "s", load[0]);
    // The deep pictures take the single-threaded loops a second or more a turn.
    const int slow = std::max(1, turns / 3);
    std::printf("Fastest of %d turns (%d for the default picture; of %d for the single-threaded loops of the "
                "boundary, 1 inside):\n",
                turns, 4 * turns, slow);

    const timings def = measure(defaultpicture(), 4 * turns, 4 * turns);
    report("default, depth 20", defaultpicture(), def);
    const timings edge = measure(boundarypicture(), turns, slow);
    report("boundary, depth 1000", boundarypicture(), edge);
    const timings in = measure(insidepicture(), turns, 1);
    report("inside, depth 10000", insidepicture(), in);

    std::printf("\nBars (times faster):\n");
    bool met = def.same && edge.same && in.same;
    char what[80];
    std::snprintf(what, sizeof what, "boundary: plain / scan, %d cores", cores);
    met = judge(what, edge.plain / edge.scan, 0.7 * cores, true) && met;
    met = judge("inside: plain / scan", in.plain / in.scan, 50, true) && met;
    met = judge("default: scan / scan before (time)", def.scan / def.before, 1.05, false) && met;
    std::printf("  (default: plain / scan %.2f; boundary with the full machine's %u cores would need %.1f)\n",
                def.plain / def.scan, std::thread::hardware_concurrency(), 0.7 * std::thread::hardware_concurrency());
    met = compareunits(turns, cores) && met;
    return met ? 0 : 1;
}
