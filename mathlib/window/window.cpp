// The window host. The program runs on a thread of its own; the main thread
// handles the window's events, shows the latest frame handed over and plays
// the tone, as SDL wants both on the main thread.
//
// Sections: the frame hand-over; the speaker; the host the program sees; the
// screen (window, renderer, full screen); the main loop.
#include "window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>

#include "catalogue.h"
#include "keys.h"
#include "platform/media/film.h"
#include "platform/files/folders.h"
#include "platform/palette.h"
#include "platform/cp437.h"
#include "platform/files/pendingfile.h"
#include "platform/media/png.h"
#include "platform/print/printer.h"
#include "platform/run/pointer.h"
#include "platform/screen/render.h"
#include "platform/files/settingsfile.h"
#include "present.h"
#include "record.h"

namespace mw {

namespace {

using clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a long drawing is shown, and how the cursor blinks.
constexpr milliseconds frameinterval(16);
constexpr milliseconds blinkinterval(267);
// The audio device stays open this long after a tone, so that a run of short
// tones does not open it for each.
constexpr milliseconds speakerlinger(1500);

// --- the frame hand-over ---

// The program thread hands over what the screen shows; the main thread takes
// the newest frame when it draws.
class framehandover {
public:
    // False when the frame is the one handed over last. The view of its
    // buttons goes with it, for the pointer's feedback.
    bool handover(const frame& f, const pointerview& v) {
        std::lock_guard<std::mutex> g(lock);
        if (sequence > 0 && f == published && v == view) return false;
        published = f;
        view = v;
        ++sequence;
        return true;
    }
    bool takenewer(frame& out, uint64_t& seen) {
        std::lock_guard<std::mutex> g(lock);
        if (sequence == seen) return false;
        out = published;
        seen = sequence;
        return true;
    }
    bool takenewer(frame& out, pointerview& v, uint64_t& seen) {
        std::lock_guard<std::mutex> g(lock);
        if (sequence == seen) return false;
        out = published;
        v = view;
        seen = sequence;
        return true;
    }

private:
    std::mutex lock;
    frame published;
    pointerview view;
    uint64_t sequence = 0;
};

// --- the speaker ---

// The PC speaker's square wave. The device is open only while tones sound,
// so that a silent program costs nothing and says nothing about audio.
class speaker {
public:
    std::atomic<int> hz{0};

    ~speaker() { close(); }
    // On the main thread: opens the device for a tone, closes it a while after.
    void update(clock::time_point now) {
        if (hz.load() > 0) {
            lastsound = now;
            if (!device && !failed) open();
        } else if (device && now - lastsound > speakerlinger) {
            close();
        }
    }
    bool isopen() const { return device != 0; }
    clock::time_point closesat() const { return lastsound + speakerlinger; }

private:
    SDL_AudioDeviceID device = 0;
    bool failed = false;  // no sound on this machine: not tried again
    double phase = 0;
    clock::time_point lastsound{};

    static void callback(void* self, Uint8* stream, int len) {
        auto* s = static_cast<speaker*>(self);
        auto* out = reinterpret_cast<int16_t*>(stream);
        int tone = s->hz.load();
        for (int i = 0; i < len / 2; ++i) {
            if (tone <= 0) {
                out[i] = 0;
                continue;
            }
            s->phase += static_cast<double>(tone) / 44100.0;
            if (s->phase >= 1) s->phase -= static_cast<int>(s->phase);
            out[i] = s->phase < 0.5 ? 3000 : -3000;  // kept quiet
        }
    }
    void open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed = true;
            return;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = callback;
        want.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device) {
            failed = true;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        SDL_PauseAudioDevice(device, 0);
    }
    void close() {
        if (!device) return;
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }
};

// --- the host the program sees ---

class windowhost final : public Host {
public:
    windowhost(const hostsettings& s, Uint32 wakeevent, Uint32 commandevent)
        : wakeevent(wakeevent), commandevent(commandevent) {
        // No raw printer unless one is asked for: the print files are the prints.
        wanted.printer = s.printer.value_or("");
        wanted.printdir = windowprintfolder(s);
        wanted.threads = s.threads;
        wanted.simd = s.simd;
        wanted.decimalcomma = settingon(s.komma);
        wanted.picturedir = picturefolder();
        if (s.pictureformat)
            if (std::optional<pictureformat> f = pictureformatnamed(*s.pictureformat)) wanted.pictures = *f;
        if (s.record && !s.record->empty()) recorder = std::make_unique<keyrecorder>(*s.record);
        // A recorded session must replay headless to the same pictures, so it
        // draws its random numbers from the seed a scripted run starts from.
        seed = s.seednumber(recorder ? "1" : "der Uhr");
        if (!seed && recorder) seed = 1;
    }

