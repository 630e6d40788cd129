// An animated GIF read back with giflib as a viewer shows it: each frame the
// whole screen after its rectangle was drawn over the frames before it.
#pragma once
#include <string>
#include <vector>

#include "platform/image.h"

namespace mw::testing {

struct filmframe {
    image screen;  // the colour numbers of the palette, the whole logical screen
    int left = 0, top = 0, width = 0, height = 0;  // the rectangle the frame drew
    int centiseconds = 0;
};

struct film {
    bool read = false;  // giflib read the whole file
    std::string error;
    int width = 0, height = 0;
    std::string version;  // "GIF89a"
    bool loops = false;   // the application block that makes viewers play it again
    std::vector<rgb> palette;
    std::vector<filmframe> frames;
    long totalcentiseconds() const;
};

film readfilm(const std::string& path);

// The colour of each pixel of a frame, to compare with a picture through its palette.
std::vector<rgb> coloursof(const image& img, const std::vector<rgb>& palette);

}  // namespace mw::testing
