/*
 * Turns one SDL event into bytes for the program or a command for the window, keeping no state
 * between calls. Printable characters are taken from text input alone; key presses supply
 * commands, control characters and extended keys. A letter's key press therefore yields an empty
 * result, or the letter would arrive twice.
 */
#include "keys.h"

#include <string_view>

#include "platform/cp437.h"
#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"

namespace mw {

namespace {

int scancodefor(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return keyup;
        case SDLK_DOWN: return keydown;
        case SDLK_LEFT: return keyleft;
        case SDLK_RIGHT: return keyright;
        case SDLK_HOME: return keyhome;
        case SDLK_END: return keyend;
        case SDLK_PAGEUP: return keypgup;
        case SDLK_PAGEDOWN: return keypgdn;
        case SDLK_INSERT: return keyins;
        case SDLK_DELETE: return keydel;
        default: break;
    }
    // SDL numbers F1 to F10 consecutively, so F3 gives keyf1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F10) return keyf1 + (k - SDLK_F1);
    return -1;
}

// The keypad without Num Lock is a second set of cursor keys, as on the PC;
// with it, its digits come as text.
SDL_Keycode keypadcursor(SDL_Keycode k) {
    switch (k) {
        case SDLK_KP_8: return SDLK_UP;
        case SDLK_KP_2: return SDLK_DOWN;
        case SDLK_KP_4: return SDLK_LEFT;
        case SDLK_KP_6: return SDLK_RIGHT;
        case SDLK_KP_7: return SDLK_HOME;
        case SDLK_KP_1: return SDLK_END;
        case SDLK_KP_9: return SDLK_PAGEUP;
        case SDLK_KP_3: return SDLK_PAGEDOWN;
        case SDLK_KP_0: return SDLK_INSERT;
        case SDLK_KP_PERIOD: case SDLK_KP_COMMA: return SDLK_DELETE;
        default: return k;
    }
}

keyinput bytes(std::string b) {
    keyinput in;
    in.bytes = std::move(b);
    return in;
}

keyinput command(keyinput::command c) {
    keyinput in;
    in.what = c;
    return in;
}

}  // namespace

keyinput translatekey(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        // Characters come as text, so that the keyboard layout (umlauts, ß) is the desktop's.
        std::string out;
        std::string_view text(e.text.text);
        // No step in the loop header: nextutf8 moves pos past each character.
        for (size_t pos = 0; pos < text.size();) {
            int b = unicodetocp437(nextutf8(text, pos));
            // Drops characters without a code, and 0 too, which would read as the start of an
            // extended key.
            if (b > 0) out += static_cast<char>(b);
        }
        return bytes(out);
    }
    if (e.type != SDL_KEYDOWN) return {};
    SDL_Keycode k = e.key.keysym.sym;
    Uint16 mod = e.key.keysym.mod;
    switch (k) {
        case SDLK_F11: return command(keyinput::fullscreen);
        case SDLK_PRINTSCREEN: return command(keyinput::print);
        // Without both Shift and Alt, F9 leaves the switch and reaches the program as an extended
        // key.
        case SDLK_F9:
            if ((mod & KMOD_SHIFT) && (mod & KMOD_ALT)) return command(keyinput::screenshot);
            break;
        case SDLK_F10:
            if ((mod & KMOD_SHIFT) && (mod & KMOD_ALT)) return command(keyinput::film);
            break;
        case SDLK_RETURN: case SDLK_KP_ENTER: return bytes("\r");
        case SDLK_BACKSPACE: return bytes("\b");
        case SDLK_ESCAPE: return bytes("\x1b");
        case SDLK_TAB: return bytes("\t");
        default: break;
    }
    // With Num Lock on, keypad 8 keeps its own code, finds no scan code and yields nothing here;
    // off, it becomes the up key.
    if (!(mod & KMOD_NUM)) k = keypadcursor(k);
    // Built from a character list, as a C string would end at the leading zero.
    if (int sc = scancodefor(k); sc >= 0) return bytes(std::string{'\0', static_cast<char>(sc)});
    return {};
}

}  // namespace mw