    framehandover frames;
    speaker tone;
    std::atomic<bool> quitting{false};
    std::atomic<bool> waiting{false};  // the program waits: no frames need be asked of it
    std::atomic<unsigned long> presents{0};
    std::atomic<bool> silent{false};   // the display is gone: no more events may be pushed
    std::atomic<bool> shownfull{false};  // the window fills the screen

    // From the main thread. Bytes of one key go in together.
    void pushkeys(const std::string& bytes) {
        std::lock_guard<std::mutex> g(lock);
        for (char c : bytes) keys.push_back(static_cast<uint8_t>(c));
        keyarrived.notify_one();
    }
    void pushprint() {
        std::lock_guard<std::mutex> g(lock);
        keys.push_back(printkey);
        keyarrived.notify_one();
    }
    void pushshot() {
        std::lock_guard<std::mutex> g(lock);
        keys.push_back(shotkey);
        keyarrived.notify_one();
    }
    // A pointer event, in order with the keys.
    void pushpointer(const pointerevent& e) {
        std::lock_guard<std::mutex> g(lock);
        keys.push_back(pointerkey);
        pointers.push_back(e);
        pointercount.fetch_add(1);
        keyarrived.notify_one();
    }
    void quit() {
        quitting.store(true);
        framewanted.store(true);
        std::lock_guard<std::mutex> g(lock);
        keyarrived.notify_all();
    }

    runsetup setup() const override { return wanted; }

    // The window's title shows it; the main thread takes it.
    void notice(const mw::notice& n) override {
        {
            std::lock_guard<std::mutex> g(lock);
            notices.push_back(noticetext(n));
        }
        wake();
    }
    std::vector<std::string> takenotices() {
        std::lock_guard<std::mutex> g(lock);
        return std::exchange(notices, {});
    }
    uint32_t clockseed() override { return seed ? *seed : Host::clockseed(); }
    bool fullscreen() override { return shownfull.load(); }
    std::string windowsize() override {
        const int w = shownw.load(), h = shownh.load();
        if (shownfull.load() || w <= 0 || (w == openw.load() && h == openh.load())) return {};
        return std::to_string(w) + "x" + std::to_string(h);
    }
    // The window's size as it opened and as it is now (outside full screen).
    std::atomic<int> openw{0}, openh{0}, shownw{0}, shownh{0};

    void show() override {
        framewanted.store(false, std::memory_order_relaxed);
        if (quitting.load()) halt(0);
        snapshot(scratch);
        currentpointerview(scratchview);
        if (frames.handover(scratch, scratchview)) wake();
    }

    std::optional<pointerevent> takepointer() override {
        if (quitting.load()) halt(0);
        // Every look at the keyboard asks: without a pointer event it costs no lock.
        if (pointercount.load(std::memory_order_relaxed) == 0) return std::nullopt;
        pointerevent e;
        {
            std::lock_guard<std::mutex> g(lock);
            if (keys.empty() || keys.front() != pointerkey) return std::nullopt;
            keys.pop_front();
            e = pointers.front();
            pointers.pop_front();
            pointercount.fetch_sub(1);
        }
        if (recorder) recorder->took(e);
        return e;
    }

    // The main thread answers a combination's button as it answers the keys.
    void command(hostcommand what) override {
        if (silent.load()) return;
        SDL_Event e{};
        e.type = commandevent;
        e.user.code = static_cast<int>(what);
        SDL_PushEvent(&e);
    }

    int takekey() override {
        std::unique_lock<std::mutex> g(lock);
        while (keys.empty()) wait(g, clock::time_point::max());
        if (quitting.load()) {
            g.unlock();
            halt(0);
        }
        int k = keys.front();
        // The platform takes it with takepointer.
        if (k == pointerkey) return k;
        keys.pop_front();
        g.unlock();
        if (recorder) recorder->took(k);
        return k;
    }

    int peekkey() override {
        if (quitting.load()) halt(0);
        std::lock_guard<std::mutex> g(lock);
        for (int k : keys)
            if (k != printkey && k != pointerkey && k != shotkey) return k;
        return -1;
    }

    bool takeescape() override {
        if (quitting.load()) halt(0);
        {
            std::lock_guard<std::mutex> g(lock);
            auto esc = findescape(keys.begin(), keys.end(), [](int k) { return k >= printkey ? -1 : k; });
            if (esc == keys.end()) {
                // A replay finds the Escape after as many looks as this session made.
                if (recorder) recorder->emptypoll();
                return false;
            }
            keys.erase(esc);
        }
        if (recorder) recorder->took(27);
        return true;
    }

