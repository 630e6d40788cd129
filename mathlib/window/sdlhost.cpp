// The window host: the one place that knows SDL. The program runs on a thread
// of its own; this (main) thread handles the window's events, shows the latest
// published frame and plays the tone, as SDL wants both on the main thread.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "cp437.h"
#include "headless.h"
#include "host.h"
#include "window.h"
#include "palette.h"
#include "png.h"
#include "printer.h"
#include "render.h"
#include "state.h"

namespace mw {

namespace {

using clock = std::chrono::steady_clock;

// The program calls this host on its own thread while the main thread feeds keys and fetches
// frames. lock guards keys, published and sequence; the atomics can be read without it. Closing
// the window only sets quitting, and the program stops when show, a key call or a running delay
// notices it.
class windowhost final : public Host {
public:
    std::mutex lock;
    std::condition_variable keyarrived;
    std::deque<uint8_t> keys;
    // Follows keys.size() and is stored under lock, so that keyready can poll without locking.
    std::atomic<int> keycount{0};
    std::atomic<bool> quitting{false};
    std::atomic<int> tonehz{0};
    frame published;
    uint64_t sequence = 0;  // under lock
    // Counts polls in a row without key or drawing; only the program's thread uses it, so it needs
    // no lock.
    unsigned long idlepolls = 0;
    unsigned long drawsseen = 0;

    void pushkey(uint8_t code) {
        std::lock_guard<std::mutex> g(lock);
        keys.push_back(code);
        keycount.store(static_cast<int>(keys.size()));
        keyarrived.notify_one();
    }

    runsetup printing;
    runsetup setup() const override { return printing; }

    void show() override {
        // Cleared before the copy, so that a request raised by the main thread meanwhile is kept
        // for the next frame.
        framewanted.store(false, std::memory_order_relaxed);
        if (quitting.load()) halt(0);
        std::lock_guard<std::mutex> g(lock);
        snapshot(published);
        // Raised under the same lock as the copy, so a new number never comes with an old picture.
        ++sequence;
    }

    int takekey() override {
        std::unique_lock<std::mutex> g(lock);
        // The condition is tested again at each wake-up, so a spurious one returns no key.
        keyarrived.wait(g, [&] { return !keys.empty() || quitting.load(); });
        if (quitting.load()) {
            // The main thread takes this lock on its way out, so it must not stay held while the
            // program halts.
            g.unlock();
            halt(0);
        }
        int k = keys.front();
        keys.pop_front();
        keycount.store(static_cast<int>(keys.size()));
        idlepolls = 0;
        return k;
    }

    // Gives -1 for an empty queue; a byte found stays there for the next takekey.
    int peekkey() override {
        if (quitting.load()) halt(0);
        std::lock_guard<std::mutex> g(lock);
        return keys.empty() ? -1 : keys.front();
    }

