// What recording a film costs and how large it grows:
//
// - the long drawing of platform_bench (a hundred full-screen pictures) in
//   the window (offscreen by default), recorded from its start with
//   Shift+Alt+F10, against the same drawing unrecorded. Bar: at most 1.10
//   times as long, judged on the fastest of alternating runs (noise on a
//   shared machine only adds time);
// - conics' seven constructions, each a whole scripted run (the title, the
//   set-up dialog, the construction at its default pace, the end), with and
//   without MW_FILM. The headless host's pauses cost nothing, so the
//   drawing's own time is next to nothing beside the film's; what a pupil
//   watches is the pace of the pauses, and against that the film's time is
//   judged (bar 1.10 again). Each film at most 2 MB;
// - the worst case on the headless host, figures only: the long drawing with
//   a pause after each picture, so that every frame is the whole screen.
//
// The exit code is 1 when a bar is missed. --pairs=N (default 7).
#include "benchmain.h"
#include "window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../programs/conics/conics.h"
#include "headless/headless.h"
#include "platform/media/film.h"
#include "platform/platform.h"

namespace {

using clock = std::chrono::steady_clock;

constexpr double costbar = 1.10;
constexpr double sizebar = 2.0 * 1024 * 1024;

struct timed {
    double ms = 0;
    long pausems = 0;  // the pauses on the headless host's virtual clock
    int exitcode = 0;
    size_t bytes = 0;
};

std::string filmdir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "mw-film-bench-XXXXXX").string();
        if (!mkdtemp(d.data())) d = "/tmp";
        return d;
    }();
    return dir;
}

size_t sizeof_(const std::string& path) {
    std::error_code e;
    auto n = std::filesystem::file_size(path, e);
    return e ? 0 : static_cast<size_t>(n);
}

// One construction of conics as a whole scripted run; with a film when filmed.
timed construction(char key, bool filmed) {
    // "q" waits for Enter before its parabola.
    std::string keys = std::string("\n\n") + key + "\n\n\n" + (key == 'q' ? "\n" : "") + "e";
    mw::headlesshost h(keys);
    const std::string path = filmdir() + "/conics-" + key + ".gif";
    if (filmed) h.filmpath = path;
    timed t;
    auto start = clock::now();
    t.exitcode = mw::runprogram(h, conics::info, conics::run);
    t.ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    t.pausems = h.elapsedms();
    if (filmed) t.bytes = sizeof_(path);
    return t;
}

void startgraphics() {
    int driver = mw::Detect, mode = 0;
    mw::InitGraph(driver, mode, "");
}

constexpr int longpictures = 100;

void sinepicture(double phase) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) mw::PutPixel(x, y, int(8 + 7 * std::sin(x * 0.05 + y * 0.03 + phase)) & 15);
}

// The long drawing with a pause after each picture: each frame the whole screen.
timed pausedpictures(bool filmed) {
    mw::headlesshost h;
    const std::string path = filmdir() + "/long.gif";
    if (filmed) h.filmpath = path;
    timed t;
    auto start = clock::now();
    t.exitcode = mw::runprogram(h, [] {
        startgraphics();
        for (int n = 0; n < longpictures; ++n) {
            sinepicture(0.1 * n);
            mw::Delay(40);
        }
        return 0;
    });
    t.ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    if (filmed) t.bytes = sizeof_(path);
    return t;
}

// The long drawing in the window, recorded from its start by Shift+Alt+F10
// when filmed. The films land in the pictures folder of a home of the benchmark's own.
timed windowpictures(bool filmed) {
    timed t;
    std::error_code e;
    const std::string pictures = filmdir() + "/Mathe-Werkstatt/Bilder";
    std::filesystem::remove_all(pictures, e);
    t.exitcode = mw::runwindow(mw::programinfo{"film_bench"}, mw::hostsettings{}, [&] {
        startgraphics();
        if (filmed) {
            SDL_Event k{};
            k.type = SDL_KEYDOWN;
            k.key.keysym.sym = SDLK_F10;
            k.key.keysym.mod = KMOD_LSHIFT | KMOD_LALT;
            SDL_PushEvent(&k);
            mw::Delay(50);  // the window takes the key
        }
        auto start = clock::now();
        for (int n = 0; n < longpictures; ++n) sinepicture(0.1 * n);
        t.ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        return 0;
    });
    if (filmed) t.bytes = sizeof_(pictures + "/film-001.gif");
    return t;
}

