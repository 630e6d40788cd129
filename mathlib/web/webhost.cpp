// The browser host: the program runs on the page's only thread and gives the
// browser its turn whenever it waits for a key, sleeps, waits for its
// helpers (the page's workers), or has drawn for a few milliseconds
// (emscripten's Asyncify turns those waits into returns to the browser). The screen is a canvas, the speaker an oscillator of
// WebAudio, the keys come from the page's key handler (web/mw.js).
//
// Sections: the page's side, the host, scripted runs, hostmain, called by the page.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catalogue.h"
#include "headless/headless.h"
#include "platform/cp437.h"
#include "platform/media/film.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/run/screenshot.h"
#include "platform/files/settingsfile.h"
#include "platform/media/png.h"
#include "platform/screen/render.h"
#include "platform/run/pointer.h"

// --- the page's side (web/mw.js) ---

// The picture, and the box where its cursor blinks (the lower half of the
// text cursor's cell, or a program's cursor on the graphics screen): the page
// blinks it while the program waits, so that a waiting program sleeps.
EM_JS(void, mw_present, (const uint8_t* rgba, int width, int height, int cursorx, int cursory, int cursorw, int cursorh), {
    Module.mw.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                      cursorw > 0 ? {x: cursorx, y: cursory, w: cursorw, h: cursorh} : null);
});
EM_JS(void, mw_tone, (int hz), { Module.mw.tone(hz); });
EM_JS(void, mw_offer, (const char* path), { Module.mw.offer(UTF8ToString(path)); });
EM_JS(void, mw_syncfs, (), { Module.mw.syncfs(); });
EM_JS(void, mw_filming, (int on), { Module.mw.filming(on); });
EM_JS(void, mw_notice, (const char* text), { Module.mw.notice(UTF8ToString(text)); });
// A word on the page's set-up that stays in the bar until the next notice.
EM_JS(void, mw_warning, (const char* text), { Module.mw.warning(UTF8ToString(text)); });
// What the screenshot writes, as the screenshot button's title names it.
EM_JS(void, mw_picturesas, (const char* text), { if (Module.mw.picturesas) Module.mw.picturesas(UTF8ToString(text)); });
// The screen's buttons or pointer mode changed, or a typed line began or ended.
EM_JS(void, mw_viewchanged, (int mode, int line), { if (Module.mw.viewchanged) Module.mw.viewchanged(mode, line); });
EM_JS(void, mw_keysusedup, (const char* screen), { Module.mw.keysusedup(UTF8ToString(screen)); });
EM_JS(void, mw_ended, (int code, const char* dumpdir), {
    Module.mw.ended(code, dumpdir ? UTF8ToString(dumpdir) : null);
});
// A page parameter (?keys=..., seed, dump) as a string made with malloc, or null.
EM_JS(char*, mw_param, (const char* name), {
    var v = Module.mw.param(UTF8ToString(name));
    if (v === null || v === undefined) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// Sleeps until a key arrives or the time is up (ms < 0: no time limit), and
// gives the browser its turn meanwhile. Named in ASYNCIFY_IMPORTS.
EM_JS(void, mw_waitkey, (int ms), {
    Asyncify.handleSleep(function(wakeUp) { Module.mw.waitkey(ms, wakeUp); });
});
// Gives the browser its turn (painting, key events) and comes straight back,
// without the clamping of a timer. Named in ASYNCIFY_IMPORTS.
EM_JS(void, mw_yield, (), {
    Asyncify.handleSleep(function(wakeUp) { Module.mw.yieldnow(wakeUp); });
});

// The program's helpers (web/page/helpers.js): the page's workers, each
// running the helper module the job's kernel names. mw_helpstart gives 1
// when they took the job, 0 when the page has none for it (no workers, one
// thread wanted, no module); named in ASYNCIFY_IMPORTS, as the page may load
// the module first.
EM_JS(int, mw_helpstart, (const char* kernel, const uint8_t* input, int size, int count, int piecesize), {
    var name = UTF8ToString(kernel), bytes = HEAPU8.slice(input, input + size);
    return Asyncify.handleSleep(function(wakeUp) { Module.mw.helpers.start(name, bytes, count, piecesize, wakeUp); });
});
// Piece n into out when it is there: 1; 0 while it is not; -1 when the helpers failed.
EM_JS(int, mw_helptake, (int n, uint8_t* out), { return Module.mw.helpers.take(n, HEAPU8, out); });
// Sleeps until a piece arrives or ms have passed. Named in ASYNCIFY_IMPORTS.
EM_JS(void, mw_helpwait, (int ms), {
    Asyncify.handleSleep(function(wakeUp) { Module.mw.helpers.wait(ms, wakeUp); });
});
// The job is over; drop: the helpers stop at once, whatever they hold.
EM_JS(void, mw_helpend, (int drop), { Module.mw.helpers.end(drop); });

namespace mw {

namespace {

// --- the host ---

// ms between pictures while a drawing grows: 25 a second, for a picture
// costs the drawing as much as a few hundred thousand pixels.
constexpr double frameinterval = 40;
constexpr int printmark = 0x100;       // the print key, kept in order with the keys

const char* const printdir = "/tmp/druck";
const char* const picturedir = "/tmp/bilder";

class webhost final : public Host {
public:
    std::deque<scriptkey> keys;
    bool scripted = false;  // the page gave keys: say when they are used up

    void push(int code) { keys.push_back({static_cast<uint8_t>(code & 0xff), 0, code == printmark}); }

    // One thread: the page is not cross-origin isolated, so it has no shared memory.
    runsetup setup() const override { return {.printdir = printdir, .threads = "1", .decimalcomma = decimalcomma}; }
    bool decimalcomma = false;  // ?komma=1
    pictureformat pictures = pictureformat::pngsvg;  // ?bildformat=png: the PNG alone

    // The bar says it; a picture by its name, as the download it is. The page
    // says each print itself when it offers it.
    void notice(const mw::notice& n) override {
        if (n.kind == noticekind::printed) return;
        mw::notice shown = n;
        for (const char* dir : {printdir, picturedir}) {
            const std::string prefix = std::string(dir) + "/";
            if (shown.path.starts_with(prefix)) shown.path.erase(0, prefix.size());
        }
        mw_notice(noticetext(shown).c_str());
    }

    void begin() override {
        std::error_code e;
        std::filesystem::create_directories(printdir, e);
        framewanted.store(true);
        last = emscripten_get_now();
    }

    int takekey() override {
        if (keys.empty()) {
            if (scripted && !toldusedup) {
                toldusedup = true;
                mw_keysusedup(screentext().c_str());
            }
            // What the program printed or saved before it waits is complete.
            offernewfiles();
            mw_syncfs();
        }
        while (keys.empty()) waitforkey();
        if (keys.front().pointer) {
            // The platform takes it with takepointer, whatever its idle count.
            keys.front().idle = 0;
            return pointerkey;
        }
        scriptkey k = popkey(keys, clean);
        return k.print ? printkey : k.code;
    }

    std::optional<pointerevent> takepointer() override {
        if (keys.empty() || !keys.front().pointer || keys.front().idle > 0) return std::nullopt;
        return popkey(keys, clean).event;
    }

    void pushpointer(const pointerevent& e) {
        scriptkey k{0xFF, 0, false, true};
        k.event = e;
        keys.push_back(k);
    }

    // One thread: the command is answered at once.
    void command(hostcommand what) override {
        if (what == hostcommand::screenshot) screenshot();
        if (what == hostcommand::film) togglefilm();
    }

    // What the page shows over the screen: the buttons, the band, the point under the pointer.
    pointerview view;

    bool keyready() override {
        if (!keys.empty() && !keys.front().print && !keys.front().pointer) {
            if (keys.front().idle <= 0) return true;
            --keys.front().idle;
        }
        // A loop that only polls must still give the page its turn, and one
        // that draws nothing between its polls should not keep a core busy.
        if (long idle = idlepoll(); idle > waitingpolls) {
            present();
            offernewfiles();
            if (idle % 500 == 0) mw_syncfs();
            mw_waitkey(10);
            return false;
        }
        if (++polls % 256 == 0) show();
        return false;
    }

    int peekkey() override {
        for (const scriptkey& k : keys)
            if (!k.print && !k.pointer) return k.code;
        return -1;
    }

    bool printrequested() override {
        if (keys.empty() || !keys.front().print) return false;
        popkey(keys, clean);
        return true;
    }

    // Work that draws nothing gives the page its turn as a drawing does, so
    // that keys typed meanwhile (and the key field's) reach the queue.
    bool takeescape() override {
        if (++looks % 64 == 0 && emscripten_get_now() - last >= frameinterval) {
            present();
            mw_yield();
        }
        return takeescapefrom(keys, clean);
    }

    // Drawing calls come here (framewanted stays set); the clock is read only
    // now and then, so that a pixel costs little more than a counter.
    void show() override {
        if (++draws % 256 != 0) return;
        double now = emscripten_get_now();
        if (now - last < frameinterval) return;
        present();
        mw_yield();
    }

    // The pieces in order as the workers finish them; the screen and the
    // keys get their turn while the program waits, and stop (an Escape)
    // ends the workers' work at once.
    int helpers(const helperjob& job, const std::function<void(int, const uint8_t*)>& deliver,
                const std::function<bool()>& stop) override {
        if (job.count <= 0 || job.piecesize <= 0) return -1;
        // The screen as the picture begins only when it is due: a picture
        // that the workers finish within a frame shows once, done.
        if (emscripten_get_now() - last >= frameinterval) present();
        if (!mw_helpstart(job.kernel.c_str(), job.input.data(), static_cast<int>(job.input.size()), job.count,
                          job.piecesize))
            return -1;
        std::vector<uint8_t> piece(static_cast<size_t>(job.piecesize));
        int n = 0;
        while (n < job.count) {
            const int got = mw_helptake(n, piece.data());
            if (got < 0) break;
            if (got > 0) {
                deliver(n++, piece.data());
                // A piece may be drawn whole, as one drawing: the frames
                // are timed here too (the pieces of the page's own thread
                // come without a wait).
                if (emscripten_get_now() - last >= frameinterval) {
                    present();
                    mw_yield();
                }
            }
            if (stop()) {
                mw_helpend(1);
                return n;
            }
            if (got == 0) {
                mw_helpwait(static_cast<int>(frameinterval));
                if (emscripten_get_now() - last >= frameinterval) present();
            }
        }
        mw_helpend(n < job.count);
        return n;
    }

    void sound(int hz) override { mw_tone(hz > 0 ? hz : 0); }
    void nosound() override { mw_tone(0); }

    void delay(int ms) override {
        present();
        emscripten_sleep(ms > 0 ? ms : 0);
        last = emscripten_get_now();
    }

    void finish(const runresult& result) override {
        shown = result.screen;
        paint();
        if (film) togglefilm();
        offernewfiles();
        mw_syncfs();
    }

    // Shift+Alt+F9: the screen as it is, as bild-NNN.png and, unless the page
    // asked for the PNG alone, bild-NNN.svg drawn from its shapes or its
    // text's glyphs; each offered as a download.
    void screenshot() {
        screenshotresult r = savescreenshot(picturedir, pictures);
        for (const std::string& path : r.paths) mw_offer(path.c_str());
        notice(r.said);
    }

    // "Aufnahme" or Shift+Alt+F10: a film of the screen as the page shows it,
    // offered as film-NNN.gif when it stops.
    void togglefilm() {
        if (film) {
            std::string path = film->finish(static_cast<long>(emscripten_get_now()));
            std::unique_ptr<filmrecorder> ended = std::move(film);
            mw_filming(0);
            if (!path.empty()) {
                mw_offer(path.c_str());
                notice(ended->endnotice(path));
            }
            return;
        }
        filmoptions o;
        o.shortestms = static_cast<long>(frameinterval);
        o.numbered = true;
        o.notice = [this](const mw::notice& n) {
            if (!film || !film->full()) notice(n);
        };
        film = std::make_unique<filmrecorder>(picturedir, std::move(o));
        if (!film->recording()) {
            film.reset();
            return;
        }
        film->shown(shown, static_cast<long>(emscripten_get_now()));
        mw_filming(1);
    }

    const frame& shownscreen() const { return shown; }

private:
    std::unique_ptr<filmrecorder> film;
    double last = 0;
    unsigned long draws = 0, polls = 0, looks = 0;
    size_t clean = 0;  // see takeescapefrom
    bool toldusedup = false;
    frame shown, next;
    bool painted = false;
    std::vector<uint32_t> rgbpixels;
    std::vector<uint32_t> rgba;
    std::set<std::string> offered;

    // The program waits for a key: the screen is brought up to date and the
    // page sleeps until a key comes (the page blinks a text cursor meanwhile).
    void waitforkey() {
        present();
        mw_waitkey(-1);
        last = emscripten_get_now();
    }

    // The text screen's 25 lines in UTF-8, as a scripted page reports them.
    static std::string screentext() {
        frame f;
        snapshot(f);
        return mw::screentext(f);
    }

    // The drawing's next stretch is timed from the end of the picture. A
    // screen that shows what it showed costs no painting.
    void present() {
        snapshot(next);
        currentpointerview(nextview);
        bool viewchanged = !(nextview == view);
        if (viewchanged) {
            std::swap(view, nextview);
            mw_viewchanged(static_cast<int>(view.mode), view.line ? 1 : 0);
        }
        if (!painted || next != shown) {
            std::swap(shown, next);
            paint();
        }
        last = emscripten_get_now();
    }
    pointerview nextview;

    void paint() {
        painted = true;
        if (film) {
            film->shown(shown, static_cast<long>(emscripten_get_now()));
            if (!film->recording()) togglefilm();  // grown to its limit
        }
        int w = 0, h = 0;
        renderframe(shown, false, rgbpixels, w, h);
        // The canvas takes R, G, B, A bytes: on this little-endian machine a
        // word 0xAABBGGRR.
        rgba.resize(rgbpixels.size());
        for (size_t i = 0; i < rgbpixels.size(); ++i) {
            uint32_t p = rgbpixels[i];
            rgba[i] = 0xff000000u | ((p >> 16) & 0xff) | (p & 0xff00) | ((p & 0xff) << 16);
        }
        // The cursor as the window draws it: the page inverts the box's colours.
        const frame& f = shown;
        if (f.marked()) {
            mw_present(reinterpret_cast<const uint8_t*>(rgba.data()), w, h, f.markx1, f.marky1,
                       f.markx2 - f.markx1 + 1, f.marky2 - f.marky1 + 1);
            return;
        }
        bool cursor = !f.graphics && f.cursorx >= 1 && f.cursorx <= textcols && f.cursory >= 1 && f.cursory <= textrows;
        mw_present(reinterpret_cast<const uint8_t*>(rgba.data()), w, h, (f.cursorx - 1) * cellwidth,
                   (f.cursory - 1) * cellheight + cursortop, cursor ? cellwidth : 0, cellheight - cursortop);
    }

    // Print files are offered as downloads once they are complete: a listing
    // is complete when the program next waits for a key.
    void offernewfiles() {
        std::error_code e;
        std::vector<std::string> fresh;
        for (const auto& f : std::filesystem::directory_iterator(printdir, e)) {
            std::string p = f.path().string();
            if (offered.insert(p).second) fresh.push_back(p);
        }
        std::sort(fresh.begin(), fresh.end());
        for (const std::string& p : fresh) mw_offer(p.c_str());
    }
};

webhost* current = nullptr;

// --- scripted runs ---

// The page's key script for the headless host: it reads its keys from a file.
bool writefile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    return static_cast<bool>(out);
}

std::string param(const char* name, bool& given) {
    char* v = mw_param(name);
    given = v != nullptr;
    std::string s = v ? v : "";
    std::free(v);
    return s;
}

// The files of the run go where the page keeps them (the browser's store, at $HOME); a
// scripted run starts from empty folders that nothing keeps.
void setupfiles(bool dumping) {
    // Emscripten starts with a mask that withholds every right, so a new
    // file saved with the usual rights could not be read on the next visit.
    umask(022);
    const char* home = dumping ? "/tmp/run/home" : "/home/web";
    setenv("HOME", home, 1);
    unsetenv("XDG_DATA_HOME");
    std::string work = std::string(home) + (dumping ? "/work" : "/dateien");
    std::error_code e;
    std::filesystem::create_directories(work, e);
    if (chdir(work.c_str()) != 0) std::fprintf(stderr, "Der Ordner %s lässt sich nicht betreten.\n", work.c_str());
}

}  // namespace

// The page's ?bildformat=: the formats the browser writes, PNG alone or PNG
// und SVG ("+" comes from the address as a blank). No PDF, which the browser
// cannot write: asked for, or anything else, the bar says so, and the
// pictures come as PNG und SVG.
struct pagepictures {
    pictureformat format = pictureformat::pngsvg;
    std::string refused;  // what the bar says of a word it does not take
};

pagepictures pagepictureformat(const std::string& word, bool given) {
    pagepictures p;
    if (!given || word == "png+svg" || word == "png svg") return p;
    if (word == "png") {
        p.format = pictureformat::png;
        return p;
    }
    p.refused = word == "pdf" ? "Kein PDF im Browser: Bildschirmfotos als PNG und SVG"
                              : "?bildformat= ist png oder png+svg: Bildschirmfotos als PNG und SVG";
    return p;
}

// --- hostmain ---

int hostmain(int argc, char** argv, const programinfo& given, const programfn& program) {
    (void)argc;
    (void)argv;
    // What the files a page writes say made them, as the desktop's say it.
    const programinfo info = namedprogram(given);
    preparehostprocess();
    bool haskeys = false, hasdump = false, hasseed = false, haskomma = false, hasformat = false;
    std::string keys = param("keys", haskeys);
    const std::string komma = param("komma", haskomma);
    const pagepictures pictures = pagepictureformat(param("bildformat", hasformat), hasformat);
    param("dump", hasdump);
    std::string seed = param("seed", hasseed);
    setupfiles(hasdump);
    if (hasdump) {
        // The very headless host, so that the dumps are those of a native scripted run.
        const std::string dir = "/tmp/run/dump";
        writefile("/tmp/run/keys.txt", keys);
        hostsettings s;
        s.host = "headless";
        s.keys = "/tmp/run/keys.txt";
        s.dump = dir;
        s.seed = hasseed ? seed : "1";
        if (haskomma) s.komma = komma;
        s.pictureformat = pictureformatword(pictures.format);
        std::optional<headlesshost> h = headlesshost::fromsettings(s);
        int code = h ? runprogram(*h, info, program) : 1;
        mw_ended(code, dir.c_str());
        return code;
    }
    webhost h;
    h.decimalcomma = settingon(komma);
    h.pictures = pictures.format;
    mw_picturesas(pictures.format == pictureformat::png ? "PNG" : "PNG und SVG");
    if (!pictures.refused.empty()) mw_warning(pictures.refused.c_str());
    if (haskeys) {
        h.scripted = true;
        std::vector<scriptkey> k = parsekeys(keys);
        h.keys.assign(k.begin(), k.end());
    }
    current = &h;
    int code = runprogram(h, info, program);
    current = nullptr;
    mw_ended(code, nullptr);
    return code;
}

}  // namespace mw

// --- called by the page ---

extern "C" {

EMSCRIPTEN_KEEPALIVE void mw_key(int code) {
    if (mw::current && code >= 0 && code <= 255) mw::current->push(code);
}

// The code page 437 byte of a character, or -1 when it has none.
EMSCRIPTEN_KEEPALIVE int mw_cp437(int codepoint) { return mw::unicodetocp437(static_cast<char32_t>(codepoint)); }

EMSCRIPTEN_KEEPALIVE void mw_printkey() {
    if (mw::current) mw::current->push(mw::printmark);
}

// A pointer event on the screen, in its pixels: kind as pointerkind.
EMSCRIPTEN_KEEPALIVE void mw_pointer(int kind, int x, int y, int x2, int y2, int first, int last) {
    if (!mw::current || kind < 0 || kind > 3) return;
    mw::current->pushpointer({static_cast<mw::pointerkind>(kind), x, y, x2, y2, first != 0, last != 0});
}

// The button at a pixel of the screen as the page shows it: its box as four
// numbers at the address returned, or 0 where there is none.
EMSCRIPTEN_KEEPALIVE const int* mw_buttonat(int x, int y) {
    static int box[4];
    if (!mw::current) return nullptr;
    for (const mw::buttonplace& b : mw::current->view.buttons)
        if (b.contains(x, y)) {
            box[0] = b.x1, box[1] = b.y1, box[2] = b.x2, box[3] = b.y2;
            return box;
        }
    return nullptr;
}

// The point under the pointer in the picture's coordinates, or "".
EMSCRIPTEN_KEEPALIVE const char* mw_pointertext(int x, int y) {
    static std::string text;
    text = mw::current && mw::current->shownscreen().graphics ? mw::pointertext(mw::current->view.maps, x, y) : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void mw_screenshot() {
    if (mw::current) mw::current->screenshot();
}

EMSCRIPTEN_KEEPALIVE void mw_film() {
    if (mw::current) mw::current->togglefilm();
}
}
