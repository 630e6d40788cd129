#include "escp.h"

#include <algorithm>

#include "cp437.h"
#include "fonts.h"

namespace mw {

namespace {

// One thing the printer is told to do.
struct command {
    enum kind { character, carriagereturn, linefeed, formfeed, backspace, tab, spacing, advance, reset, image, other };
    kind k = other;
    int value = 0;  // the character; the line spacing or advance in 1/360 inch
    int mode = 0;   // bit image: the density
    int columns = 0;
    std::string_view data;  // bit image: the column bytes that arrived
};

// Bytes per column and columns per inch of the bit-image densities; 0 for a
// density this printer does not have (its data is passed over).
struct density {
    int bytes, perinch;
};

density densityof(int m) {
    switch (m) {
        case 0: return {1, 60};
        case 1: return {1, 120};
        case 2: return {1, 120};
        case 3: return {1, 240};
        case 4: return {1, 80};
        case 6: return {1, 90};
        case 32: return {3, 60};
        case 33: return {3, 120};
        case 38: return {3, 90};
        case 39: return {3, 180};
        case 40: return {3, 360};
        default: return {3, 0};
    }
}

// Reads the command at pos and returns the position after it. A command cut
// off by the end of the job is taken as far as it came.
size_t nextcommand(std::string_view b, size_t pos, command& c) {
    c = command{};
    auto byte = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; };
    unsigned char x = byte(pos);
    switch (x) {
        case 13: c.k = command::carriagereturn; return pos + 1;
        case 10: c.k = command::linefeed; return pos + 1;
        case 12: c.k = command::formfeed; return pos + 1;
        case 8: c.k = command::backspace; return pos + 1;
        case 9: c.k = command::tab; return pos + 1;
        case 27: break;
        default:
            if (x >= 32 && x != 127) {
                c.k = command::character;
                c.value = x;
            }
            return pos + 1;
    }
    if (pos + 1 >= b.size()) return b.size();
    switch (b[pos + 1]) {
        case '3': c.k = command::spacing, c.value = 2 * byte(pos + 2); return std::min(pos + 3, b.size());
        case 'A': c.k = command::spacing, c.value = 6 * byte(pos + 2); return std::min(pos + 3, b.size());
        case 'J': c.k = command::advance, c.value = 2 * byte(pos + 2); return std::min(pos + 3, b.size());
        case '2': c.k = command::spacing, c.value = 60; return pos + 2;
        case '0': c.k = command::spacing, c.value = 45; return pos + 2;
        case '@': c.k = command::reset; return pos + 2;
        case '*': {
            c.k = command::image;
            c.mode = byte(pos + 2);
            c.columns = byte(pos + 3) + 256 * byte(pos + 4);
            size_t start = std::min(pos + 5, b.size());
            size_t length = static_cast<size_t>(c.columns) * densityof(c.mode).bytes;
            c.data = b.substr(start, std::min(length, b.size() - start));
            return start + c.data.size();
        }
        default: return pos + 2;
    }
}

// Horizontal positions are kept in 1/720 inch, which every density and the
// character pitch divide evenly; vertical ones in 1/360 inch.
constexpr int xunits = 720, yunits = 360;
constexpr int charwidth = xunits / 10;
constexpr int lineend = 8 * xunits;
constexpr int xperdot = xunits / escpdpi, yperdot = yunits / escpdpi;

struct canvas {
    escppage page;
    int lowest = -1;  // lowest row with ink

    canvas() {
        page.width = escppagewidth;
        page.height = escppageheight;
        page.pixels.assign(static_cast<size_t>(page.width) * page.height, 0);
    }
    // A dot at head position x (1/720 inch from the left margin), page row y.
    void ink(int x, int y) {
        int px = escpleftmargin + x / xperdot;
        if (px >= page.width || y < 0 || y >= escpmaxsheets * escppageheight) return;
        if (y >= page.height) {
            page.height = std::min(std::max(y + 1, page.height + escppageheight), escpmaxsheets * escppageheight);
            page.pixels.resize(static_cast<size_t>(page.width) * page.height, 0);
        }
        page.pixels[static_cast<size_t>(y) * page.width + px] = 1;
        lowest = std::max(lowest, y);
    }
};

}  // namespace

