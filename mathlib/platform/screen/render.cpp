/*
 * Converts a frame, either a graphics page or text cells, into pixels: 0x00RRGGBB words for
 * display or palette numbers for saving. In the RGB path text goes through rendercell, which also
 * works alone on a buffer that renderframe has already sized. Both paths replace colour 0 of a
 * graphics page by the background colour. The finer picture is not enlarged from pixels but
 * computed by the function kept with the visual page.
 */
#include "render.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "fonts.h"
#include "palette.h"
#include "state.h"

namespace mw {

namespace {
uint32_t packed(const rgb& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
}  // namespace

void renderframe(const frame& f, bool cursorvisible, std::vector<uint32_t>& out, int& width, int& height) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = packed(standardpalette[i]);
    if (f.graphics) {
        width = f.page.width;
        height = f.page.height;
        out.resize(static_cast<size_t>(width) * height);
        uint32_t shown[16];
        for (int i = 0; i < 16; ++i) shown[i] = colours[i];
        // Only entry 0 is redirected: with bkcolour 17, 17 & 15 gives 1, so pixels of 0 take
        // palette entry 1 while pixels of 1 to 15 keep their own.
        shown[0] = colours[f.page.bkcolour & 15];
        for (size_t i = 0; i < out.size() && i < f.page.pixels.size(); ++i) out[i] = shown[f.page.pixels[i] & 15];
        // XOR with 0xFFFFFF complements each pixel, 0x0000AA to 0xFFFF55. The loop conditions cut
        // off a box that reaches past the right or bottom edge.
        if (cursorvisible && f.marked())
            for (int y = f.marky1; y <= f.marky2 && y < height; ++y)
                for (int x = f.markx1; x <= f.markx2 && x < width; ++x) out[static_cast<size_t>(y) * width + x] ^= 0xFFFFFF;
        return;
    }
    width = textcols * cellwidth;
    height = textrows * cellheight;
    out.resize(static_cast<size_t>(width) * height);
    for (int row = 1; row <= textrows; ++row)
        for (int col = 1; col <= textcols; ++col) rendercell(f, col, row, cursorvisible, out);
}

image renderindexed(const frame& f) {
    if (f.graphics) {
        image out(f.page.width, f.page.height);
        for (size_t i = 0; i < out.pixels.size() && i < f.page.pixels.size(); ++i)
            out.pixels[i] = static_cast<uint8_t>(f.page.pixels[i] == 0 ? f.page.bkcolour & 15 : f.page.pixels[i] & 15);
        return out;
    }
    image out(textcols * cellwidth, textrows * cellheight);
    for (int row = 0; row < textrows; ++row)
        for (int col = 0; col < textcols; ++col) {
            const textcell& c = f.text[row * textcols + col];
            // Bit 7 of a glyph byte is the leftmost pixel: gx 0 tests 0x80, gx 7 tests 0x01. Clear
            // bits write nothing, so the paper keeps the value the image was made with.
            for (int gy = 0; gy < cellheight; ++gy)
                for (int gx = 0; gx < cellwidth; ++gx)
                    if (font8x16[c.ch][gy] & (0x80 >> gx))
                        out.at(col * cellwidth + gx, row * cellheight + gy) = static_cast<uint8_t>(c.attr & 15);
        }
    return out;
}

std::optional<image> scaledvisualpicture(int scale) {
    const graphstate& g = plat.g;
    if (!g.active || scale < 1) return std::nullopt;
    const scaledpicture& again = g.scaled[g.visualpage & 1];
    if (!again) return std::nullopt;
    image shown(g.width, g.height);
    const std::vector<uint8_t>& page = g.pages[g.visualpage & 1];
    // The copy below writes page.size() bytes into shown, so the sizes must agree first.
    if (page.size() != shown.pixels.size()) return std::nullopt;
    std::copy(page.begin(), page.end(), shown.pixels.begin());
    // On a slow machine the finer picture takes many seconds, with nothing
    // moving on the screen: past a moment the user learns what is computed,
    // again before the notice would go, until it is done.
    using clock = std::chrono::steady_clock;
    clock::time_point say = clock::now() + finersilence;
    // Handed to the page's function to be polled while it computes; true asks it to stop. say is
    // captured by reference so that each notice moves the next one on: a poll at 450 ms gives the
    // first, and the next waits until 4450 ms.
    const std::function<bool()> stop = [&say] {
        if (host().framewanted.load(std::memory_order_relaxed)) host().show();
        if (const clock::time_point now = clock::now(); now >= say) {
            host().notice({noticekind::finercomputing, {}, {}});
            say = now + finerrepeat;
        }
        return host().takeescape();
    };
    std::optional<image> big = again(scale, shown, stop);
    // A stopped computation or a picture of another size counts as none; 640x480 at scale 4 must
    // come back as 2560x1920.
    if (!big || big->width != scale * shown.width || big->height != scale * shown.height) return std::nullopt;
    return big;
}

void rendercell(const frame& f, int col, int row, bool cursorvisible, std::vector<uint32_t>& out) {
    if (col < 1 || col > textcols || row < 1 || row > textrows) return;
    const int width = textcols * cellwidth;
    const textcell& c = f.text[(row - 1) * textcols + (col - 1)];
    const uint32_t paper = packed(standardpalette[0]), ink = packed(standardpalette[c.attr & 15]);
    const uint8_t* glyph = font8x16[c.ch];
    // The cursor inverts the lower half of its cell: an underline in the
    // text's colour vanished on a wall of shading in the same grey.
    const bool cursor = cursorvisible && f.cursorx == col && f.cursory == row;
    for (int gy = 0; gy < cellheight; ++gy) {
        // Start of glyph row gy in the full text picture, which out must already hold. Column 2,
        // row 2, gy 0 gives 16 * 640 + 8 = 10248.
        uint32_t* p = out.data() + static_cast<size_t>((row - 1) * cellheight + gy) * width + (col - 1) * cellwidth;
        const uint32_t flip = cursor && gy >= cursortop ? 0xFFFFFF : 0;
        for (int gx = 0; gx < cellwidth; ++gx) p[gx] = ((glyph[gy] & (0x80 >> gx)) ? ink : paper) ^ flip;
    }
}

}  // namespace mw
