// How fast the platform draws, through the headless host and through the
// window host, and whether the window keeps a long drawing on screen without
// slowing it: at most 1.05 times the headless time while showing the picture
// at least 20 times a second.
//
// The window host runs the program on a worker thread while this (main)
// thread runs the SDL loop, so each benchmark is a whole program run, and the
// program times itself from its first drawing call to the point where a real
// program would wait for a key (a ReadKey here would wait for ever).
//
// By default SDL draws offscreen (SDL_VIDEODRIVER=offscreen,
// SDL_AUDIODRIVER=dummy); set SDL_VIDEODRIVER=x11 and DISPLAY to measure
// under Xvfb or on a desktop instead.
//
// --idle=SECONDS also measures what the window costs while its program waits
// for a key, on a text screen (the cursor blinks) and on a graphics screen:
// process CPU time as a share of one core, bar 0.5 %. Only a real display
// tells: the offscreen driver polls for its events.
#include "benchmain.h"
#include "window.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "platform/platform.h"
#include "present.h"

namespace {

using clock = std::chrono::steady_clock;

enum class hostkind { headless, window };

constexpr double costbar = 1.05;
constexpr double framesbar = 20;
constexpr int longpictures = 100;

// Runs a program on the chosen host and returns its exit code.
int runon(hostkind k, const mw::programfn& program) {
    if (k == hostkind::headless) {
        mw::headlesshost h;
        return mw::runprogram(h, program);
    }
    return mw::runwindow(mw::programinfo{"platform_bench"}, mw::hostsettings{}, program);
}

void startgraphics() {
    int driver = mw::Detect, mode = 0;
    mw::InitGraph(driver, mode, "");
}

// The full screen, one PutPixel and one sine per pixel; the phase lets the
// pictures of a long drawing differ, so a viewer sees it move.
void sinepicture(double phase) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) mw::PutPixel(x, y, int(8 + 7 * std::sin(x * 0.05 + y * 0.03 + phase)) & 15);
}

void failed(benchmark::State& state, int code) {
    if (code != 0) state.SkipWithError(("the host ended with exit code " + std::to_string(code)).c_str());
}

// The measuring loops run inside the program, on whatever thread the host
// gives it; the timer is only ever touched from that thread.
void BM_PutPixel(benchmark::State& state, hostkind k) {
    failed(state, runon(k, [&] {
        startgraphics();
        int x = 0, y = 0;
        for (auto _ : state) {
            mw::PutPixel(x, y, x ^ y);
            if (++x == 640) {
                x = 0;
                if (++y == 480) y = 0;
            }
        }
        return 0;
    }));
}

// Zigzag lines of 8 by 7 pixels along the rows of the screen.
void BM_LineTo(benchmark::State& state, hostkind k) {
    failed(state, runon(k, [&] {
        startgraphics();
        int step = 0, row = 0;
        mw::MoveTo(0, 0);
        for (auto _ : state) {
            if (++step == 80) {
                step = 1;
                row = (row + 1) % 60;
                mw::MoveTo(0, row * 8);
            }
            mw::LineTo(step * 8, row * 8 + (step & 1) * 7);
        }
        return 0;
    }));
}