escppage escpdecode(std::string_view b) {
    canvas out;
    int x = 0;                  // 1/720 inch from the left margin
    long y = 0;                 // 1/360 inch from the top of the first sheet's first line
    long pagetop = 0;           // the same, of the current sheet's first line
    int linespacing = yunits / 6;
    auto row = [&](long yy) { return static_cast<int>(escptopmargin + yy / yperdot); };
    auto newline = [&] {
        x = 0;
        y += linespacing;
    };
    command c;
    for (size_t pos = 0; pos < b.size();) {
        pos = nextcommand(b, pos, c);
        switch (c.k) {
            case command::character: {
                // A full line is printed and the text goes on at the start of the next.
                if (x + charwidth > lineend) newline();
                const uint8_t* glyph = font8x16[c.value];
                // The 8x16 cell becomes 16x24 dots: twice as wide, the 24 pins high.
                for (int dy = 0; dy < 24; ++dy) {
                    uint8_t bits = glyph[dy * 2 / 3];
                    for (int dx = 0; dx < 16; ++dx)
                        if (bits & (0x80 >> (dx / 2))) out.ink(x + dx * xperdot, row(y) + dy);
                }
                x += charwidth;
                break;
            }
            case command::carriagereturn: x = 0; break;
            case command::linefeed: newline(); break;
            case command::formfeed:
                x = 0;
                pagetop += static_cast<long>(escppageheight) * yperdot;
                y = pagetop;
                break;
            case command::backspace: x = std::max(0, x - charwidth); break;
            case command::tab: x = (x / (8 * charwidth) + 1) * 8 * charwidth; break;
            case command::spacing: linespacing = c.value; break;
            case command::advance: y += c.value; break;
            case command::reset: linespacing = yunits / 6; break;
            case command::image: {
                density d = densityof(c.mode);
                int step = d.perinch ? xunits / d.perinch : 0;
                int top = row(y);
                for (int i = 0; d.perinch && i < c.columns; ++i) {
                    size_t at = static_cast<size_t>(i) * d.bytes;
                    if (at + d.bytes > c.data.size()) break;
                    int start = x + i * step;
                    // The head prints nothing past the end of its line.
                    if (start >= lineend) break;
                    // A column is as wide as its density makes it: 1.5 dots at 120 per inch.
                    int first = start / xperdot, last = std::max(first, (start + step) / xperdot - 1);
                    for (int pin = 0; pin < 8 * d.bytes; ++pin) {
                        if (!(static_cast<unsigned char>(c.data[at + pin / 8]) & (0x80 >> (pin % 8)))) continue;
                        // The 8-pin densities fire every third pin: dots of 1/60 inch.
                        int rows = d.bytes == 1 ? 3 : 1;
                        for (int r = 0; r < rows; ++r)
                            for (int px = first; px <= last; ++px) out.ink(px * xperdot, top + pin * rows + r);
                    }
                }
                x += c.columns * step;
                break;
            }
            case command::other: break;
        }
    }
    // The paper that was printed on, and not the blank sheets fed after it.
    int needed = std::max(escppageheight, out.lowest + 1 + escptopmargin);
    if (needed < out.page.height) {
        out.page.height = needed;
        out.page.pixels.resize(static_cast<size_t>(out.page.width) * needed);
    }
    return std::move(out.page);
}

bool escphasimage(std::string_view b) {
    command c;
    for (size_t pos = 0; pos < b.size();) {
        pos = nextcommand(b, pos, c);
        if (c.k == command::image && c.columns > 0) return true;
    }
    return false;
}

std::string escptext(std::string_view b) {
    std::string out;
    command c;
    for (size_t pos = 0; pos < b.size();) {
        pos = nextcommand(b, pos, c);
        switch (c.k) {
            case command::character: appendutf8(out, cp437unicode[c.value]); break;
            case command::linefeed: out += '\n'; break;
            case command::formfeed: out += '\f'; break;
            case command::tab: out += '\t'; break;
            default: break;
        }
    }
    return out;
}

}  // namespace mw