    bool printrequested() override {
        if (quitting.load()) halt(0);
        {
            std::lock_guard<std::mutex> g(lock);
            if (keys.empty() || keys.front() != printkey) return false;
            keys.pop_front();
        }
        if (recorder) recorder->took(printkey);
        return true;
    }

    bool shotrequested() override {
        if (quitting.load()) halt(0);
        {
            std::lock_guard<std::mutex> g(lock);
            if (keys.empty() || keys.front() != shotkey) return false;
            keys.pop_front();
        }
        if (recorder) recorder->took(shotkey);
        return true;
    }

    bool keyready() override {
        if (quitting.load()) halt(0);
        std::unique_lock<std::mutex> g(lock);
        // A print key that came after the program served the last one is due
        // at its next poll; until then it is no key that would stop a drawing.
        if (!keys.empty() && keys.front() == pointerkey) {
            // Taken at the next look; this one found no key, and a replay counts it so.
            if (recorder) recorder->emptypoll();
            return false;
        }
        if (!keys.empty()) return keys.front() != printkey && keys.front() != shotkey;
        if (recorder) recorder->emptypoll();
        // A loop that only waits for a key should cost next to nothing; one
        // that draws between its polls must not be slowed.
        if (long idle = idlepoll(); idle > waitingpolls) {
            g.unlock();
            show();
            g.lock();
            // A key ends the wait at once; the longer the loop idles, the longer it may sleep.
            wait(g, clock::now() + milliseconds(idle > waitingpolls + 100 ? 20 : 1));
        }
        return false;
    }

    void sound(int hz) override {
        tone.hz.store(hz > 0 ? hz : 0);
        wake();
    }
    void nosound() override { tone.hz.store(0); }

    void delay(int ms) override {
        std::unique_lock<std::mutex> g(lock);
        wait(g, clock::now() + milliseconds(ms), false);
    }

    void finish(const runresult&) override {
        if (!recorder) return;
        // Keys typed ahead that the program never took are part of the session too.
        std::lock_guard<std::mutex> g(lock);
        size_t pointer = 0;
        for (int k : keys) {
            if (k == pointerkey)
                recorder->took(pointers[pointer++]);
            else
                recorder->took(k);
        }
        recorder->end();
    }

    // The main thread is woken to show a frame or sound a tone.
    void wake() {
        if (silent.load() || wakepending.exchange(true)) return;
        SDL_Event e{};
        e.type = wakeevent;
        SDL_PushEvent(&e);
    }
    void woken() { wakepending.store(false); }

private:
    std::mutex lock;
    std::condition_variable keyarrived;
    std::deque<int> keys;
    std::deque<pointerevent> pointers;  // one for each pointerkey among the keys
    std::atomic<int> pointercount{0};   // how many are in pointers
    Uint32 wakeevent, commandevent;
    std::atomic<bool> wakepending{false};
    runsetup wanted;  // the printer, threads and vector unit of the run, from the host settings
    std::unique_ptr<keyrecorder> recorder;
    std::vector<std::string> notices;
    std::optional<uint32_t> seed;  // none: from the clock
    frame scratch;
    pointerview scratchview;

    // Waits for a key (or the end) until the deadline; while it waits the
    // main thread need ask no frames of it.
    void wait(std::unique_lock<std::mutex>& g, clock::time_point deadline, bool untilkey = true) {
        auto done = [&] { return quitting.load() || (untilkey ? !keys.empty() : clock::now() >= deadline); };
        waiting.store(true);
        if (deadline == clock::time_point::max())
            keyarrived.wait(g, done);
        else
            keyarrived.wait_until(g, deadline, done);
        waiting.store(false);
        // A long drawing may follow: the main thread asks for frames again.
        g.unlock();
        wake();
        g.lock();
        if (quitting.load()) {
            g.unlock();
            halt(0);
        }
    }
};

std::atomic<windowhost*> current{nullptr};  // the run in progress, for the counters and the X handlers

// Where Shift+Alt+F10 puts its films: where the screenshots go.
std::string filmfolder() { return picturefolder(); }

// The film being recorded, finished also when the display goes away.
std::atomic<filmrecorder*> recordingfilm{nullptr};

// --- the screen ---

// The window's title: the program's German name and the suite's (the
// notices come after it).
std::string programtitle(const programinfo& info) {
    const catalogueentry* e = findprogram(info.name);
    if (e) return e->name + " – Mathe-Werkstatt";
    return info.name == "mathe-werkstatt" ? "Mathe-Werkstatt" : info.name + " – Mathe-Werkstatt";
}

// Where the environment names no video driver, only the one for the display
// that is there is tried: the others would say on standard error why they
// found none before the suite could say it. False when there is no display.
bool choosevideodriver() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    } else if (set("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    } else {
        return false;
    }
    return true;
}

