// What pointer input costs: keeping the places of the key hints a graphics
// screen full of text shows (bar: within 1 % of the drawing without it), and
// the time from a click on a hint to its key in the program (bar: under 1 ms).
//
// OutTextXY draws and then notes where its hints stand (notetext); the cost
// of keeping the places is notetext's share of a whole OutTextXY, measured
// as the time of the noting alone over the same texts. A screen of text
// without hints pays only the look for them; one of key lines, each with
// several hints, pays for the places too.
//
// --compare=N: N alternating rounds of drawing the screen and noting its
// texts, the ratio said against the bar; and N clicks through the window
// host, each timed from the push of its mouse events to the key in ReadKey,
// the median said against the bar (offscreen by default, whose driver looks
// for events once a millisecond: SDL_VIDEODRIVER=x11 with DISPLAY measures
// on a display). Exit code 1 when a bar is missed.
#include "benchmain.h"
#include "window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/screen/buttons.h"

namespace {

using clock = std::chrono::steady_clock;

constexpr double placesbar = 0.01;
constexpr double clickbar = 1.0;  // ms

// Sixty rows of eighty characters: plain text, or mandel's key line on every row.
const std::string plainrow = "Die Iteration z -> z^2 + c beginnt bei z0 = 0 und bricht ab, wenn |z| > 2 wird. ";
const std::string keyrow = "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Apfelmann <a>  weiter <w>  ";

void startgraphics() {
    int driver = mw::Detect, mode = 0;
    mw::InitGraph(driver, mode, "");
}

void fullscreen(const std::string& row) {
    for (int y = 0; y < 60; ++y) mw::OutTextXY(0, y * 8, row);
}

void notescreen(const std::string& row) {
    for (int y = 0; y < 60; ++y) mw::notetext(0, y * 8, 1, row);
}

void BM_ScreenOfText(benchmark::State& state, const std::string* row) {
    mw::headlesshost h;
    mw::runprogram(h, [&] {
        startgraphics();
        for (auto _ : state) fullscreen(*row);
        return 0;
    });
}

void BM_NotingItsHints(benchmark::State& state, const std::string* row) {
    mw::headlesshost h;
    mw::runprogram(h, [&] {
        startgraphics();
        fullscreen(*row);
        for (auto _ : state) notescreen(*row);
        return 0;
    });
}

// A click on a hint of the text screen, through the headless host: the script's
// click taken and its button found (the screen's 25 rows read for hints).
void BM_ClickToKey(benchmark::State& state) {
    std::string script;
    for (int i = 0; i < 200000; ++i) script += "{click 40 8}";
    mw::headlesshost h(script);
    mw::runprogram(h, [&] {
        mw::WriteLn("    <k> Kochkurve"_cp);
        for (int r = 0; r < 23; ++r) mw::WriteLn("Sinus                                   <s>"_cp);
        for (auto _ : state) benchmark::DoNotOptimize(mw::ReadKey());
        return 0;
    });
}

BENCHMARK_CAPTURE(BM_ScreenOfText, plain, &plainrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenOfText, keylines, &keyrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NotingItsHints, plain, &plainrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NotingItsHints, keylines, &keyrow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickToKey)->Unit(benchmark::kMicrosecond)->Iterations(100000);

double seconds(clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The share of the noting in a screen's drawing, over alternating rounds (medians).
double placesshare(const std::string& row, int rounds) {
    std::vector<double> whole, noting;
    mw::headlesshost h;
    mw::runprogram(h, [&] {
        startgraphics();
        for (int i = 0; i < rounds; ++i) {
            auto t0 = clock::now();
            for (int k = 0; k < 20; ++k) fullscreen(row);
            auto t1 = clock::now();
            for (int k = 0; k < 20; ++k) notescreen(row);
            auto t2 = clock::now();
            whole.push_back(seconds(t1 - t0));
            noting.push_back(seconds(t2 - t1));
        }
        return 0;
    });
    std::sort(whole.begin(), whole.end());
    std::sort(noting.begin(), noting.end());
    double w = whole[whole.size() / 2], n = noting[noting.size() / 2];
    return n / (w - n);
}

// Clicks on "<k>" in a window, each from the push of its mouse events to its
// key in ReadKey; the median in ms.
double medianclick(int clicks) {
    // Offscreen unless a display is named (SDL_VIDEODRIVER=x11): the offscreen
    // driver looks for its events once a millisecond, a display wakes at once.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<double> times;
    mw::runwindow(mw::programinfo{"pointer_bench"}, mw::hostsettings{}, [&] {
        mw::ClrScr();
        mw::WriteLn("    <k> Kochkurve"_cp);
        mw::Delay(100);
        for (int i = 0; i < clicks; ++i) {
            // The offscreen window is 640x480: the text screen sits 40 pixels down.
            SDL_Event down{}, up{};
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.button = SDL_BUTTON_LEFT;
            down.button.x = 40, down.button.y = 48;
            up = down;
            up.type = SDL_MOUSEBUTTONUP;
            auto t0 = clock::now();
            SDL_PushEvent(&down);
            SDL_PushEvent(&up);
            int k = mw::ReadKey();
            times.push_back(seconds(clock::now() - t0) * 1000);
            if (k != 'k') return 1;
        }
        return 0;
    });
    if (times.empty()) return 1e9;
    std::sort(times.begin(), times.end());
    std::printf("click to key in the window (%s): median %.3f ms, 9 in 10 within %.3f ms, slowest of %zu %.3f ms\n",
                std::getenv("SDL_VIDEODRIVER"), times[times.size() / 2], times[times.size() * 9 / 10], times.size(),
                times.back());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = runbenchmarks(argc, argv, "compare", 30);
    if (rounds < 0) return 2;
    if (rounds == 0) return 0;
    bool ok = true;
    for (const std::string* row : {&plainrow, &keyrow}) {
        double share = placesshare(*row, rounds);
        std::printf("keeping the hints' places on a screen of %s: %.2f %% of the drawing (bar %.0f %%)\n",
                    row == &plainrow ? "plain text" : "key lines", share * 100, placesbar * 100);
        ok = ok && share <= placesbar;
    }
    double median = medianclick(rounds * 10);
    std::printf("click to key %.3f ms (bar %.1f ms)\n", median, clickbar);
    ok = ok && median < clickbar;
    return ok ? 0 : 1;
}
