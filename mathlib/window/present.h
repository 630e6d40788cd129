// Bringing a frame to the window: where the picture goes and how it is scaled.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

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

// Draws frames into one window's surface. The enlargement runs here, from
// tables made once for each size of window, so that every pixel of the window
// is worked out alone and a blinking cursor costs only its own cell.
class presenter {
public:
    explicit presenter(SDL_Window* w) : window(w) {}
    ~presenter();
    presenter(const presenter&) = delete;
    presenter& operator=(const presenter&) = delete;
    // What the window shows over the picture and is no part of it: buttons
    // shown pressed (inverted) and a drag's rubber band, in picture pixels.
    struct overlay {
        std::vector<buttonplace> pressed;
        std::optional<buttonplace> band;
        // A notice along the window's bottom edge (UTF-8), where a full
        // screen hides the title: below the picture where the window leaves
        // room for it, over the picture's foot otherwise; empty for none.
        std::string notice;
        bool operator==(const overlay&) const = default;
    };
    // The whole frame.
    void present(const frame& f, bool cursorvisible, const overlay& over = {});
    // The picture pixel under a window pixel, clamped to the picture; false
    // when the window pixel lies outside it (and nothing was presented).
    bool topicture(int wx, int wy, int& px, int& py, bool clamp = false) const;
    // Only the cursor's cell of the frame presented last (a text screen).
    void blink(const frame& f, bool cursorvisible, const overlay& over = {});

    // For one axis of the window: the two picture pixels each window pixel
    // lies between and the weight of the second, 0 to 256.
    struct axis {
        std::vector<int> first, second;
        std::vector<uint16_t> weight;
    };
    static axis makeaxis(int shownsize, int picturesize, int factor);

private:
    SDL_Window* window;
    std::vector<uint32_t> rgbpixels;
    SDL_Surface* canvas = nullptr;  // the window's size, in the format the pixels are worked out in
    placement shown;
    axis across, down;
    int noticeheight = 0;  // the band a notice was last drawn in, from the window's foot
    void draw(SDL_Surface* target, int x0, int y0, int x1, int y1);
    void drawnotice(SDL_Surface* target, const std::string& utf8);
};
}  // namespace mw
