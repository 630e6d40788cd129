// The suite's pixels as colour numbers: an image (a printed page, a PNG file
// read or written), and a picture, the graphics page as it was shown, which
// a frame of the screen holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct rgb {
    uint8_t r, g, b;
    bool operator==(const rgb&) const = default;
};

// One byte per pixel, row by row: a colour number, or 1 for ink and 0 for paper.
struct image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    image() = default;
    image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const image&) const = default;
};

// The visual graphics page as it was shown: pixel value 0 was shown in bkcolour.
struct picture : image {
    int bkcolour = 0;
    bool operator==(const picture&) const = default;
};

// What made a picture, carried in the files it leaves as (PNG text chunks,
// SVG title and description, PDF document information); UTF-8. Empty
// fields are left out.
struct picturenotes {
    std::string title;        // the program's German name
    std::string description;  // its parameters as its dialogs state them, lines ending in "\n"
    std::string software;     // the suite and its version
    bool empty() const { return title.empty() && description.empty() && software.empty(); }
};

// The picture of a page computed again with each pixel as scale x scale
// pixels, from the page as it is shown now (what was drawn over the
// picture); nothing when stop said so.
using scaledpicture = std::function<std::optional<image>(int scale, const image& shown, const std::function<bool()>& stop)>;

}  // namespace mw
