#include "headless.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/cp437.h"
#include "platform/media/film.h"
#include "platform/palette.h"
#include "platform/files/pendingfile.h"
#include "platform/media/png.h"
#include "platform/print/printer.h"
#include "platform/run/pointer.h"
#include "platform/files/settingsfile.h"

namespace mw {

namespace {

struct namedkey {
    const char* name;
    int code;
    bool extended;
};

const namedkey namedkeys[] = {
    {"enter", 13, false}, {"bs", 8, false},    {"esc", 27, false},   {"tab", 9, false},
    {"up", 72, true},     {"down", 80, true},  {"left", 75, true},   {"right", 77, true},
    {"home", 71, true},   {"end", 79, true},   {"pgup", 73, true},   {"pgdn", 81, true},
    {"ins", 82, true},    {"del", 83, true},   {"f1", 59, true},     {"f2", 60, true},
    {"f3", 61, true},     {"f4", 62, true},    {"f5", 63, true},     {"f6", 64, true},
    {"f7", 65, true},     {"f8", 66, true},    {"f9", 67, true},     {"f10", 68, true},
};

// Whole non-negative number, or -1.
long number(std::string_view s) {
    if (s.empty() || s.size() > 9) return -1;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

constexpr long maxemptypolls = 1000000;

// Only a regular file: a device or a pipe would never end or never start.
std::optional<std::string> readscript(const char* path) {
    wholefile f = readwhole(path, keyscriptlimit);
    if (f.state != wholefile::status::read) {
        std::fprintf(stderr, "Das Tastenskript %s konnte nicht gelesen werden.\n", path);
        return std::nullopt;
    }
    if (f.bytes.size() > keyscriptlimit) {
        std::fprintf(stderr, "Das Tastenskript %s ist größer als %zu MB.\n", path, keyscriptlimit >> 20);
        return std::nullopt;
    }
    return std::move(f.bytes);
}

// The signal that asks the run to end, and the run to tell: a handler can
// reach nothing else. Drawing calls look at framewanted, so a long drawing
// stops too.
std::atomic<int> endsignal{0};
std::atomic<long> endsignalms{0};  // when it came, on the monotonic clock
std::atomic<Host*> signalledhost{nullptr};

// A second signal sooner than this after the first is the same request again.
constexpr long secondsignalms = 1000;

long monotonicms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);  // safe in a signal handler
    return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A program deep in a computation that never looks at the platform would
// not end at all: it is given this long, then ends as without the handler.
constexpr unsigned endgrace = 5;

extern "C" void endnow(int) {
    int sig = endsignal.load();
    if (sig == 0) return;
    signal(sig, SIG_DFL);
    raise(sig);
}

extern "C" void askend(int sig) {
    const long now = monotonicms();
    if (endsignal.load() != 0) {
        if (now - endsignalms.load() < secondsignalms) return;
        return endnow(sig);
    }
    endsignalms.store(now);
    endsignal.store(sig);
    if (Host* h = signalledhost.load()) h->framewanted.store(true);
    alarm(endgrace);
}

void endifasked() {
    if (int sig = endsignal.load()) halt(128 + sig);
}

}  // namespace

void endonsignals() {
    struct sigaction a {};
    a.sa_handler = askend;
    sigemptyset(&a.sa_mask);
    sigaction(SIGTERM, &a, nullptr);
    sigaction(SIGINT, &a, nullptr);
    a.sa_handler = endnow;
    sigaction(SIGALRM, &a, nullptr);
}

// A point this far beside the screen is still one a window could give (its
// margins); beyond, a script's number is a slip.
constexpr long pointerreachx = 2 * 640, pointerreachy = 2 * 480;

// The numbers of a pointer event's name ("click 10 20"), or false.
static bool pointernumbers(std::string_view args, size_t count, long* out, bool point = true) {
    for (size_t i = 0; i < count; ++i) {
        if (args.empty() || args[0] != ' ') return false;
        args.remove_prefix(1);
        size_t end = args.find(' ');
        std::string_view n = args.substr(0, end);
        long v = number(n);
        if (v < 0 || v > 10000) return false;
        if (point && v >= (i % 2 == 0 ? pointerreachx : pointerreachy)) return false;
        out[i] = v;
        args.remove_prefix(n.size());
    }
    return args.empty();
}

std::vector<scriptkey> parsekeys(std::string_view s, std::string* unusable) {
    std::vector<scriptkey> out;
    long idle = 0;
    auto add = [&](int code) {
        out.push_back({static_cast<uint8_t>(code), idle, false});
        idle = 0;
    };
    auto addpointer = [&](pointerkind kind, long x, long y, long x2, long y2, bool first = true, bool last = true) {
        scriptkey k{0xFF, idle, false, true};
        k.event = {kind, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x2), static_cast<int>(y2), first, last};
        out.push_back(k);
        idle = 0;
    };
    // A pointer held down: where it was pressed, where it was last, whether it has moved.
    bool held = false, moved = false;
    long pressx = 0, pressy = 0, lastx = 0, lasty = 0;
    auto pointerform = [&](std::string_view name) {
        long v[4];
        auto form = [&](std::string_view word, size_t count) {
            return name.substr(0, word.size()) == word &&
                   pointernumbers(name.substr(word.size()), count, v, word != "hint");
        };
        if (form("hint", 1)) {
            addpointer(pointerkind::click, 0, 0, 0, 0);
            out.back().hint = v[0];
        } else if (form("click", 2)) {
            addpointer(pointerkind::click, v[0], v[1], v[0], v[1]);
        } else if (form("rclick", 2)) {
            addpointer(pointerkind::rclick, v[0], v[1], v[0], v[1]);
        } else if (form("drag", 4)) {
            addpointer(pointerkind::drag, v[0], v[1], v[2], v[3]);
        } else if (form("press", 2)) {
            held = true, moved = false;
            pressx = lastx = v[0], pressy = lasty = v[1];
        } else if (form("move", 2)) {
            // A pointer that has not left the place where it was pressed has not moved.
            bool away = std::abs(v[0] - pressx) >= dragthreshold || std::abs(v[1] - pressy) >= dragthreshold;
            if (!held || (!moved && !away)) return true;
            addpointer(pointerkind::drag, lastx, lasty, v[0], v[1], !moved, false);
            moved = true, lastx = v[0], lasty = v[1];
        } else if (form("release", 2)) {
            if (!held) return true;
            held = false;
            bool still = std::abs(v[0] - pressx) < dragthreshold && std::abs(v[1] - pressy) < dragthreshold;
            if (!moved && still)
                addpointer(pointerkind::longpress, pressx, pressy, pressx, pressy);
            else
                addpointer(pointerkind::drag, lastx, lasty, v[0], v[1], !moved, true);
        } else {
            // A pointer word whose numbers do not read or point far off the
            // screen is a slip; typed as text it would go unnoticed.
            if (unusable && unusable->empty())
                for (std::string_view word : {"click", "rclick", "drag", "press", "move", "release", "hint"})
                    if (name.substr(0, word.size()) == word && (name.size() == word.size() || name[word.size()] == ' ')) {
                        *unusable = "{";
                        for (char c : name.substr(0, 40)) *unusable += static_cast<unsigned char>(c) < ' ' ? '?' : c;
                        *unusable += name.size() > 40 ? "…}" : "}";
                    }
            return false;
        }
        return true;
    };
    for (size_t pos = 0; pos < s.size();) {
        if (s[pos] == '{') {
            if (pos + 1 < s.size() && s[pos + 1] == '{') {
                add('{');
                pos += 2;
                continue;
            }
            size_t close = s.find('}', pos);
            if (close != std::string_view::npos) {
                std::string_view name = s.substr(pos + 1, close - pos - 1);
                bool known = false;
                for (const namedkey& k : namedkeys) {
                    if (name == k.name) {
                        if (k.extended) {
                            add(0);
                            out.push_back({static_cast<uint8_t>(k.code), 0, false});
                        } else {
                            add(k.code);
                        }
                        known = true;
                        break;
                    }
                }
                if (!known && name.size() > 1 && name[0] == '#') {
                    long v = number(name.substr(1));
                    if (v >= 0 && v <= 255) add(static_cast<int>(v)), known = true;
                }
                if (!known && (name == "print" || name == "shot")) {
                    scriptkey k{0, idle, name == "print"};
                    k.shot = name == "shot";
                    out.push_back(k);
                    idle = 0;
                    known = true;
                }
                if (!known) known = pointerform(name);
                if (!known && name.substr(0, 5) == "idle ") {
                    long v = number(name.substr(5));
                    if (v >= 0) idle += v, known = true;
                }
                if (known) {
                    pos = close + 1;
                    continue;
                }
            }
        }
        char32_t cp = nextutf8(s, pos);
        if (cp == '\r') continue;
        if (cp == '\n') {
            add(13);
            continue;
        }
        int b = unicodetocp437(cp);
        add(b < 0 ? '?' : b);
    }
    return out;
}

