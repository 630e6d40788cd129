// A screen as an SVG picture: a graphics page drawn from what was drawn on
// it, a text screen from its cells' glyphs; at any size as sharp as the
// screen at its own, and the same there.
#pragma once
#include <cstdint>
#include <string>

#include "drawing.h"
#include "host.h"
#include "image.h"

namespace mw {

// The page's size is the view box; palette holds the 16 colours as shown,
// value 0 in the background colour. A page whose record gave up (or has
// none) is its pixels, one embedded image. UTF-8; empty notes are left out.
std::string svgpicture(const drawing& page, const uint8_t* pixels, const rgb palette[16], const picturenotes& notes);

// A text screen of cols x rows cells of 8 x 16 pixels as an SVG picture: each
// glyph of the font as its squares, in the cell's colour on the background,
// so that a table of values stays sharp on a worksheet. No cursor.
std::string svgtextscreen(const textcell* cells, int cols, int rows, const uint8_t (*font)[16], const rgb palette[16],
                          const picturenotes& notes);

}  // namespace mw