struct verdict {
    double ratio = 0;
    size_t bytes = 0;
    bool ok = true;
};

// Alternating pairs of the drawing without and with its film; the fastest of
// each. With paced, the pauses count as the drawing's time.
template <class Run>
verdict compare(const char* what, int pairs, Run run, bool paced = false) {
    run(false), run(true);  // brings code and pages into memory
    double plain = 1e300, filmed = 1e300;
    long pause = 0;
    size_t bytes = 0;
    for (int i = 0; i < pairs; ++i) {
        timed a = i % 2 ? run(true) : run(false);
        timed b = i % 2 ? run(false) : run(true);
        if (i % 2) std::swap(a, b);
        if (a.exitcode != 0 || b.exitcode != 0) {
            std::printf("  %-34s the run ended with exit code %d / %d\n", what, a.exitcode, b.exitcode);
            return {0, 0, false};
        }
        plain = std::min(plain, a.ms);
        filmed = std::min(filmed, b.ms);
        bytes = b.bytes;
        pause = a.pausems;
    }
    double ratio = paced ? (filmed + pause) / (plain + pause) : filmed / plain;
    verdict v{ratio, bytes, ratio <= costbar};
    if (paced)
        std::printf("  %-16s %6.1f ms, filmed %6.1f ms, paced %6ld ms: ratio %.4f  film %7.1f KB\n", what, plain,
                    filmed, pause, v.ratio, bytes / 1024.0);
    else
        std::printf("  %-16s %6.1f ms, filmed %6.1f ms: ratio %.3f  film %7.1f KB\n", what, plain, filmed, v.ratio,
                    bytes / 1024.0);
    return v;
}

// One full-screen frame into the film: what a step that changes everything costs.
void BM_FullFrame(benchmark::State& state) {
    mw::frame f;
    f.graphics = true;
    f.page.pixels.resize(640 * 480);
    mw::filmrecorder film(filmdir() + "/frames.gif", mw::filmoptions{.mostbytes = size_t(1) << 40});
    int n = 0;
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) f.page.pixels[y * 640 + x] = int(8 + 7 * std::sin(x * 0.05 + y * 0.03 + 0.1 * n)) & 15;
        ++n;
        film.add(f, 40);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("HOME", filmdir().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int pairs = runbenchmarks(argc, argv, "pairs", 7);
    if (pairs < 0) return 1;
    if (pairs == 0) return 0;
    std::printf("\nThe long drawing in the window (%s), recorded with Shift+Alt+F10, %d pairs (bar %.2f):\n",
                std::getenv("SDL_VIDEODRIVER"), pairs, costbar);
    verdict window = compare("100 pictures", pairs, windowpictures);
    bool met = window.ok && window.bytes > 0;
    std::printf("\nconics' constructions, whole scripted runs with MW_FILM, %d pairs (bar %.2f of the pace, films at most 2 MB):\n",
                pairs, costbar);
    double worstsize = 0;
    for (char key : std::string("wtgfpqa")) {
        std::string what = std::string("construction ") + key;
        verdict v = compare(what.c_str(), pairs, [key](bool filmed) { return construction(key, filmed); }, true);
        met = met && v.ok && v.bytes > 0 && v.bytes <= sizebar;
        worstsize = std::max(worstsize, static_cast<double>(v.bytes));
    }
    std::printf("  largest film %.1f KB\n", worstsize / 1024);
    std::printf("\nThe worst case, headless (figures only): %d full-screen pictures, a pause after each:\n",
                longpictures);
    compare("paused pictures", pairs, pausedpictures);
    std::printf("\nRecording %s the bars\n", met ? "meets" : "MISSES");
    std::error_code e;
    std::filesystem::remove_all(filmdir(), e);
    return met ? 0 : 1;
}