    bool keyready() override {
        if (quitting.load()) halt(0);
        // A relaxed read is enough: a key missed now is seen at a later poll, and the byte itself
        // is read under lock.
        if (keycount.load(std::memory_order_relaxed) > 0) return true;
        // A loop that only waits for a key should not keep a core busy; one
        // that draws between its polls must not be slowed.
        if (plat.drawcounter != drawsseen) {
            drawsseen = plat.drawcounter;
            idlepolls = 0;
        } else if (++idlepolls > 1000) {
            // From the 1001st idle poll on, each one publishes the picture, so the last drawing
            // before the wait appears, and then sleeps a millisecond.
            show();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void sound(int hz) override { tonehz.store(hz > 0 ? hz : 0); }
    void nosound() override { tonehz.store(0); }

    void delay(int ms) override {
        auto end = clock::now() + std::chrono::milliseconds(ms);
        while (clock::now() < end) {
            if (quitting.load()) halt(0);
            auto left = end - clock::now();
            // Sleeping in slices of at most 10 ms lets a long delay notice the closing window.
            std::this_thread::sleep_for(std::min<clock::duration>(left, std::chrono::milliseconds(10)));
        }
    }
};

std::atomic<unsigned long> presentcount{0};

// Set before the audio device opens and cleared after it closes, so the callback does not outlive
// the host it reads.
windowhost* audiohost = nullptr;
// The position within one period, 0 to 1, kept between callbacks so that the wave runs on across
// buffers.
double audiophase = 0;

void audiocallback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    // len counts bytes, and a sample has two.
    int n = len / 2;
    int hz = audiohost ? audiohost->tonehz.load() : 0;
    for (int i = 0; i < n; ++i) {
        if (hz <= 0) {
            out[i] = 0;
            continue;
        }
        // The speaker's square wave, kept quiet.
        audiophase += static_cast<double>(hz) / 44100.0;
        // At 441 Hz each sample adds 0.01, so a period is 100 samples, half high and half low.
        // Taking off the whole part also covers steps above 1.
        if (audiophase >= 1) audiophase -= static_cast<int>(audiophase);
        out[i] = audiophase < 0.5 ? 3000 : -3000;
    }
}

// The codes are those extendedname in record.cpp knows, F1 to F10 being 59 to 68; -1 means the key
// has none.
int scancodefor(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return 72;
        case SDLK_DOWN: return 80;
        case SDLK_LEFT: return 75;
        case SDLK_RIGHT: return 77;
        case SDLK_HOME: return 71;
        case SDLK_END: return 79;
        case SDLK_PAGEUP: return 73;
        case SDLK_PAGEDOWN: return 81;
        case SDLK_INSERT: return 82;
        case SDLK_DELETE: return 83;
        default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F10) return 59 + (k - SDLK_F1);
    return -1;
}

void savescreenshot(const frame& f) {
    std::vector<uint32_t> rgbpixels;
    int w = 0, h = 0;
    // Rendered anew with the cursor off, so the picture does not depend on the blink.
    renderframe(f, false, rgbpixels, w, h);
    image index(w, h);
    for (size_t i = 0; i < rgbpixels.size(); ++i) {
        uint32_t p = rgbpixels[i];
        for (int c = 0; c < 16; ++c) {
            // The PNG stores palette indexes, so each colour is looked up among the 16; of equal
            // entries the last one wins.
            const rgb& s = standardpalette[c];
            if (((uint32_t(s.r) << 16) | (uint32_t(s.g) << 8) | s.b) == p) index.pixels[i] = static_cast<uint8_t>(c);
        }
    }
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "bild-%03d.png", n);
        // The first free number is taken and no existing file replaced; with all 999 in use
        // nothing is written.
        if (std::filesystem::exists(name)) continue;
        writepng(name, index, standardpalette, 16);
        return;
    }
}

}  // namespace

unsigned long windowpresents() { return presentcount.load(); }