// The X connection lost (an X client killed the window) or the window
// destroyed by another client: the program ends as if the window had been
// closed, its printer file complete, with exit code 0.
std::atomic<bool> programdone{false};
std::atomic<bool> windowgone{false};
Window xwindow = 0;
XErrorHandler previousxerror = nullptr;

int xerror(Display* d, XErrorEvent* e) {
    // An event sent to a window its client destroyed meanwhile reaches
    // nobody (SDL sends to other clients' windows as it starts): Xlib's own
    // handler would end the run for it.
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    // What SDL asks of the destroyed window fails too; none of it matters now.
    if (windowgone.load() || (xwindow && e->resourceid == xwindow)) {
        if (!windowgone.exchange(true))
            if (windowhost* h = current.load()) h->quit();
        return 0;
    }
    return previousxerror ? previousxerror(d, e) : 0;
}

int xconnectionlost(Display*) {
    if (filmrecorder* f = recordingfilm.exchange(nullptr)) f->finish();
    if (windowhost* h = current.load()) {
        h->silent.store(true);
        h->quit();
        for (int i = 0; i < 100 && !programdone.load(); ++i) std::this_thread::sleep_for(milliseconds(10));
    }
    std::fflush(nullptr);
    _exit(0);
}

class screen {
public:
    SDL_Window* window = nullptr;

    ~screen() { close(); }
    void close() {
        // A window another client destroyed is not destroyed again: the
        // error would reach the display's default handler, which ends the process.
        if (window && !windowgone.load()) SDL_DestroyWindow(window);
        window = nullptr;
    }
    // Opens at the size given, else at the picture's size, twice that where the display has room.
    bool open(const std::string& title, std::optional<std::pair<int, int>> size = std::nullopt) {
        int scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1280 + 40 && usable.h >= 960 + 60) scale = 2;
        const int w = size ? size->first : 640 * scale, h = size ? size->second : 480 * scale;
        // Drawn through its surface, with no renderer that might make it anew
        // (and so map it twice), and shown once it is whole, with its title.
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!window || !SDL_GetWindowSurface(window)) return false;
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        x11 = SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11;
        if (x11) {
            display = wm.info.x11.display;
            xwindow = wm.info.x11.window;
            windowgone.store(false);
            XSetIOErrorHandler(xconnectionlost);
        }
        settitle(title);
        SDL_ShowWindow(window);
        return true;
    }

    bool isfull() const { return full; }

    // SDL sets the title's UTF-8 form only where the locale can convert it
    // (not in the C locale a program starts in): it is set here itself.
    void settitle(const std::string& utf8) {
        SDL_SetWindowTitle(window, utf8.c_str());
        if (!x11 || windowgone.load()) return;
        Atom name = XInternAtom(display, "_NET_WM_NAME", False), utf8string = XInternAtom(display, "UTF8_STRING", False);
        XChangeProperty(display, xwindow, name, utf8string, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
        // The old property too, in the form for text beyond Latin-1.
        char* list[] = {const_cast<char*>(utf8.c_str())};
        XTextProperty old{};
        if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &old) >= Success) {
            XSetWMName(display, xwindow, &old);
            XFree(old.value);
        }
        XFlush(display);
    }

    void togglefullscreen() {
        full = !full;
        if (!x11 || windowmanager()) {
            SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            return;
        }
        // Without a window manager nobody acts on a request for full screen:
        // the window itself takes the display's place and gives it back.
        if (full) {
            SDL_GetWindowPosition(window, &saved.x, &saved.y);
            SDL_GetWindowSize(window, &saved.w, &saved.h);
            SDL_Rect d;
            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &d);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, d.x, d.y);
            SDL_SetWindowSize(window, d.w, d.h);
        } else {
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, saved.w, saved.h);
            SDL_SetWindowPosition(window, saved.x, saved.y);
        }
    }

private:
    bool x11 = false;
    Display* display = nullptr;
    bool full = false;
    SDL_Rect saved{};

    // A window manager that follows the desktop conventions says so on the root window.
    bool windowmanager() const {
        Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                        &type, &format, &count, &after, &data) == Success &&
                     count > 0;
        if (data) XFree(data);
        return found;
    }
};

// The window's title: the program's name, and for a while what the user
// should learn. A notice stays five seconds, or until the next one, which
// waits until it has been seen for a moment.
class titlebar {
public:
    static constexpr milliseconds duration{5000}, atleast{1500};

