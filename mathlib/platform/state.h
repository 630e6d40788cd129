// The platform's whole state as one record, reset for every run so that a test
// can start a program afresh in the same process.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp437.h"
#include "drawing.h"
#include "host.h"
#include "image.h"

namespace mw {

struct graphstate {
    bool initialised = false;  // InitGraph done and no CloseGraph since
    bool active = false;       // in graphics mode (not after RestoreCrtMode)
    int driver = 9, mode = 2;
    int width = 640, height = 480;
    int pagecount = 1;
    std::vector<uint8_t> pages[2];
    int activepage = 0, visualpage = 0;
    uint8_t* draw = nullptr;  // the active page
    drawing drawings[2];      // what was drawn on each page, for export
    drawing* list = nullptr;  // the active page's
    // Off only in benchmarks, to measure what keeping the record costs the
    // drawing; a page cleared while it is off exports as its pixels.
    bool keeplist = true;
    scaledpicture scaled[2];  // how each page's picture is computed again larger (OfferScaledPicture)
    int colour = 15, bkcolour = 0;
    int cpx = 0, cpy = 0;
    int vx1 = 0, vy1 = 0, vx2 = 639, vy2 = 479;
    bool clip = true;
    int linestyle = 0;
    uint16_t linepattern = 0xFFFF;
    int thickness = 1;
    int fillstyle = 1, fillcolour = 15;
    uint8_t userfill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int textfont = 0, textdir = 0, textsize = 1;
    int xasp = 10000, yasp = 10000;
    int result = 0;
    // The program's cursor on the graphics screen (graphcursor); empty: none.
    int markx1 = 0, marky1 = 0, markx2 = -1, marky2 = -1;
};

struct textstate {
    textcell cells[textcols * textrows];
    int x = 1, y = 1;
    uint8_t attr = 7;
    bool recording = false;  // keep a transcript (scripted runs only)
    std::string transcript;  // UTF-8
    size_t transcriptlimit = SIZE_MAX;  // bytes kept at most
    size_t transcriptdropped = 0;  // the oldest bytes given way so far
    // What is left of the last typed line for reading numbers one after another.
    std::string pending;
    size_t pendingpos = 0;
    bool haspending = false;
    bool decimalcomma = false;  // a comma typed in a real number stands for the point
    bool commahinted = false;   // the hint about the comma was given in this run
};

// Where OutTextXY wrote a text, so that a click on a key hint in it gives the
// key. Drawing only notes it; whether it holds hints, and whether its
// letters are still there, is found when the buttons are asked for.
struct textplace {
    int page = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the text's box, screen pixels, inclusive
    int size = 1;                         // the glyphs' scale
    uint8_t colour = 15;
    enum : uint8_t { unread, hints, nohints } state = unread;
    uint32_t offset = 0, length = 0;  // the text, in inputstate::texts
    std::vector<keyhint> found;       // its hints, once read
};

struct inputstate {
    // Keys given by clicks on buttons; they come before the host's keys.
    std::deque<int> keys;
    unsigned long keysin = 0, keysout = 0;  // how many went in and out so far
    // Pointer events for the program, not read yet, each after the clicked
    // keys that came before it (keysin then).
    struct waiting {
        pointerevent event;
        unsigned long after;
    };
    std::deque<waiting> events;
    pointermode mode = pointermode::none;
    // Clicks that met nothing while the program was busy, until it waits,
    // and the events that came behind them, in their order.
    std::deque<pointerevent> held;
    // A drag in picture mode, gathered from its parts until its release.
    bool gathering = false;
    pointerevent gathered;
    std::vector<textplace> places;
    std::string texts;  // the places' texts, one after another
    int lines = 0;  // lineentry's depth
    std::vector<pointermap> maps[2];  // by graphics page
};

struct printjob;  // the job under way: its page and its text file (print/printjob.cpp)
class pendingfile;
class cupsqueue;

struct printerstate {
    std::string path;  // where the printer bytes go; empty: nowhere
    int fd = -1;
    std::string unsent;  // bytes for the destination not yet written to it
    bool failed = false;  // the destination took no more bytes; said once
    bool recording = false;
    std::string bytes;  // every byte, for scripted runs and tests, when there is no record file
    std::string recordpath;  // where every byte is kept instead, put in place at the end of the run
    std::shared_ptr<pendingfile> record;
    std::string printdir;  // where each print job also lands as a file; empty: nowhere
    std::shared_ptr<printjob> job;
    bool cups = false;        // each print's PDF goes to a CUPS destination
    std::string cupsdest;     // empty: the default one
    std::shared_ptr<cupsqueue> cupsprints;  // the prints on their way to it, off the program's thread
    std::string spooldir;      // a CUPS printer's files where the run has no print folder
    int spoollock = -1;        // held while the run lives, so that the next run can tell a dead one's folder
    // While a hardcopy of a page ends its job: the page's record, its pixels
    // and whether it printed inverse, so that its PDF is drawn from the shapes.
    const drawing* hardcopyof = nullptr;
    const uint8_t* hardcopypixels = nullptr;
    bool hardcopyinverse = false;
};

struct platformstate {
    Host* host = nullptr;
    programinfo program;
    graphstate g;
    textstate t;
    printerstate p;
    turtlestate turtle;
    uint32_t randseed = 0;
    // Drawing calls so far, so that a host can tell a loop that draws from one that only waits.
    unsigned long drawcounter = 0;
    unsigned long drawsatpoll = 0;  // drawcounter at the last keyboard poll
    long idlepolls = 0;             // polls in a row with nothing drawn
    std::optional<std::string> threads;
    std::optional<std::string> simd;
    std::string picturedir;  // where screenshots go; empty: nowhere
    pictureformat pictures = pictureformat::pngsvg;
    std::string described[2];  // each page's picture in its program's words, code page 437
    std::vector<std::shared_ptr<void>> runslots;  // runscoped's records, by slot
    inputstate in;
};

extern platformstate plat;

void resetplatform(Host* h, const programinfo& info = {});

inline void drawn() {
    ++plat.drawcounter;
    Host* h = plat.host;
    if (h && h->framewanted.load(std::memory_order_relaxed)) h->show();
}
void closeprinter();

// The keys clicked on buttons, served before the host's (run/pointer.cpp).
inline bool clickedkey() { return !plat.in.keys.empty(); }
int takeclickedkey();
// Serves the print key and takes the clicks that have come (run/keyboard.cpp).
void serveprintkey();
// The print key or the screenshot key read as a key is served, never given
// to the program: true when k was one of them.
bool servedhostkey(int k);
// What the files of a picture of the page carry: the program, its title and
// what the program said of the picture (DescribePicture).
inline picturenotes picturenotesfor(int page) {
    picturenotes n;
    n.title = plat.program.title.empty() ? plat.program.name : plat.program.title;
    n.software = plat.program.software;
    n.description = cp437toutf8(plat.described[page & 1]);
    return n;
}

}  // namespace mw