// Returns 2 if SDL or the window fails to start, otherwise the program's exit code. The worker and
// the audio callback both use the host on this stack, so they must have ended before a normal
// return.
int runwindow(const programinfo& info, const hostsettings& settings, const programfn& program) {
    const char* name = info.name.c_str();
    // Nearest-neighbour sampling; SDL reads the hint when a texture is created, so it is set
    // first.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no window could be opened (%s); for a scripted run set MW_HOST=headless\n", name,
                     SDL_GetError());
        return 2;
    }
    int scale = 1;
    SDL_Rect usable;
    // The doubled window is 1280x960; the extra 40 and 60 leave room for its frame. If the query
    // fails, the scale stays 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1280 + 40 && usable.h >= 960 + 60) scale = 2;
    SDL_Window* window = SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                                          480 * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "%s: %s\n", name, SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = nullptr;
    int texw = 0, texh = 0;

    windowhost h;
    h.printing.printer = settings.printer ? *settings.printer : defaultprinterfile;
    h.printing.printdir = settings.printdir && !settings.printdir->empty() ? *settings.printdir : defaultprintdir;
    audiohost = &h;
    SDL_AudioDeviceID audio = 0;
    // Sound is optional: on failure audio stays 0 and the program runs silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = audiocallback;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // SDL opens the device paused, so it must be started.
        if (audio) SDL_PauseAudioDevice(audio, 0);
    }

    std::atomic<bool> done{false};
    int exitcode = 0;
    Uint32 doneevent = SDL_RegisterEvents(1);
    std::thread worker([&] {
        // The exit code is written before done and the event, and the main thread reads it only
        // after one of them.
        exitcode = runprogram(h, info, program);
        done.store(true);
        SDL_Event e{};
        e.type = doneevent;
        SDL_PushEvent(&e);
    });

    SDL_StartTextInput();
    frame shown;
    // Differs from the first sequence, 0, so the first pass draws even before the program has
    // shown anything.
    uint64_t shownsequence = ~0ull;
    std::vector<uint32_t> rgbpixels;
    auto lastframe = clock::now();
    bool blink = true, lastblink = false;
    bool fullscreen = false;
    bool closing = false;
    bool lingering = false;  // the program ended with a message the user must be able to read

    while (!closing) {
        SDL_Event e;
        // Waits at most 8 ms, so new frames and the blink are noticed without input; the inner
        // loop then empties the queue before drawing.
        if (SDL_WaitEventTimeout(&e, 8)) {
            do {
                if (e.type == SDL_QUIT) {
                    closing = true;
                } else if (e.type == doneevent) {
                    // Exit code 1 keeps the window open until a key is pressed or it is closed;
                    // other codes close it at once.
                    if (exitcode == 1)
                        lingering = true;
                    else
                        closing = true;
                } else if (e.type == SDL_KEYDOWN) {
                    SDL_Keycode k = e.key.keysym.sym;
                    Uint16 mod = e.key.keysym.mod;
                    if (lingering) {
                        closing = true;
                    } else if (k == SDLK_F11) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    } else if (k == SDLK_F9 && (mod & KMOD_SHIFT) && (mod & KMOD_ALT)) {
                        savescreenshot(shown);
                    } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                        h.pushkey(13);
                    } else if (k == SDLK_BACKSPACE) {
                        h.pushkey(8);
                    } else if (k == SDLK_ESCAPE) {
                        h.pushkey(27);
                    } else if (k == SDLK_TAB) {
                        h.pushkey(9);
                    } else if (int sc = scancodefor(k); sc >= 0) {
                        // An extended key is two bytes, the 0 first, and the program takes them
                        // one by one.
                        h.pushkey(0);
                        h.pushkey(static_cast<uint8_t>(sc));
                    }
                } else if (e.type == SDL_TEXTINPUT && !lingering) {
                    std::string_view text(e.text.text);
                    for (size_t pos = 0; pos < text.size();) {
                        int b = unicodetocp437(nextutf8(text, pos));
                        if (b > 0) h.pushkey(static_cast<uint8_t>(b));
                    }
                }
            } while (!closing && SDL_PollEvent(&e));
        }
        if (closing) break;

        auto now = clock::now();
        if (now - lastframe >= std::chrono::milliseconds(16)) {
            lastframe = now;
            h.framewanted.store(true, std::memory_order_relaxed);
        }
        // Taken from the clock, so the cursor is on for 267 ms and off for 267 ms however often
        // the loop runs.
        blink = (std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() / 267) % 2 == 0;
        bool fresh = false;
        {
            std::lock_guard<std::mutex> g(h.lock);
            // Nothing changed, so drawing is skipped; leaving the block releases the lock.
            if (h.sequence == shownsequence && blink == lastblink) continue;
            fresh = h.sequence != shownsequence;
            // Copied so that the slow rendering happens without the lock and does not hold up the
            // program.
            if (fresh) shown = h.published;
            shownsequence = h.sequence;
        }
        lastblink = blink;
        int w = 0, hgt = 0;
        renderframe(shown, blink, rgbpixels, w, hgt);
        if (!texture || w != texw || hgt != texh) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, hgt);
            texw = w, texh = hgt;
            SDL_RenderSetLogicalSize(renderer, w, hgt);
        }
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &ww, &wh);
        // Whole factors cannot shrink a picture, so a window smaller than it gets fractional
        // scaling.
        SDL_RenderSetIntegerScale(renderer, ww >= w && wh >= hgt ? SDL_TRUE : SDL_FALSE);
        SDL_UpdateTexture(texture, nullptr, rgbpixels.data(), w * 4);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Redraws for the blink alone are not counted.
        if (fresh) presentcount.fetch_add(1);
    }

    // Closing the window ends the program at once.
    h.quitting.store(true);
    h.framewanted.store(true);
    {
        // With the lock held, takekey has either yet to test quitting or is already waiting;
        // otherwise the notice could fall between test and wait and be missed.
        std::lock_guard<std::mutex> g(h.lock);
        h.keyarrived.notify_all();
    }
    // Gives the program about a second, 100 times 10 ms, to notice.
    for (int i = 0; i < 100 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done.load()) {
        // The program is deep in a computation that never looks at the platform.
        std::fflush(nullptr);
        // The worker still uses the host, so returning and destroying it is impossible; _exit runs
        // no destructors and flushes nothing, hence the fflush before it.
        _exit(0);
    }
    // The worker ends first, then the audio device, and only then is the pointer its callback
    // reads cleared.
    worker.join();
    if (audio) SDL_CloseAudioDevice(audio);
    audiohost = nullptr;
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitcode;
}

}  // namespace mw