    titlebar(screen& s, std::string name) : window(s), base(std::move(name)) {}
    // What the title says now, for the window's tests.
    std::string text() const {
        std::lock_guard<std::mutex> g(lock);
        std::string shown = state.empty() ? base : state + " – " + base;
        if (!coordinates.empty()) shown += " – " + coordinates;
        return current.empty() ? shown : shown + " – " + current;
    }
    // The point under the pointer, after the name; empty for none.
    void point(const std::string& where) {
        {
            std::lock_guard<std::mutex> g(lock);
            if (coordinates == where) return;
            coordinates = where;
        }
        window.settitle(text());
    }
    // What stays before the name while it lasts ("● Aufnahme"), where a
    // task bar that shortens the title still shows it; empty for nothing.
    void mark(const std::string& m) {
        {
            std::lock_guard<std::mutex> g(lock);
            state = m;
        }
        window.settitle(text());
    }
    void say(const std::string& given) {
        // A folder whose name is no UTF-8 would make the title no text at all.
        const std::string notice = showableutf8(given);
        // A flood of notices must not hold the title for long.
        if (waiting.size() >= 3) waiting.pop_front();
        waiting.push_back(notice);
    }
    void update(clock::time_point now) {
        if (now < due()) return;
        {
            std::lock_guard<std::mutex> g(lock);
            current.clear();
            if (!waiting.empty()) {
                current = waiting.front();
                waiting.pop_front();
                since = now;
            }
        }
        window.settitle(text());
    }
    // The notice the title shows now; empty for none.
    std::string notice() const {
        std::lock_guard<std::mutex> g(lock);
        return current;
    }
    // When the title changes next; max while nothing is to change.
    clock::time_point due() const {
        if (current.empty()) return waiting.empty() ? clock::time_point::max() : clock::time_point::min();
        return since + (waiting.empty() ? duration : atleast);
    }

private:
    screen& window;
    std::string base, state, current, coordinates;
    std::deque<std::string> waiting;
    clock::time_point since{};
    mutable std::mutex lock;
};

// Whether the video driver shows its windows to someone, or was asked for by
// name (the tests and benchmarks draw offscreen on purpose).
bool visible() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string d = driver;
    if (d != "offscreen" && d != "dummy" && d != "evdev") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && d == asked;
}

// --- the main loop ---

class session;
std::atomic<session*> shownsession{nullptr};  // the run in progress, for the window's tests

// One program's run in one window: the program on its worker thread, the
// window's events, frames and tone on this one.
class session {
public:
    session(screen& s, const hostsettings& settings, const std::string& name, Uint32 events)
        : window(s), shown(s.window), host(settings, events, events + 2), title(s, name), wakeevent(events),
          doneevent(events + 1), commandevent(events + 2) {
        host.shownfull.store(s.isfull());
        int w = 0, h = 0;
        SDL_GetWindowSize(s.window, &w, &h);
        host.openw.store(w), host.openh.store(h), host.shownw.store(w), host.shownh.store(h);
        hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    }
    ~session() {
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (hand) SDL_FreeCursor(hand);
    }

    int run(const programinfo& info, const programfn& program) {
        current.store(&host);
        shownsession.store(this);
        programdone.store(false);
        std::thread worker([&] {
            exitcode = runprogram(host, info, program);
            programdone.store(true);
            host.waiting.store(true);
            if (host.silent.load()) return;
            SDL_Event e{};
            e.type = doneevent;
            SDL_PushEvent(&e);
        });
        SDL_StartTextInput();
        while (!closing && !windowgone.load()) {
            SDL_Event e;
            int ms = timeout(clock::now());
            bool got = ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms);
            for (; got && !closing; got = SDL_PollEvent(&e)) handle(e);
            for (const std::string& n : host.takenotices()) title.say(n);
            title.update(clock::now());
            // In full screen the title is hidden: its notice shows at the screen's foot.
            if (std::string n = window.isfull() ? title.notice() : std::string(); n != over.notice) {
                over.notice = n;
                redraw = true;
            }
            if (!closing) bringup(clock::now());
        }
        // A film under way is finished before anything else ends.
        if (film) stopfilm();
        // Closing the window ends the program at once.
        host.quit();
        for (int i = 0; i < 100 && !programdone.load(); ++i) std::this_thread::sleep_for(milliseconds(10));
        if (!programdone.load()) {
            // The program is deep in a computation that never looks at the platform.
            std::fflush(nullptr);
            _exit(0);
        }
        worker.join();
        shownsession.store(nullptr);
        current.store(nullptr);
        return exitcode;
    }

    std::string titletext() const { return title.text(); }

