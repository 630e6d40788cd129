// Glyphs of all 256 code page 437 characters, one byte per row, bit 7 leftmost.
// Generated at build time from the system's console fonts.
#pragma once
#include <cstdint>

namespace mw {
extern const uint8_t font8x8[256][8];    // graphics text
extern const uint8_t font8x16[256][16];  // text screen cells
}  // namespace mw
