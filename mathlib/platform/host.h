// The seam between the suite and the machine it runs on. Everything a program
// does goes through the platform calls (graph.h, crt.h, printer.h); the only
// things that differ between a window and a scripted run are behind Host.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "notice.h"
#include "pointerevent.h"

namespace mw {

constexpr int textcols = 80;
constexpr int textrows = 25;

struct textcell {
    uint8_t ch = ' ';
    uint8_t attr = 7;  // 7 light grey, 15 white (HighVideo)
    bool operator==(const textcell&) const = default;
};

// The graphics page before there is one: its size, no pixels yet.
inline picture blankpage() {
    picture p;
    p.width = 640;
    p.height = 480;
    return p;
}

// A copy of what the screen shows: the text screen or the visual graphics page.
struct frame {
    bool graphics = false;
    picture page = blankpage();  // colour numbers 0..15; kept from the last graphics screen while text is shown
    std::array<textcell, textcols * textrows> text{};
    int cursorx = 1, cursory = 1;
    // A program's cursor on the graphics screen, in pixels: the window and the
    // browser blink it over the picture; no dump, print or film shows it.
    int markx1 = 0, marky1 = 0, markx2 = -1, marky2 = -1;
    bool marked() const { return graphics && markx2 >= markx1 && marky2 >= marky1; }
    // The same on the screen: the graphics page where graphics is shown, else the text; and the cursors.
    bool operator==(const frame& o) const {
        if (graphics != o.graphics || cursorx != o.cursorx || cursory != o.cursory) return false;
        if (markx1 != o.markx1 || marky1 != o.marky1 || markx2 != o.markx2 || marky2 != o.marky2) return false;
        return graphics ? page == o.page : text == o.text;
    }
};

// How the turtle rounds a step's exact half: to the even neighbour (lsystem,
// recfrac) or away from zero (conics).
enum class halfrounding { toeven, awayfromzero };

// What a program declares about itself; applied to every run after the reset.
struct programinfo {
    std::string name = "program";
    halfrounding rounding = halfrounding::toeven;
};

// The turtle has no position of its own: it walks from the graphics current
// position. One for each run, reset with the platform; the program's
// declaration sets its rounding rule.
struct turtlestate {
    double heading = 0;  // degrees; 0 right, 90 down the screen
    bool pendown = true;
    halfrounding rounding = halfrounding::toeven;
};
turtlestate& runturtle();

// What a host asks of a run's printer and screen: the platform applies it
// after the reset, so no host writes into the platform's state.
struct runsetup {
    std::string printer;   // where the printer bytes go ("cups", "cups:NAME": each print's PDF); empty: nowhere
    std::string printdir;  // where each print job also lands as a file; empty: nowhere
    bool recording = false;  // keep the transcript and every printer byte
    // Recording: the most transcript bytes a run keeps; beyond it the oldest
    // part gives way to a marker line, so that a long listing cannot exhaust
    // memory; 0: no bound.
    size_t transcriptlimit = size_t(64) << 20;
    std::string printerrecord;  // recording: the file that keeps the printer bytes; empty: in memory
    // How many threads a program may compute with, as MW_THREADS says it (the
    // program judges the value); none: as many as the machine has.
    std::optional<std::string> threads;
    // A comma stands for the decimal point in every real number typed.
    bool decimalcomma = false;
    // Which vector unit a program computes with, as MW_SIMD says it (the
    // program judges the value); none: the widest the processor has.
    std::optional<std::string> simd;
};

// The host settings of the environment (MW_HOST, MW_PRINTER, ...), read once
// when the executable starts; a setting that is not there stays empty. No
// other code of the suite reads them from the environment.
struct hostsettings {
    std::optional<std::string> host, printer, printdir, keys, dump, seed, record;
    std::optional<std::string> threads;  // MW_THREADS: how many threads a program computes with
    std::optional<std::string> simd;     // MW_SIMD: which vector unit a program computes with
    std::optional<std::string> film;     // MW_FILM: a scripted run's film
    std::optional<std::string> fullscreen;  // MW_FULLSCREEN: the window starts in full screen ("1")
    std::optional<std::string> komma;       // MW_KOMMA: a comma is taken as the decimal point ("1")
    // MW_WINDOWSIZE: the size the window opens at ("1024x768"); MW_WINDOWSIZE_FD:
    // a descriptor that learns the window's size when the program ends (the
    // start menu's, so that the next program opens as large).
    std::optional<std::string> windowsize, windowsizefd;
    static hostsettings fromenvironment();
    // MW_SEED as a number; nothing when it is not set or is no whole number
    // from 0 to 4294967295, which is said once on standard error with the
    // host's own default (fallback: "1", "the clock").
    std::optional<uint32_t> seednumber(const char* fallback) const;
};

// What every host does first, before anything is opened: descriptors 0, 1
// and 2 that are closed are opened on /dev/null, so that no file the program
// opens takes the place of standard error; a printer pipe whose reader left
// and a file-size limit make a write fail instead of ending the process.
void preparehostprocess();

// What a run produced, handed to the host when it is over.
struct runresult {
    int exitcode = 0;
    std::string transcript;  // UTF-8, when the host asked for recording
    std::string printer;     // every printer byte, when the host asked for recording
    frame screen;            // what the screen showed at the end
};

// What takekey gives for the print key: no key byte, a request to print the screen.
constexpr int printkey = 0x100;
// What takekey gives when a pointer event comes before the next key: the
// platform takes it with takepointer and waits on.
constexpr int pointerkey = 0x200;
// The host's own commands, as the buttons of their key combinations give them.
enum class hostcommand { screenshot, film };

// The first Escape among keys typed ahead, or last. byte gives a key's byte,
// -1 for the print key; an extended key's scan code (27 for Alt+]) is no Escape.
template <class It, class Byte>
It findescape(It first, It last, Byte byte) {
    for (It i = first; i != last; ++i) {
        int b = byte(*i);
        if (b == 27) return i;
        if (b == 0 && std::next(i) != last) ++i;
    }
    return last;
}

// Work that a host may spread over helpers of its own, where the program
// cannot start threads (a page in a browser, which has its workers): pieces
// 0 to count - 1, each of piecesize bytes, computed by the helper code that
// kernel names (a module of that name beside the program) from the same
// input bytes and the piece's number.
struct helperjob {
    std::string kernel;
    std::vector<uint8_t> input;
    int count = 0;
    int piecesize = 0;
};

class Host {
public:
    Host() = default;
    // A host is set up before its run and may be handed on by value; a fresh
    // copy wants no frame yet.
    Host(const Host&) {}
    Host& operator=(const Host&) { return *this; }
    virtual ~Host() = default;
    virtual runsetup setup() const { return {}; }
    // A run starts from a fresh platform state: the host sets up what it keeps.
    virtual void begin() {}
    // Blocks until a key byte is there. Extended keys arrive as two bytes, 0
    // and the scan code; printkey where the print key was pressed.
    virtual int takekey() = 0;
    virtual bool keyready() = 0;
    // The next key byte without taking it, or -1 when none is waiting. Unlike
    // keyready it owes nothing to a key script's idle counts.
    virtual int peekkey() { return -1; }
    // Long work looks at the keyboard: true when an Escape waits anywhere
    // among the keys typed ahead. That Escape is taken out; the others stay,
    // in their order, for the questions after the work.
    virtual bool takeescape() {
        if (!keyready() || peekkey() != 27) return false;
        takekey();
        return true;
    }
    // The program waits or has drawn for a while: the screen may be brought up to date.
    virtual void show() {}
    virtual void sound(int hz) { (void)hz; }
    virtual void nosound() {}
    virtual void delay(int ms) { (void)ms; }
    // Called just before the visual graphics page is lost (CloseGraph, RestoreCrtMode).
    virtual void leavinggraphics() {}
    // Seed for Randomize.
    virtual uint32_t clockseed();
    // Something the user should learn while the program goes on: a printer
    // that takes no bytes (said on standard error too), where a print or a
    // saved file went. A window shows it in its title for a few seconds.
    virtual void notice(const mw::notice& n) { (void)n; }
    // The run is over (normal end, halt, error); write whatever the host keeps.
    virtual void finish(const runresult& result) { (void)result; }
    // The print key is next, due when the program polls the keyboard: true
    // once for each press. A read that waits gets it from takekey instead.
    virtual bool printrequested() { return false; }
    // Whether the program is shown in full screen now (so that the start menu
    // can start its programs the same way).
    virtual bool fullscreen() { return false; }
    // The size ("WxH") of the program's window where the user made it larger
    // or smaller than it opened, and it is not in full screen; empty otherwise
    // (so that the start menu can start its programs as large).
    virtual std::string windowsize() { return {}; }
    // Hands a job to helpers of the host's own (a browser's workers); see
    // runhelpers below. -1: the host has none for the job.
    virtual int helpers(const helperjob& job, const std::function<void(int, const uint8_t*)>& deliver,
                        const std::function<bool()>& stop) {
        (void)job, (void)deliver, (void)stop;
        return -1;
    }