bool takeescapefrom(std::deque<scriptkey>& keys, size_t& clean) {
    size_t i = clean;
    while (i < keys.size() && keys[i].idle <= 0) {
        int b = keys[i].special() ? -1 : keys[i].code;
        if (b == 27) {
            keys.erase(keys.begin() + static_cast<long>(i));
            clean = i;
            return true;
        }
        // An extended key's scan code is no key of its own (27 is Alt+]).
        i += b == 0 && i + 1 < keys.size() ? 2 : 1;
    }
    clean = std::min(i, keys.size());
    if (clean < keys.size()) --keys[clean].idle;
    return false;
}

scriptkey popkey(std::deque<scriptkey>& keys, size_t& clean) {
    scriptkey k = keys.front();
    keys.pop_front();
    // Once the 0 of an extended key is taken, its scan code at the front is known to be no Escape.
    if (clean > 0)
        --clean;
    else
        clean = !k.special() && k.code == 0 && !keys.empty() ? 1 : 0;
    return k;
}

headlesshost::headlesshost(std::string_view keyscript) {
    std::vector<scriptkey> k = parsekeys(keyscript);
    keys.assign(k.begin(), k.end());
}

std::optional<headlesshost> headlesshost::fromsettings(const hostsettings& s) {
    std::optional<std::string> script = std::string();
    // A misspelt key file would otherwise look like a program that ended for want of keys.
    if (s.keys) script = readscript(s.keys->c_str());
    if (!script) return std::nullopt;
    std::string unusable;
    std::vector<scriptkey> k = parsekeys(*script, &unusable);
    if (!unusable.empty()) {
        std::fprintf(stderr, "Das Tastenskript %s ist unbrauchbar: %s ist kein Zeigerereignis auf dem Bildschirm.\n",
                     s.keys->c_str(), unusable.c_str());
        return std::nullopt;
    }
    headlesshost h;
    h.keys.assign(k.begin(), k.end());
    if (s.dump) h.dumpdir = *s.dump;
    if (s.printer) h.printerpath = *s.printer;
    // Print files only where the run was asked to leave files, so that tests keep the working directory clean.
    h.printdir = s.printdir && !s.printdir->empty() ? *s.printdir : h.dumpdir;
    h.threads = s.threads;
    h.simd = s.simd;
    h.decimalcomma = settingon(s.komma);
    if (s.film) h.filmpath = *s.film;
    if (s.pictureformat)
        if (std::optional<pictureformat> f = pictureformatnamed(*s.pictureformat)) h.shotformat = *f;
    h.seed = s.seednumber("1").value_or(1);
    h.keepall = false;
    return h;
}


