// lsystem: draws and invents fractals with Lindenmayer systems. A start word
// over a small alphabet of turtle commands is rewritten stage by stage by the
// replacement rules; the word of the chosen stage is drawn with the turtle.
#pragma once
#include "platform/host.h"
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "drives.h"
#include "kit.h"
#include "lincodec.h"

namespace lsystem {

struct position {
    int x, y;
};

// Open nodes are kept from picture to picture; past this many the oldest are
// dropped, so that a word which opens nodes without closing them cannot use up
// the memory over many pictures.
constexpr size_t maxnodes = size_t{1} << 20;

// The whole program's state: one fractal at a time and the settings around it.
struct lsystemstate {
    linrecord lin;
    int16_t stage = 0;
    int16_t stepf = 0, stepv = 0;
    std::deque<position> nodes;
    std::string datadir = "c:\\fraktale\\LinDaten\\";
    std::string mode;  // the colour dialog's display mode
    int16_t background = 0, pena = 13, penb = 2;
    std::string gridwanted = "n";
    int16_t gridwidth = 48;
    std::string printline;  // the printer line buffer
};

// The record at the start of a run (lsystem.cpp, with run()).
lsystemstate freshstate();

// ---- Word expansion (expand.cpp) and its screens (screens.cpp) ----

enum class outputmode { draw, listfull, listpacked, printfull, printpacked };

// The word a symbol becomes at the next stage: its rule, or the symbol itself
// for the nodes, the colour digits and characters outside the alphabet.
int ruleof(char c);  // index into linrecord::rule, or -1

// Calls emit(word) with the pieces of the word that w becomes after n stages,
// left to right, without ever holding that word: one position per stage level.
// An emit that returns false stops the expansion; false is then returned.
template <class Emit>
bool expandwith(const linrecord& lin, int n, std::string_view w, Emit&& emit);

// Emits the word of stage n in the given mode (drawing, listing or printing);
// false when Escape stopped it. What was drawn, listed or printed stays.
bool expand(lsystemstate& st, int n, std::string_view w, outputmode mode);
// One symbol as the turtle draws it; blocks draw their words in its place,
// looking at the keyboard through watch when one is given.
void drawsymbol(lsystemstate& st, char c, int blockdepth = 0, mw::escapewatch* watch = nullptr);
// The step lengths of the current stage; false (after the warning) when one is 0
// or does not fit 16 bits.
bool steplength(int16_t startsize, int stage, double factor, int16_t& step);
bool computesteps(lsystemstate& st);
void drawpicture(lsystemstate& st);
void showword(lsystemstate& st);
// Whether block i, with the given word, would contain its own letter directly or through other blocks.
bool blockcontainsitself(const std::array<std::string, blockcount>& blocks, int i, std::string_view word);
// About how many symbols a printout up to the given stage handles (the words
// of every stage, walked, packed and in full); any value above cap means too many.
double printoutwork(const linrecord& lin, int printstage, double cap);
// A printout beyond this (tens of thousands of pages) would take hours and fill the disk.
constexpr double maxprintoutwork = 1 << 30;
// Whether any block contains itself, directly or through others, as a loaded file's may.
bool blockscontainthemselves(const std::array<std::string, blockcount>& blocks);

// ---- Drives, directories and parameter files ----

// The data directories are DOS paths on the suite's drives.
using mw::dosnormal;
using mw::drivedirectory;
using mw::hostpath;
using mw::namesmatch;

enum class loadresult { loaded, missing, damaged };
loadresult readlinfile(const std::string& dospath, linrecord& lin);
// Replaces the file whole or leaves it as it was; false when it could not be written.
bool writelinfile(const std::string& dospath, const linrecord& lin);
bool linfileexists(const std::string& dospath);
// The names of the parameter files in a directory, sorted, as the listing shows them.
std::vector<std::string> linfilenames(const std::string& dosdir);

// ---- Dialogs (dialogs.cpp) ----

// Until Enter (screens.cpp).
void waitenter();

// The colours and the display mode.
void colourdialog(lsystemstate& st);
void titlescreen();
void choosedirectory(lsystemstate& st);
void listfiles(const lsystemstate& st);
// Loads the built-in fractal of a menu key, else the file the user picks from the list.
bool loadfractal(lsystemstate& st, char choice);
void savefractal(lsystemstate& st);
void mainmenu(const lsystemstate& st);
void morefractals(lsystemstate& st);
void invent(lsystemstate& st);
void reduction(lsystemstate& st);
void sizedialog(lsystemstate& st);
void stagedialog(lsystemstate& st);
void griddialog(lsystemstate& st);
void printout(lsystemstate& st);

// ---- the template ----

namespace detail {
struct replacements {
    std::array<std::string_view, 256> of;
    explicit replacements(const linrecord& lin);
};
}  // namespace detail

template <class Emit>
bool expandwith(const linrecord& lin, int n, std::string_view w, Emit&& emit) {
    // An emit that returns nothing never stops.
    auto emitted = [&](std::string_view piece) {
        if constexpr (std::is_same_v<std::invoke_result_t<Emit&, std::string_view>, bool>)
            return emit(piece);
        else
            return emit(piece), true;
    };
    if (n <= 0) return emitted(w);
    const detail::replacements r(lin);
    // Frame i holds a word of stage level n - i and how far it has been read;
    // the words are the rules themselves, so a level costs one view and an index.
    struct frame {
        std::string_view word;
        size_t pos;
    };
    std::vector<frame> stack;
    stack.reserve(static_cast<size_t>(n));
    stack.push_back({w, 0});
    const size_t deepest = static_cast<size_t>(n);
    while (!stack.empty()) {
        frame& top = stack.back();
        if (top.pos == top.word.size()) {
            stack.pop_back();
            continue;
        }
        std::string_view next = r.of[static_cast<uint8_t>(top.word[top.pos++])];
        if (stack.size() == deepest) {
            if (!emitted(next)) return false;
        } else {
            stack.push_back({next, 0});
        }
    }
    return true;
}

inline const mw::programinfo info{.name = "lsystem", .rounding = mw::halfrounding::toeven};
int run();

}  // namespace lsystem
