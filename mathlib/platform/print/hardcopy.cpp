#include "hardcopy.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "crt.h"
#include "escp.h"
#include "palette.h"
#include "graph.h"
#include "printer.h"
#include "state.h"

namespace mw {

namespace {

// Pixel k of a band is three dots: pins 3k, 3k+1, 3k+2, pin 0 at the top.
constexpr uint32_t dotmask(int pin) { return 1u << (23 - pin); }

void send(uint8_t b) { ParallelOut(b); }

// The 24-pin column (bit 23 the top pin) of screen row y for band b, columns
// 8b..8b+lastpixel; the pins of missing columns stay 0.
uint32_t columnpattern(int band, int y, int lastpixel) {
    uint32_t p = 0;
    for (int k = 0; k <= lastpixel; ++k)
        if (GetPixel(8 * band + k, y) != 0) p |= dotmask(3 * k) | dotmask(3 * k + 1) | dotmask(3 * k + 2);
    return p;
}

void printband(int band, int lastpixel, bool inverse) {
    int h = GetMaxY() + 1;
    int n = 2 * h;
    send(27), send('*'), send(33), send(static_cast<uint8_t>(n % 256)), send(static_cast<uint8_t>(n / 256));
    // The bottom row first: the picture lands turned a quarter turn clockwise.
    for (int y = h - 1; y >= 0; --y) {
        uint32_t p = columnpattern(band, y, lastpixel);
        if (inverse) p = ~p;
        // Each screen row is two printer columns, so that the picture keeps its proportions.
        for (int twice = 0; twice < 2; ++twice) {
            send(static_cast<uint8_t>(p >> 16));
            send(static_cast<uint8_t>(p >> 8));
            send(static_cast<uint8_t>(p));
        }
    }
    // The printer's line feed also returns the head, so no carriage return is sent.
    send(10);
}

}  // namespace

void hardcopy(bool inverse) {
    // Text the program sent before is a job of its own.
    endprintjob();
    ViewPortType saved;
    GetViewSettings(saved);
    int cpx = GetX(), cpy = GetY();
    int w = GetMaxX() + 1;
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
    // Line spacing of 24/180 inch: one pass of the head, so the bands abut.
    send(27), send('3'), send(24);
    for (int b = 0; b < w / 8; ++b) printband(b, 7, inverse);
    if (w % 8 != 0) printband(w / 8, w % 8 - 1, inverse);
    // Back to the printer's usual 1/6 inch.
    send(27), send('2');
    SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
    MoveTo(cpx, cpy);
    endprintjob();
}

void printscreen() {
    graphstate& g = plat.g;
    if (g.active) {
        // What is shown, which in a two-page mode need not be where the program draws.
        int active = g.activepage;
        SetActivePage(g.visualpage);
        hardcopy(false);
        SetActivePage(active);
        return;
    }
    endprintjob();
    for (int row = 0; row < textrows; ++row) {
        std::string line;
        for (int col = 0; col < textcols; ++col) {
            uint8_t c = plat.t.cells[row * textcols + col].ch;
            line += static_cast<char>(c == 0 ? ' ' : c);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        LstWrite(escpcharacters(line));
        LstWriteLn();
    }
    endprintjob();
}

void colourprint() {
    const graphstate& g = plat.g;
    if (!g.active) return printscreen();
    const std::vector<uint8_t>& shown = g.pages[g.visualpage];
    const int w = g.width, h = g.height;
    // Laid out as the hardcopy lands: a quarter turn clockwise, each pixel 3
    // by 3 dots. Dot value 0 is the paper around the picture, 1 + c colour c.
    image page(escppagewidth, std::max(escppageheight, escptopmargin + 3 * w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t c = static_cast<uint8_t>(1 + shown[static_cast<size_t>(y) * w + x]);
            int left = escpleftmargin + 3 * (h - 1 - y), top = escptopmargin + 3 * x;
            if (left + 3 > page.width) continue;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) page.at(left + dx, top + dy) = c;
        }
    rgb palette[17];
    palette[0] = {255, 255, 255};
    screenpalette(g.bkcolour, palette + 1);
    printcolourpage(page, palette, 17);
}

}  // namespace mw
