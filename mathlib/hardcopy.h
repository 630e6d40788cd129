// The ESC/P 24-pin bit-image print of the whole graphics screen, turned a
// quarter turn clockwise: the screen's left edge along the top of the paper.
#pragma once
#include <cstdint>

namespace mw {

// Pixels other than 0 print black; with inverse, colour 0 prints black instead.
// The caller's viewport and clip flag are in force again afterwards.
void hardcopy(bool inverse);

// The 24-pin column (bit 23 the top pin) of screen row y for band b, columns 8b..8b+lastpixel.
uint32_t columnpattern(int band, int y, int lastpixel);

}  // namespace mw