void headlesshost::notice(const mw::notice& n) {
    static std::mutex lock;
    std::lock_guard<std::mutex> g(lock);
    noticed.push_back(n);
    notices.push_back(noticetext(n));
}

void headlesshost::show() {
    framewanted.store(false, std::memory_order_relaxed);
    endifasked();
}

bool headlesshost::printrequested() {
    endifasked();
    if (keys.empty() || !keys.front().print || keys.front().idle > 0) return false;
    popkey(keys, clean);
    return true;
}

bool headlesshost::shotrequested() {
    endifasked();
    if (keys.empty() || !keys.front().shot || keys.front().idle > 0) return false;
    popkey(keys, clean);
    return true;
}

int headlesshost::peekkey() {
    endifasked();
    for (const scriptkey& k : keys)
        if (!k.special()) return k.code;
    return -1;
}

std::optional<pointerevent> headlesshost::takepointer() {
    endifasked();
    if (keys.empty() || !keys.front().pointer || keys.front().idle > 0) return std::nullopt;
    scriptkey k = popkey(keys, clean);
    if (k.hint < 0) return k.event;
    pointerview view;
    currentpointerview(view);
    if (view.buttons.empty()) return std::nullopt;
    const buttonplace& b = view.buttons[static_cast<size_t>(k.hint) % view.buttons.size()];
    int x = (b.x1 + b.x2) / 2, y = (b.y1 + b.y2) / 2;
    return pointerevent{pointerkind::click, x, y, x, y};
}

void headlesshost::begin() {
    signalledhost.store(this);
    film.reset();
    if (filmpath.empty()) return;
    filmoptions o;
    o.notice = [this](const mw::notice& n) { notice(n); };
    film = std::make_shared<filmrecorder>(filmpath, std::move(o));
}

// A film takes the screen where a pupil would see a step: at each delay for
// its time, and while the program waits for a key as a still of a second.
constexpr long stillms = 1000;

