// The main loop of the function-plotting programs: the set-up dialog, a choice
// from the program's stock, the picture over the axis cross, Enter, a print
// when asked, and back, until "e".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "coords.h"

namespace mw {

// A plotting program as data: its coordinate settings, its stock and the steps
// in which the two programs differ.
struct plotprogram {
    coordvariant coords;
    // The stock's entry lines, each the name padded to 43 characters and the
    // key in angle brackets at the end.
    std::vector<std::string> stock;
    // Draws the entry of a stock key in the open graphics screen, over the
    // axis cross; a key without an entry draws nothing.
    std::function<void(int key)> draw;
    // The stock menu on a cleared screen rather than below the set-up dialog's text.
    bool clearbeforestock = false;
    // In the text screen after the choice (not for "e"): may ask more and
    // returns the key the picture is drawn for. Empty: the choice as it is.
    std::function<int(int key)> beforepicture;
    // Without printing every picture, offer a print after Enter; false: print
    // only when every picture is to be printed.
    bool printprompt = true;
    // In the text screen after the picture is closed (not for "e").
    std::function<void(int key)> afterpicture;
};

// At program start: the graphics screen opened once to learn its size, the
// settings set, graphics closed again.
void plotstart(const coordvariant& v);

// Until the user chooses "e"; no graphics screen is opened for "e".
void plotcycle(const plotprogram& p);

// Writes the stock menu and returns the key read (an extended key gives 0).
int stockmenu(const std::vector<std::string>& entries);

// After a picture: Enter, then a print at once when every picture is to be
// printed, or else (with prompt) the offer "Druck <d>   weiter ╝ " and a key.
void printstep(bool prompt);

// The shared entry "Sinus". fixed: 10 sin x from x = -15 to 15, whatever the
// window; window: sin x over the visible window.
enum class sinespan { fixed, window };
void drawsine(sinespan span);

}  // namespace mw
