// Indexed-colour PNG files, for the dumps, screenshots and printed pages,
// read and written through libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "palette.h"

namespace mw {

// 8-bit indexed, one byte per pixel. False when the file cannot be written.
// A resolution in dots per inch, where given, lets a printed page come out at its size.
bool writepng(const std::string& path, const image& img, const rgb* palette, int palettesize, int dotsperinch = 0);
bool writepng(const std::string& path, int width, int height, const uint8_t* pixels, const rgb* palette,
              int palettesize, int dotsperinch = 0);

struct pngimage : image {
    std::vector<rgb> palette;
    int dotsperinch = 0;  // 0 when the file gives no resolution in metres
};

// Reads an 8-bit indexed PNG file (what writepng writes). False on anything else.
bool readpng(const std::string& path, pngimage& img);

}  // namespace mw