void BM_OutTextXY(benchmark::State& state, hostkind k) {
    const std::string text = "Wähle eine Zahl: 123"_cp;
    failed(state, runon(k, [&] {
        startgraphics();
        int row = 0;
        for (auto _ : state) {
            mw::OutTextXY(8, row * 8, text);
            row = (row + 1) % 60;
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
        return 0;
    }));
}

void BM_FullPicture(benchmark::State& state, hostkind k) {
    failed(state, runon(k, [&] {
        startgraphics();
        for (auto _ : state) sinepicture(0);
        state.SetItemsProcessed(state.iterations() * 640 * 480);
        return 0;
    }));
}

// What the window host adds to a drawing call each time it wants a frame:
// one copy of the screen, taken here from a warm cache.
void BM_Snapshot(benchmark::State& state) {
    failed(state, runon(hostkind::headless, [&] {
        startgraphics();
        mw::frame f;
        for (auto _ : state) {
            mw::snapshot(f);
            benchmark::DoNotOptimize(f.page.pixels.data());
        }
        return 0;
    }));
}

// One whole graphics frame brought to a window of the given size: the
// enlargement by the whole factor and the filter for the rest, on the main
// thread while a long drawing goes on.
void BM_Present(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("platform_bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    mw::frame f;
    f.graphics = true;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) f.page.pixels.push_back(static_cast<uint8_t>((x / 7 + y / 5) & 15));
    {
        mw::presenter p(window);
        for (auto _ : state) p.present(f, false);
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_Present)->Args({640, 480})->Args({1280, 960})->Args({1366, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

#define BOTH_HOSTS(fn, ...)                                                          \
    BENCHMARK_CAPTURE(fn, headless, hostkind::headless)->UseRealTime() __VA_ARGS__; \
    BENCHMARK_CAPTURE(fn, window, hostkind::window)->UseRealTime() __VA_ARGS__

BOTH_HOSTS(BM_PutPixel, );
BOTH_HOSTS(BM_LineTo, );
BOTH_HOSTS(BM_OutTextXY, );
BOTH_HOSTS(BM_FullPicture, ->Unit(benchmark::kMillisecond));
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

struct drawingrun {
    int exitcode = 0;
    double seconds = 0;
    unsigned long presents = 0;  // frames the window showed while the drawing went on
    double framespersecond() const { return seconds > 0 ? presents / seconds : 0; }
};

drawingrun longpicture(hostkind k) {
    drawingrun r;
    r.exitcode = runon(k, [&] {
        startgraphics();
        unsigned long before = mw::windowpresents();
        auto start = clock::now();
        for (int n = 0; n < longpictures; ++n) sinepicture(0.1 * n);
        r.seconds = std::chrono::duration<double>(clock::now() - start).count();
        r.presents = mw::windowpresents() - before;
        return 0;
    });
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The long picture through both hosts in alternating pairs. On a shared
// machine a run can take half as long again as the one before, whichever
// host draws, and such noise only ever adds time: so the bar is judged on the
// fastest run of each host, the nearest to what the host itself costs. The
// medians show how far the runs spread. Returns 0 when the window host meets it.
int comparehosts(int pairs) {
    std::printf("\nLong picture (%d pictures of 640x480, one PutPixel and one sine per pixel), %d pairs:\n",
                longpictures, pairs);
    // A first run of each, not counted, brings code, pages and SDL into memory.
    if (longpicture(hostkind::headless).exitcode != 0 || longpicture(hostkind::window).exitcode != 0) {
        std::printf("a host could not run the drawing\n");
        return 2;
    }
    std::vector<double> headless, window, ratios, frames;
    for (int i = 0; i < pairs; ++i) {
        drawingrun a, b;
        if (i % 2 == 0) {
            a = longpicture(hostkind::headless);
            b = longpicture(hostkind::window);
        } else {
            b = longpicture(hostkind::window);
            a = longpicture(hostkind::headless);
        }
        headless.push_back(a.seconds * 1000);
        window.push_back(b.seconds * 1000);
        ratios.push_back(b.seconds / a.seconds);
        frames.push_back(b.framespersecond());
        std::printf("  pair %d: headless %8.1f ms   window %8.1f ms   ratio %.3f   %5.1f frames/s\n", i + 1,
                    a.seconds * 1000, b.seconds * 1000, b.seconds / a.seconds, b.framespersecond());
    }
    double h = *std::min_element(headless.begin(), headless.end());
    double w = *std::min_element(window.begin(), window.end());
    double ratio = w / h;
    double fewest = *std::min_element(frames.begin(), frames.end());
    std::printf("  fastest: headless %8.1f ms   window %8.1f ms   ratio %.3f\n", h, w, ratio);
    std::printf("  median:  headless %8.1f ms   window %8.1f ms   ratio %.3f (median of pair ratios %.3f)\n",
                median(headless), median(window), median(window) / median(headless), median(ratios));
    std::printf("  frames shown per second: median %.1f, fewest %.1f\n", median(frames), fewest);
    bool met = ratio <= costbar && fewest >= framesbar;
    std::printf("  window host %s the bar (at most %.2f times the headless time, at least %.0f frames/s)\n",
                met ? "meets" : "MISSES", costbar, framesbar);
    return met ? 0 : 1;
}

double cpuseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Share of one core the process used while the program waited in ReadKey for
// the given time; the window is then closed.
double idleshare(bool graphics, double seconds) {
    std::atomic<bool> waiting{false};
    double share = -1;
    std::thread user([&] {
        while (!waiting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The first frame and the window's mapping are no part of the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        double start = cpuseconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        share = (cpuseconds() - start) / seconds;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    int code = runon(hostkind::window, [&] {
        if (graphics) {
            startgraphics();
            sinepicture(0);
        } else {
            mw::ClrScr();
            mw::Write("Bitte Taste: ");
        }
        waiting.store(true);
        mw::ReadKey();
        return 0;
    });
    user.join();
    return code == 0 ? share : -1;
}

constexpr double idlebar = 0.005;

// Returns 0 when both waits meet the bar (or the driver cannot tell).
int compareidle(double seconds) {
    double text = idleshare(false, seconds), graphics = idleshare(true, seconds);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool real = driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    std::printf("\nIdle window (%s, %.0f s each, a program waiting in ReadKey):\n", driver ? driver : "?", seconds);
    std::printf("  text screen:     %.3f %% of a core\n", 100 * text);
    std::printf("  graphics screen: %.3f %% of a core\n", 100 * graphics);
    if (text < 0 || graphics < 0) {
        std::printf("  the window could not run the wait\n");
        return 2;
    }
    if (!real) {
        std::printf("  (offscreen: SDL polls for events here; set SDL_VIDEODRIVER=x11 and DISPLAY for the real cost)\n");
        return 0;
    }
    bool met = text <= idlebar && graphics <= idlebar;
    std::printf("  idle window %s the bar (at most %.1f %% of a core)\n", met ? "meets" : "MISSES", 100 * idlebar);
    return met ? 0 : 1;
}

}  // namespace

// Takes --pairs=N (default 15; 0 leaves the comparison out) and --idle=SECONDS
// besides Google Benchmark's own flags; the exit code is 1 when the window
// host misses a bar.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    double idleseconds = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle=", 7) == 0)
            idleseconds = std::atof(argv[i] + 7);
        else
            argv[kept++] = argv[i];
    }
    const int pairs = runbenchmarks(kept, argv, "pairs", 15);
    if (pairs < 0) return 1;
    int result = pairs > 0 ? comparehosts(pairs) : 0;
    if (idleseconds > 0) result = std::max(result, compareidle(idleseconds));
    return result;
}
