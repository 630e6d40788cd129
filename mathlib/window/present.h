// Bringing a frame to the window: where the picture goes and how it is scaled.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host.h"

namespace mw {

// Where the picture lands in the window (its pixels) and by what whole factor
// it is first enlarged with nearest-neighbour sampling; the rest of the way,
// when the rectangle is not that whole factor's size, is linear filtering.
struct placement {
    int x = 0, y = 0, w = 0, h = 0;
    int factor = 1;
    bool exact() const;  // the rectangle is the picture times the whole factor
    int picturew = 0, pictureh = 0;
};

// The largest rectangle of the picture's shape that fits the window, in its
// middle. Graphics modes are shown at 4:3, as their monitors showed them
// (a 640x350 page as tall as a 640x480 one); the text screen keeps square pixels.
placement placepicture(int windoww, int windowh, int picturew, int pictureh, bool fourbythree);

// Draws frames into one window's renderer.
class presenter {
public:
    explicit presenter(SDL_Renderer* r) : renderer(r) {}
    ~presenter();
    presenter(const presenter&) = delete;
    presenter& operator=(const presenter&) = delete;
    void present(const frame& f, bool cursorvisible);

private:
    SDL_Renderer* renderer;
    SDL_Texture* texture = nullptr;
    int texw = 0, texh = 0;
    std::vector<uint32_t> rgbpixels, scaled;
};

}  // namespace mw
