// wireworld: Wireworld on the text screen. Electrons run along wires built
// in an editor, one generation per key; sources send new heads into their wire
// at a chosen rhythm; fields are kept as files of 1794 cell characters.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace wireworld {

inline const mw::programinfo info{"wireworld"};

// --- the field ---

constexpr int fieldrows = 22;     // shown, edited and computed
constexpr int boardrows = 23;     // the last row only travels to and from files
constexpr int fieldcolumns = 78;
constexpr size_t fieldfilesize = size_t{boardrows} * fieldcolumns;  // 1794

// The cells are their code page 437 characters, as the screen shows them and the files hold them.
constexpr uint8_t wall = 178;     // ▓
constexpr uint8_t wire = 32;      // a blank
constexpr uint8_t head = 254;     // ■
constexpr uint8_t tail = 249;     // ∙
constexpr uint8_t source = 'Q';
constexpr uint8_t firing = 233;   // Θ, a source in the generation in which it fires

// Rows 1..23, columns 1..78 as the program counts them.
struct board {
    uint8_t cells[boardrows][fieldcolumns];
    uint8_t& at(int row, int column) { return cells[row - 1][column - 1]; }
    uint8_t at(int row, int column) const { return cells[row - 1][column - 1]; }
};

// What the editor puts into a cell.
enum class cellkind { wire, head, tail, wall, source };

struct wireworldstate {
    // One board is current, the other receives the next generation; they swap after every one.
    board boards[2];
    int current = 0;
    bool sources[fieldrows][fieldcolumns] = {};
    // Counts the generations of one play from 1; 32 bits, so a long play never wraps to a negative count.
    uint32_t steps = 1;
    uint8_t rhythm = 5;      // a source fires every rhythm steps
    char phaseshift = 'j';   // the answer to its question; only "j" is on
    cellkind chosen = cellkind::wire;  // the element last put with its key: what the pointer puts

    board& now() { return boards[current]; }
    const board& now() const { return boards[current]; }
    board& next() { return boards[1 - current]; }
    bool& issource(int row, int column) { return sources[row - 1][column - 1]; }
    bool issource(int row, int column) const { return sources[row - 1][column - 1]; }
};

// Rows 1..22 of both boards walls, no source, row 23 zeros until a file is loaded.
wireworldstate freshstate();

// --- the rules ---

// Heads among the eight neighbours; the field does not wrap, cells outside it do not count.
int headsaround(const board& b, int row, int column);
// Whether a source in this column fires at the current step: with the phase shift
// it starts at the step equal to its column, without it all fire together.
bool fires(const wireworldstate& s, int column);
// What the screen shows of a cell during a pass: the current board's character,
// or Θ for a source that fires in it.
uint8_t shown(const wireworldstate& s, int row, int column);
// One generation into the other board; then the boards swap and the step counts on.
void generation(wireworldstate& s);

// --- the editor's changes ---

// Wire, head and tail go into the current board only; walls and sources into both.
void place(wireworldstate& s, int row, int column, cellkind kind);
// Every cell of the current board that is not a wall becomes wire; the sources stay where they are.
void clearwires(wireworldstate& s);
// Both boards walls in rows 1..22, no source.
void clearall(wireworldstate& s);
// The character the editor writes for a kind.
uint8_t glyphof(cellkind kind);

// A cell of the field, row 1..22 and column 1..78, as the editor shows it:
// on the text screen (cells of 8 x 16 pixels) from the second row on.
struct fieldplace {
    int row = 0, column = 0;
    bool operator==(const fieldplace&) const = default;
};
// The cells of the field a stroke of the pointer between two pixels of the
// text screen crosses, in order; pixels off the field give none.
std::vector<fieldplace> fieldstroke(int x1, int y1, int x2, int y2);

// --- field files ---

using fieldbytes = std::array<uint8_t, fieldfilesize>;

// The 23 rows top to bottom, 78 bytes each: "Q" where a source stands, else the current board's character.
fieldbytes encodefield(const wireworldstate& s);
// Each byte into both boards; a "Q" in rows 1..22 is a source.
void decodefield(wireworldstate& s, const fieldbytes& bytes);
// The first 1794 bytes of the file a DOS path names; nothing when it is missing,
// shorter or cannot be read, or the path ends in a directory ("a:\neu\").
std::optional<fieldbytes> readfield(const std::string& dospath);
// Replaces the file whole or leaves it as it was; false when it could not be
// written or the path ends in a directory.
bool writefield(const std::string& dospath, const fieldbytes& bytes);
// The fields that come with the program (share/mathe-werkstatt/Felder of the
// installation or the build tree), copied into the current folder where it is
// the suite's working folder and no file of that name lies there yet, so that
// "feld1.dat" is there to load. A field that cannot be copied is left out.
void copyshippedfields();

// --- the screens (screens.cpp) ---

void mainscreen();
// The editor shows a source as "Q" whatever its board holds at the moment.
void showfield(const wireworldstate& s);
void editorscreen(const wireworldstate& s);
// The screen of one pass: the generation from which the next one is computed.
void showpass(const wireworldstate& s);

// --- the dialogs (dialogs.cpp) ---

// True when it was left with "s", to play.
bool editor(wireworldstate& s);
void play(wireworldstate& s);
void loaddialog(wireworldstate& s);
void savedialog(const wireworldstate& s);
void rhythmdialog(wireworldstate& s);

// The whole program (wireworld.cpp): the main screen until "z", exit code 0.
int run();

}  // namespace wireworld