int headlesshost::takekey() {
    endifasked();
    // A key the program saw coming, or the second byte of an extended key, was no wait.
    if (film && !keyahead) film->addscreen(stillms);
    if (keys.empty()) halt(3);
    if (keys.front().pointer) {
        // A read that waits takes it whatever its idle count, as it would a key.
        keys.front().idle = 0;
        return pointerkey;
    }
    emptypolls = 0;
    scriptkey k = popkey(keys, clean);
    int code = k.print ? printkey : k.shot ? shotkey : k.code;
    keyahead = code == 0;
    return code;
}

bool headlesshost::takeescape() {
    endifasked();
    if (keys.empty()) halt(3);
    return takeescapefrom(keys, clean);
}

bool headlesshost::keyready() {
    endifasked();
    if (!keys.empty() && keys.front().idle <= 0 && !keys.front().special()) {
        emptypolls = 0;
        keyahead = true;
        return true;
    }
    if (!keys.empty()) --keys.front().idle;
    if (film && idlepoll() == waitingpolls) film->addscreen(stillms);
    if (++emptypolls >= maxemptypolls && keys.empty()) halt(3);
    return false;
}

void headlesshost::sound(int hz) {
    nosound();
    soundhz = hz;
    soundstart = now;
}

void headlesshost::nosound() {
    if (soundstart < 0) return;
    tones.push_back({soundhz, now - soundstart});
    soundstart = -1;
}

void headlesshost::delay(int ms) {
    endifasked();
    now += ms;
    if (film) film->addscreen(ms);
}

void headlesshost::leavinggraphics() {
    if (film) film->addscreen(0);
    if (!keepall && dumpdir.empty()) return;
    snapshot(last);
    picture p = std::move(last.page);
    if (!dumpdir.empty()) writepicture(p);
    if (keepall) pictures.push_back(std::move(p));
}

void headlesshost::writepicture(const picture& p) {
    // A run of many pictures keeps none of them in memory: each is in its file once left.
    if (picturesleft == 0) {
        std::error_code ec;
        std::filesystem::create_directories(dumpdir, ec);
    }
    rgb palette[16];
    screenpalette(p.bkcolour, palette);
    char name[48];
    std::snprintf(name, sizeof name, "/picture-%03zu.png", ++picturesleft);
    pendingfile file(dumpdir + name);
    picturesok = !file.failed() && writepng(file.temppath(), p, palette, 16) && file.commit() && picturesok;
}

std::string screentext(const frame& f) {
    std::string out;
    for (int row = 0; row < textrows; ++row) {
        std::string line;
        for (int col = 0; col < textcols; ++col) {
            uint8_t c = f.text[row * textcols + col].ch;
            line += static_cast<char>(c == 0 ? ' ' : c);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        for (unsigned char c : line) appendutf8(out, cp437unicode[c]);
        out += '\n';
    }
    return out;
}

frame headlesshost::screen() const {
    if (finished) return ending;
    frame now;
    snapshot(now);
    return now;
}

std::string headlesshost::screentext() const { return mw::screentext(screen()); }

void headlesshost::finish(const runresult& r) {
    Host* self = this;
    signalledhost.compare_exchange_strong(self, nullptr);
    // The signal has ended its run; a run after it in the same process starts afresh.
    if (endsignal.exchange(0) != 0) alarm(0);
    nosound();
    if (film) film->finish();
    film.reset();
    exitcode = r.exitcode;
    transcript = r.transcript;
    printer = r.printer;
    ending = r.screen;
    finished = true;
    if (!dumpdir.empty()) writedumps();
}

void headlesshost::writedumps() {
    // A script run whose results vanish silently would look like a run that
    // produced nothing, so the directory is made and a failure is said.
    std::error_code ec;
    std::filesystem::create_directories(dumpdir, ec);
    const std::string d = dumpdir + "/";
    // Each file is written beside its name and put in place when complete: a
    // full disk leaves no half-written file.
    bool ok = writewhole(d + "transcript.txt", transcript);
    ok = writewhole(d + "screen.txt", screentext()) && ok;
    ok = commitprinterrecord() && ok;
    std::string s;
    for (const tone& t : tones) s += std::to_string(t.hz) + " " + std::to_string(t.ms) + "\n";
    ok = writewhole(d + "sound.txt", s) && ok && picturesok;
    if (!ok) std::fprintf(stderr, "Die Dump-Dateien in %s konnten nicht alle geschrieben werden.\n", dumpdir.c_str());
    dumplost = !ok;
}

}  // namespace mw
