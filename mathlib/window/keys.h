// What a key event of the window means to the suite: key bytes in code page
// 437 for the program, or a command of the window itself.
#pragma once
#include <SDL.h>

#include <string>

namespace mw {

struct keyinput {
    enum command { none, fullscreen, screenshot, film, print };
    command what = none;
    // For the program: characters, Enter 13, Backspace 8, Escape 27, Tab 9,
    // extended keys as 0 and their scan code.
    std::string bytes;
};

// The meaning of one SDL event; other events than key and text input mean nothing.
keyinput translatekey(const SDL_Event& e);

}  // namespace mw
