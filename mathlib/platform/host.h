// The seam between the suite and the machine it runs on. Everything a program
// does goes through the platform calls (graph.h, crt.h, printer.h); the only
// things that differ between a window and a scripted run are behind Host.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mw {

constexpr int textcols = 80;
constexpr int textrows = 25;

struct textcell {
    uint8_t ch = ' ';
    uint8_t attr = 7;  // 7 light grey, 15 white (HighVideo)
};

// A copy of what the screen shows: the text screen or the visual graphics page.
struct frame {
    bool graphics = false;
    int width = 640, height = 480;
    std::vector<uint8_t> pixels;  // colour numbers 0..15, row by row
    int bkcolour = 0;             // colour shown for pixel value 0
    std::array<textcell, textcols * textrows> text{};
    int cursorx = 1, cursory = 1;
};

class Host {
public:
    virtual ~Host() = default;
    // A run starts from a fresh platform state: the host sets up what it keeps.
    virtual void begin() {}
    // Blocks until a key byte is there. Extended keys arrive as two bytes, 0 and the scan code.
    virtual int takekey() = 0;
    virtual bool keyready() = 0;
    // The program waits or has drawn for a while: the screen may be brought up to date.
    virtual void show() {}
    virtual void sound(int hz) { (void)hz; }
    virtual void nosound() {}
    virtual void delay(int ms) { (void)ms; }
    // Called just before the visual graphics page is lost (CloseGraph, RestoreCrtMode).
    virtual void leavinggraphics() {}
    // Seed for Randomize.
    virtual uint32_t clockseed();
    // The run is over (normal end, halt, error); write whatever the host keeps.
    virtual void finish(int exitcode) { (void)exitcode; }
};

Host& host();

// Set by a window host when it wants a fresh picture; drawing calls look at it
// so that the screen keeps up with a long drawing without a clock read per pixel.
extern std::atomic<bool> framewanted;
// Counts drawing calls, so that a host can tell a loop that draws from one that only waits.
extern unsigned long drawcounter;
inline void drawn() {
    ++drawcounter;
    if (framewanted.load(std::memory_order_relaxed)) host().show();
}

// Ends the running program from anywhere inside it with the given exit code.
struct programhalt {
    int code;
};
[[noreturn]] void halt(int code);

// Shows a fatal platform message (the BGI errors) and ends with exit code 1.
[[noreturn]] void fatal(const std::string& cp437message);

using programfn = std::function<int()>;

// Runs a program from a fresh platform state on the given host; returns its exit code.
int runprogram(Host& h, const programfn& program);

// The executable's main: picks the host from MW_HOST (window by default).
int hostmain(int argc, char** argv, const char* name, const programfn& program);

// The window host lives in the one file that includes SDL.
int runwindow(const char* name, const programfn& program);
// How many newly published frames the window host has presented so far, so
// that a benchmark can tell how often a long drawing was shown.
unsigned long windowpresents();

void snapshot(frame& f);

}  // namespace mw
