#include "hardcopy.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "crt.h"
#include "escp.h"
#include "palette.h"
#include "graph.h"
#include "printer.h"
#include "render.h"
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
    // The job's PDF is drawn from what the page was drawn with, in the bit image's place and ink.
    const graphstate& g = plat.g;
    plat.p.hardcopyof = &g.drawings[g.activepage & 1];
    plat.p.hardcopypixels = g.draw;
    plat.p.hardcopyinverse = inverse;
    endprintjob();
    plat.p.hardcopyof = nullptr;
    plat.p.hardcopypixels = nullptr;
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

namespace {

// A picture laid out on A4 in dots of 1/dpi inch as the hardcopy lands: a
// quarter turn clockwise, each pixel dots by dots. Dot value 0 is the paper
// around the picture, 1 + c colour c.
image colourpage(const image& picture, int dots, int dpi) {
    const int left = escpleftmargin * dpi / escpdpi, top = escptopmargin * dpi / escpdpi;
    const int w = picture.width, h = picture.height;
    image page(escppagewidth * dpi / escpdpi, std::max(escppageheight * dpi / escpdpi, top + dots * w));
    for (int y = 0; y < h; ++y) {
        const int x0 = left + dots * (h - 1 - y);
        if (x0 + dots > page.width) continue;
        for (int x = 0; x < w; ++x) {
            const uint8_t c = static_cast<uint8_t>(1 + (picture.at(x, y) & 15));
            for (int dy = 0; dy < dots; ++dy) std::fill_n(&page.at(x0, top + dots * x + dy), dots, c);
        }
    }
    return page;
}

// The finer picture's pixel takes a dot of its own, so that it fills the
// place of the screen pixel's 3 by 3 dots: 240 to the inch for 4 times the pixels.
constexpr int finedpi = escpdpi * printscale / 3;
static_assert(escpdpi * printscale % 3 == 0 && escpleftmargin * finedpi % escpdpi == 0 &&
              escptopmargin * finedpi % escpdpi == 0);

}  // namespace

void colourprint() {
    const graphstate& g = plat.g;
    if (!g.active) return printscreen();
    rgb palette[17];
    palette[0] = {255, 255, 255};
    screenpalette(g.bkcolour, palette + 1);
    // A picture its program computes again is printed at the finer
    // resolution, sharp on paper; Escape prints the screen's pixels instead.
    if (std::optional<image> fine = scaledvisualpicture(printscale)) {
        printcolourpage(colourpage(*fine, 1, finedpi), palette, 17, finedpi);
        return;
    }
    image shown(g.width, g.height);
    shown.pixels = g.pages[g.visualpage & 1];
    printcolourpage(colourpage(shown, 3, escpdpi), palette, 17);
}

}  // namespace mw
