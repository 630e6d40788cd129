// A graphics page as an SVG picture drawn from what was drawn on it: at any
// size as sharp as the screen at its own, and the same there.
#pragma once
#include <cstdint>
#include <string>

#include "drawing.h"
#include "image.h"

namespace mw {

// The page's size is the view box; palette holds the 16 colours as shown,
// value 0 in the background colour. A page whose record gave up (or has
// none) is its pixels, one embedded image. UTF-8; empty notes are left out.
std::string svgpicture(const drawing& page, const uint8_t* pixels, const rgb palette[16], const picturenotes& notes);

}  // namespace mw