private:
    screen& window;
    presenter shown;
    windowhost host;
    titlebar title;
    Uint32 wakeevent, doneevent, commandevent;
    int exitcode = 0;
    frame onscreen;  // a blank text screen until the program hands over its first
    pointerview view;  // its buttons, pointer mode and coordinate mappings
    uint64_t sequence = 0;
    clock::time_point nextframe = clock::now();
    const clock::time_point blinkorigin = clock::now();
    bool lastblink = true;
    bool redraw = true;
    bool closing = false;
    bool lingering = false;  // the program ended with a message the user must be able to read
    std::unique_ptr<filmrecorder> film;  // Shift+Alt+F10's recording, while it runs

    // --- the pointer ---
    static constexpr milliseconds longpress{500}, pressedshown{150};
    SDL_Cursor* hand = nullptr;
    bool handshown = false;
    // The pointer held down: where, since when, and what became of it.
    struct gesture {
        bool down = false;
        bool twofingers = false;  // a second finger came: a right click
        bool moved = false;       // left the place where it was pressed: a drag
        bool done = false;        // given as a long press already
        int x = 0, y = 0, lastx = 0, lasty = 0;
        clock::time_point since{};
    } held;
    int fingers = 0;
    int mousex = 0, mousey = 0;  // where the pointer was last seen in the window
    bool mousein = false;
    presenter::overlay over;
    std::optional<buttonplace> pressed;  // the button held down or just let go
    clock::time_point pressedtill = clock::time_point::max();

    std::optional<buttonplace> buttonunder(int x, int y) const {
        for (const buttonplace& b : view.buttons)
            if (b.contains(x, y)) return b;
        return std::nullopt;
    }

    void feedback() {
        presenter::overlay o;
        o.notice = over.notice;
        if (pressed) o.pressed.push_back(*pressed);
        if (held.down && held.moved && !held.twofingers && view.mode == pointermode::picture)
            o.band = buttonplace{std::min(held.x, held.lastx), std::min(held.y, held.lasty), std::max(held.x, held.lastx),
                                 std::max(held.y, held.lasty)};
        if (o == over) return;
        over = o;
        redraw = true;
    }

    void hover(int x, int y, bool inside) {
        bool onbutton = inside && buttonunder(x, y);
        if (onbutton != handshown && hand) SDL_SetCursor(onbutton ? hand : SDL_GetDefaultCursor());
        handshown = onbutton;
        title.point(inside && onscreen.graphics ? pointertext(view.maps, x, y) : std::string());
    }

    void give(const pointerevent& e) { host.pushpointer(e); }

    void pointerdown(int x, int y) {
        held = gesture{};
        held.down = true;
        held.x = held.lastx = x;
        held.y = held.lasty = y;
        held.since = clock::now();
        held.twofingers = fingers >= 2;
        pressed = buttonunder(x, y);
        pressedtill = clock::time_point::max();
        feedback();
    }

    void pointermove(int x, int y) {
        if (!held.down || held.done || held.twofingers) return;
        if (!held.moved && std::abs(x - held.x) < dragthreshold && std::abs(y - held.y) < dragthreshold) return;
        if (!held.moved) pressed.reset();
        if (view.mode == pointermode::paint && (x != held.lastx || y != held.lasty))
            give({pointerkind::drag, held.lastx, held.lasty, x, y, !held.moved, false});
        held.moved = true;
        held.lastx = x;
        held.lasty = y;
        feedback();
    }

    void pointerup(int x, int y, bool right) {
        if (!held.down) {
            if (right) give({pointerkind::rclick, x, y, x, y});
            return;
        }
        gesture g = held;
        held.down = false;
        if (g.twofingers || right) {
            give({pointerkind::rclick, g.x, g.y, g.x, g.y});
        } else if (g.done) {
        } else if (!g.moved) {
            give({pointerkind::click, g.x, g.y, g.x, g.y});
        } else if (view.mode == pointermode::paint) {
            give({pointerkind::drag, g.lastx, g.lasty, x, y, false, true});
        } else {
            give({pointerkind::drag, g.x, g.y, x, y, true, true});
        }
        if (pressed) pressedtill = clock::now() + pressedshown;
        feedback();
    }

    // Held in one place for half a second: a long press, given at once.
    void pointerwait(clock::time_point now) {
        if (held.down && !held.moved && !held.done && !held.twofingers && now >= held.since + longpress) {
            held.done = true;
            give({pointerkind::longpress, held.x, held.y, held.x, held.y});
            if (pressed) pressedtill = now + pressedshown;
        }
        if (pressed && now >= pressedtill) {
            pressed.reset();
            pressedtill = clock::time_point::max();
        }
        feedback();
    }

    void pointer(const SDL_Event& e) {
        int x = 0, y = 0;
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                mousex = e.motion.x, mousey = e.motion.y, mousein = true;
                bool inside = shown.topicture(e.motion.x, e.motion.y, x, y);
                hover(x, y, inside);
                if (held.down && shown.topicture(e.motion.x, e.motion.y, x, y, true)) pointermove(x, y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && shown.topicture(e.button.x, e.button.y, x, y)) pointerdown(x, y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
                if (shown.topicture(e.button.x, e.button.y, x, y, held.down))
                    pointerup(x, y, e.button.button == SDL_BUTTON_RIGHT);
                break;
            case SDL_FINGERDOWN:
                ++fingers;
                if (fingers >= 2 && held.down) {
                    held.twofingers = true;
                    pressed.reset();
                    feedback();
                }
                break;
            case SDL_FINGERUP:
                fingers = std::max(0, fingers - 1);
                break;
            default: break;
        }
    }

    long filmclock() const {
        return static_cast<long>(std::chrono::duration_cast<milliseconds>(clock::now() - blinkorigin).count());
    }

    // Shift+Alt+F10 starts a film of the screen as the window shows it, and stops it.
    void togglefilm() {
        if (film) {
            stopfilm();
            return;
        }
        filmoptions o;
        o.shortestms = 40;  // at most 25 frames a second
        o.numbered = true;
        // A film grown to its limit is said when it is in place, with its name.
        o.notice = [this](const mw::notice& n) {
            if (!film || !film->full()) title.say(noticetext({n.kind, shownpath(n.path), n.detail}));
        };
        film = std::make_unique<filmrecorder>(filmfolder(), std::move(o));
        if (!film->recording()) {
            film.reset();
            return;
        }
        recordingfilm.store(film.get());
        film->shown(onscreen, filmclock());
        title.mark("● Aufnahme");
    }

    void stopfilm() {
        recordingfilm.store(nullptr);
        std::string path = film->finish(filmclock());
        std::unique_ptr<filmrecorder> ended = std::move(film);
        title.mark("");
        if (!path.empty()) title.say(noticetext(ended->endnotice(shownpath(path))));
    }

    // How long the loop may sleep, in milliseconds; -1 until an event comes,
    // when nothing is to be shown or asked of the program.
    int timeout(clock::time_point now) const {
        int ms = -1;
        auto until = [&](clock::time_point t) {
            int left = std::max(0, static_cast<int>(std::chrono::ceil<milliseconds>(t - now).count()));
            ms = ms < 0 ? left : std::min(ms, left);
        };
        if (!host.waiting.load()) until(nextframe);
        if (!onscreen.graphics || onscreen.marked())
            until(blinkorigin + blinkinterval * ((now - blinkorigin) / blinkinterval + 1));
        if (host.tone.isopen()) until(host.tone.closesat() + milliseconds(1));
        if (clock::time_point d = title.due(); d != clock::time_point::max()) until(std::max(d, now));
        if (held.down && !held.moved && !held.done && !held.twofingers) until(held.since + longpress);
        if (pressedtill != clock::time_point::max()) until(pressedtill);
        return ms;
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_QUIT) {
            closing = true;
        } else if (e.type == wakeevent) {
            host.woken();
        } else if (e.type == doneevent) {
            if (exitcode == 1)
                lingering = true;
            else
                closing = true;
        } else if (e.type == commandevent) {
            if (e.user.code == static_cast<int>(hostcommand::screenshot)) host.pushshot();
            if (e.user.code == static_cast<int>(hostcommand::film)) togglefilm();
        } else if (e.type == SDL_WINDOWEVENT) {
            redraw = true;
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                mousein = false;
                hover(0, 0, false);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !window.isfull()) {
                host.shownw.store(e.window.data1);
                host.shownh.store(e.window.data2);
            }
        } else if (lingering) {
            if (e.type == SDL_KEYDOWN) closing = true;
        } else if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                   e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP) {
            pointer(e);
        } else {
            keyinput k = translatekey(e);
            switch (k.what) {
                case keyinput::fullscreen:
                    window.togglefullscreen();
                    host.shownfull.store(window.isfull());
                    break;
                case keyinput::screenshot: host.pushshot(); break;
                case keyinput::film: togglefilm(); break;
                case keyinput::print: host.pushprint(); break;
                case keyinput::none:
                    if (!k.bytes.empty()) host.pushkeys(k.bytes);
                    break;
            }
        }
    }

    // Asks the program for frames while it runs, sounds its tone, and shows
    // what changed: a new frame, or the cursor's blink alone.
    void bringup(clock::time_point now) {
        if (!host.waiting.load() && now >= nextframe) {
            nextframe = now + frameinterval;
            host.framewanted.store(true, std::memory_order_relaxed);
        }
        host.tone.update(now);
        pointerwait(now);
        bool blink = ((now - blinkorigin) / blinkinterval) % 2 == 0;
        bool fresh = host.frames.takenewer(onscreen, view, sequence);
        if (fresh) {
            // A screen whose buttons moved under a resting pointer: the hand follows.
            int x = 0, y = 0;
            if (mousein) {
                bool inside = shown.topicture(mousex, mousey, x, y);
                hover(x, y, inside);
            }
            if (view.mode != pointermode::picture) feedback();
        }
        if (fresh || redraw)
            shown.present(onscreen, blink, over);
        else if ((!onscreen.graphics || onscreen.marked()) && blink != lastblink)
            shown.blink(onscreen, blink, over);
        lastblink = blink;
        redraw = false;
        if (fresh) host.presents.fetch_add(1);
        if (fresh && film) {
            film->shown(onscreen, filmclock());
            // Grown to its limit: the film is finished and the notice says so.
            if (!film->recording()) stopfilm();
        }
    }
};

}  // namespace

