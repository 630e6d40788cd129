// Indexed-colour PNG files, for the dumps, screenshots and printed pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

struct rgb {
    uint8_t r, g, b;
};

// The 16 standard colours as the screen shows them.
extern const rgb standardpalette[16];

// 8-bit indexed picture, one byte per pixel. False when the file cannot be written.
// A resolution in dots per inch, where given, lets a printed page come out at its size.
bool writepng(const std::string& path, int width, int height, const uint8_t* pixels, const rgb* palette,
              int palettesize, int dotsperinch = 0);

struct pngimage {
    int width = 0, height = 0;
    std::vector<rgb> palette;
    std::vector<uint8_t> pixels;
};

// Reads back what writepng wrote (8-bit indexed, any filter). False on anything else.
bool readpng(const std::string& path, pngimage& image);

}  // namespace mw
