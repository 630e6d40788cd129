/*
 * Turns a frame into packed pixels, and sets width and height to match. A graphics frame maps its
 * pixel values through the palette and returns early; a text frame is drawn cell by cell from the
 * font over black, with the cursor last so that it covers the glyph.
 */
#include "render.h"

#include "fonts.h"
#include "palette.h"

namespace mw {

namespace {
// Red ends up highest: 255, 128, 0 becomes 0x00FF8000.
uint32_t packed(const rgb& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
}  // namespace

void renderframe(const frame& f, bool cursorvisible, std::vector<uint32_t>& out, int& width, int& height) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = packed(standardpalette[i]);
    if (f.graphics) {
        width = f.width;
        height = f.height;
        out.resize(static_cast<size_t>(width) * height);
        uint32_t shown[16];
        for (int i = 0; i < 16; ++i) shown[i] = colours[i];
        // Only value 0 follows the background colour; the other fifteen keep their standard
        // colours.
        shown[0] = colours[f.bkcolour & 15];
        for (size_t i = 0; i < out.size() && i < f.pixels.size(); ++i) out[i] = shown[f.pixels[i] & 15];
        return;
    }
    width = textcols * cellwidth;
    height = textrows * cellheight;
    // Glyphs write only their set bits, so the whole picture is cleared first.
    out.assign(static_cast<size_t>(width) * height, colours[0]);
    for (int row = 0; row < textrows; ++row) {
        for (int col = 0; col < textcols; ++col) {
            const textcell& c = f.text[row * textcols + col];
            uint32_t ink = colours[c.attr & 15];
            const uint8_t* glyph = font8x16[c.ch];
            for (int gy = 0; gy < cellheight; ++gy) {
                uint32_t* p = out.data() + static_cast<size_t>(row * cellheight + gy) * width + col * cellwidth;
                for (int gx = 0; gx < cellwidth; ++gx)
                    if (glyph[gy] & (0x80 >> gx)) p[gx] = ink;
            }
        }
    }
    // The cursor: an underline in the last two pixel rows of its cell.
    if (cursorvisible && f.cursorx >= 1 && f.cursorx <= textcols && f.cursory >= 1 && f.cursory <= textrows) {
        // Cursor positions count from 1, so 1, 1 is text cell 0.
        uint32_t ink = colours[f.text[(f.cursory - 1) * textcols + (f.cursorx - 1)].attr & 15];
        // In a cell 16 rows high these are rows 13 and 14.
        for (int gy = cellheight - 3; gy < cellheight - 1; ++gy) {
            uint32_t* p = out.data() + static_cast<size_t>((f.cursory - 1) * cellheight + gy) * width +
                          (f.cursorx - 1) * cellwidth;
            for (int gx = 0; gx < cellwidth; ++gx) p[gx] = ink;
        }
    }
}

}  // namespace mw