    // Pointer input (pointerevent.h, run/pointer.h). The host keeps pointer events in order with
    // the keys; takekey answers pointerkey when one comes first, and
    // takepointer takes it (nothing when a key comes first). keyready,
    // peekkey, takeescape and printrequested pass over pointer events. The
    // platform finds the buttons under a click on its own thread, against
    // the screen as it is when the program next looks at its input.
    virtual std::optional<pointerevent> takepointer() { return std::nullopt; }
    // A button of a key combination that the host answers itself was clicked.
    virtual void command(hostcommand what) { (void)what; }

    // Set by a window host when it wants a fresh picture; drawing calls look
    // at it so that the screen keeps up with a long drawing without a clock
    // read per pixel.
    std::atomic<bool> framewanted{false};
};

Host& host();

// Ends the running program from anywhere inside it with the given exit code.
struct programhalt {
    int code;
};
[[noreturn]] void halt(int code);

// Shows a fatal platform message (the BGI errors) and ends with exit code 1.
[[noreturn]] void fatal(const std::string& cp437message);

using programfn = std::function<int()>;

// Runs a program from a fresh platform state on the given host; returns its exit code.
int runprogram(Host& h, const programinfo& info, const programfn& program);
inline int runprogram(Host& h, const programfn& program) { return runprogram(h, programinfo{}, program); }

// The executable's main (in the window library): picks the host from MW_HOST,
// the window by default.
int hostmain(int argc, char** argv, const programinfo& info, const programfn& program);

void snapshot(frame& f);

// --- what a host asks of the run ---

// Whether anything was drawn since the last keyboard poll (idlepoll).
bool drawnsincelastpoll();
// One keyboard poll of the program: 0 when something was drawn since the last
// one, else how many polls in a row found nothing drawn, this one included.
// Past waitingpolls the loop only waits for a key, and a host may let it idle;
// one that draws between its polls must not be slowed.
long idlepoll();
constexpr long waitingpolls = 1000;

// --- what a program keeps for one run ---

// The run's thread setting (runsetup::threads).
const std::optional<std::string>& threadsetting();
// The run's vector unit setting (runsetup::simd).
const std::optional<std::string>& simdsetting();

// The job on the host's helpers: each piece handed to deliver(number, bytes)
// on the program's thread, in the order of their numbers; stop is asked
// while it waits and after each piece, and true ends the job at once (the
// helpers drop what they hold). Gives the pieces delivered, or -1 when the
// host has no helpers for the job (and the program computes it itself);
// fewer than count without a stop means the helpers failed on the way, and
// the program computes the rest.
int runhelpers(const helperjob& job, const std::function<void(int, const uint8_t*)>& deliver,
               const std::function<bool()>& stop);

// A record of the run besides the platform's own (the coordinate system, a
// thread pool): made by make at its first use, dropped when the next run
// starts, so that no run finds what the one before left.
size_t newrunslot();
std::shared_ptr<void>& runslot(size_t slot);
template <class T>
size_t runslotof() {
    static const size_t slot = newrunslot();
    return slot;
}
template <class T, class Make>
T& runscoped(Make&& make) {
    const size_t slot = runslotof<T>();
    if (const std::shared_ptr<void>& kept = runslot(slot)) return *static_cast<T*>(kept.get());
    // make may keep records of its own, which move the slots.
    std::shared_ptr<T> made = make();
    runslot(slot) = made;
    return *made;
}
template <class T>
T& runscoped() {
    return runscoped<T>([] { return std::make_shared<T>(); });
}

}  // namespace mw