unsigned long windowpresents() {
    windowhost* h = current.load();
    return h ? h->presents.load() : 0;
}

bool windowframe(frame& out) {
    windowhost* h = current.load();
    if (!h) return false;
    uint64_t none = ~0ull;
    return h->frames.takenewer(out, none);
}

std::string windowtitle() {
    session* s = shownsession.load();
    return s ? s->titletext() : std::string();
}

// Said when the program cannot have its window, before it ends with exit code 2.
static void nowindow(const programinfo& info, const char* why) {
    std::fprintf(stderr, "%s: Es lässt sich kein Fenster öffnen (%s); für einen Lauf mit Tastenskript MW_HOST=headless setzen.\n",
                 info.name.c_str(), why);
}

namespace {

// A window size "WxH" as a display may have one; nothing for anything else.
std::optional<std::pair<int, int>> windowsizeof(const std::optional<std::string>& v) {
    int w = 0, h = 0;
    char rest = 0;
    if (!v || std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &rest) != 2) return std::nullopt;
    if (w < 160 || h < 120 || w > 16384 || h > 16384) return std::nullopt;
    return std::pair{w, h};
}

// Tells whoever started the program (the start menu) how large its window
// was at the end, so that the next program opens as the user left this one;
// a window in full screen says nothing, its size being the display's.
void reportsize(screen& s, const std::optional<std::string>& fd) {
    int to = -1;
    char rest = 0;
    if (!fd || std::sscanf(fd->c_str(), "%d%c", &to, &rest) != 1 || to < 3) return;
    if (!s.window || windowgone.load() || s.isfull()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    if ((SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0 || w <= 0 || h <= 0) return;
    const std::string line = std::to_string(w) + "x" + std::to_string(h) + "\n";
    if (::write(to, line.data(), line.size()) < 0) return;
}

}  // namespace

int runwindow(const programinfo& info, const hostsettings& settings, const programfn& program) {
    if (!choosevideodriver()) {
        nowindow(info, "kein Bildschirm");
        return 2;
    }
    // The window's own pixels, not a texture of a renderer: the scaling is
    // done here already, and a GL renderer's threads cost an idle window most of its time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL opens its connection, so that its first requests are covered too.
    previousxerror = XSetErrorHandler(xerror);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        XSetErrorHandler(previousxerror);
        nowindow(info, SDL_GetError());
        return 2;
    }
    if (!visible()) {
        // Where no display exists SDL may fall back on a driver that shows
        // nothing: a program would then wait unseen for keys nobody can type.
        nowindow(info, "kein Bildschirm");
        SDL_Quit();
        XSetErrorHandler(previousxerror);
        return 2;
    }
    int exitcode = 2;
    {
        screen s;
        const std::string title = programtitle(info);
        if (s.open(title, windowsizeof(settings.windowsize))) {
            if (settingon(settings.fullscreen)) s.togglefullscreen();
            session run(s, settings, title, SDL_RegisterEvents(3));
            exitcode = run.run(info, program);
            reportsize(s, settings.windowsizefd);
        } else {
            nowindow(info, SDL_GetError());
        }
    }
    if (!windowgone.load()) SDL_Quit();
    XSetErrorHandler(previousxerror);
    xwindow = 0;
    return exitcode;
}

}  // namespace mw
