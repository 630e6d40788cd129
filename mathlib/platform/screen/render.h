// Turns what the screen shows into RGB pixels, for the window and screenshots.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "host.h"
#include "image.h"

namespace mw {

// Text screen cells are 8x16 pixels: 640x400.
constexpr int cellwidth = 8;
constexpr int cellheight = 16;

// Fills out with 0x00RRGGBB pixels and sets width and height. A visible
// cursor inverts the colours of its pixels (each pixel to its complement), so
// that it shows on every glyph and colour: the lower half of the text
// cursor's cell, or the box of a program's cursor on the graphics screen.
void renderframe(const frame& f, bool cursorvisible, std::vector<uint32_t>& out, int& width, int& height);

// The same picture as colour numbers of the standard palette (without the
// cursor), for screenshots and icons.
image renderindexed(const frame& f);

// How many times finer, in each direction, a picture that its program can
// compute again is computed for a screenshot (bild-NNN-hoch.png) or a
// colour print.
constexpr int printscale = 4;

// The visual page's picture computed again at scale times its pixels each
// way, as its program offered (OfferScaledPicture), from the page as it is
// shown; colour numbers as the page holds them (0 is shown in the
// background colour). Nothing where the page offers none, in text mode, or
// when Escape stopped it; a window that wants a frame meanwhile gets one.
// Computed for longer than finersilence, it is said to the host (notice
// finercomputing), and again every finerrepeat while it goes on, so that a
// title or bar that shows a notice for some seconds keeps showing it.
std::optional<image> scaledvisualpicture(int scale);
constexpr std::chrono::milliseconds finersilence{400}, finerrepeat{4000};

// The lower half of a text cell: the rows the text cursor inverts.
constexpr int cursortop = cellheight / 2;

// Paints one cell of a text frame (column and row 1-based) into pixels that
// renderframe made of it, so that a blinking cursor need not paint the rest.
void rendercell(const frame& f, int col, int row, bool cursorvisible, std::vector<uint32_t>& out);

}  // namespace mw
