#include "escp.h"

#include <algorithm>

#include "cp437.h"
#include "fonts.h"

namespace mw {

// One thing the printer is told to do.
struct escpcommand {
    enum kind { character, characters, carriagereturn, linefeed, formfeed, backspace, tab, spacing, advance, reset, image, other };
    kind k = other;
    int value = 0;  // the character; the line spacing or advance in 1/360 inch
    int mode = 0;   // bit image: the density
    int columns = 0;
    std::string_view data;  // bit image: the column bytes that arrived; characters: their bytes
};

namespace {

using command = escpcommand;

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
        case '(': {
            // ESC ( ^ n1 n2: the next n1 + 256 n2 bytes are characters, also those
            // of the control range (the arrows, the card suits) a plain byte would not print.
            if (byte(pos + 2) != '^') return pos + 2;  // any other: ESC and one byte, as before
            c.k = command::characters;
            size_t start = std::min(pos + 5, b.size());
            size_t length = byte(pos + 3) + 256u * byte(pos + 4);
            c.data = b.substr(start, std::min(length, b.size() - start));
            return start + c.data.size();
        }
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

// The length of the command at pos once all its bytes are there, or 0 while
// some are still to come.
size_t completelength(std::string_view b, size_t pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    size_t left = b.size() - pos;
    if (byte(pos) != 27) return 1;
    if (left < 2) return 0;
    switch (b[pos + 1]) {
        case '3': case 'A': case 'J': return left >= 3 ? 3 : 0;
        case '(': {
            if (left < 3) return 0;
            if (byte(pos + 2) != '^') return 2;
            if (left < 5) return 0;
            size_t length = 5 + static_cast<size_t>(byte(pos + 3) + 256 * byte(pos + 4));
            return left >= length ? length : 0;
        }
        case '*': {
            if (left < 5) return 0;
            size_t length = 5 + static_cast<size_t>(byte(pos + 3) + 256 * byte(pos + 4)) * densityof(byte(pos + 2)).bytes;
            return left >= length ? length : 0;
        }
        default: return 2;
    }
}

// Horizontal positions are kept in 1/720 inch, which every density and the
// character pitch divide evenly; vertical ones in 1/360 inch.
constexpr int xunits = 720, yunits = 360;
constexpr int charwidth = xunits / 10;
constexpr int xperdot = xunits / escpdpi, yperdot = yunits / escpdpi;

}  // namespace

escpreader::escpreader(textsink text, void* ctx, const escpsheet& paper)
    : sink(text), context(ctx), sheet(paper), page(paper.width, paper.height) {
    linespacing = yunits / 6;
}

// A dot at head position hx (1/720 inch from the left margin), page row row.
void escpreader::ink(int hx, int row) {
    int px = sheet.leftmargin + hx / xperdot;
    if (px >= page.width || row < 0 || row >= escpmaxsheets * sheet.height) return;
    if (row >= page.height) {
        page.height = std::min(std::max(row + 1, page.height + sheet.height), escpmaxsheets * sheet.height);
        page.pixels.resize(static_cast<size_t>(page.width) * page.height, 0);
    }
    page.pixels[static_cast<size_t>(row) * page.width + px] = 1;
    lowest = std::max(lowest, row);
}

void escpreader::flushtext() {
    if (sink && !text.empty()) sink(context, text);
    text.clear();
}

void escpreader::apply(const command& c) {
    auto row = [&](long yy) { return static_cast<long>(sheet.topmargin + yy / yperdot); };
    const int lineend = sheet.linewidth * xperdot;
    const int lastrow = escpmaxsheets * sheet.height;
    auto newline = [&] {
        x = 0;
        y += linespacing;
    };
    switch (c.k) {
        case command::character: {
            if (sink) appendutf8(text, cp437unicode[c.value]);
            // A full line is printed and the text goes on at the start of the next.
            if (x + charwidth > lineend) newline();
            // Past the last sheet nothing is printed, and a long listing costs no time there.
            if (row(y) < lastrow) {
                const uint8_t* glyph = font8x16[c.value];
                int top = static_cast<int>(row(y));
                // The 8x16 cell becomes 16x24 dots: twice as wide, the 24 pins high.
                for (int dy = 0; dy < 24; ++dy) {
                    uint8_t bits = glyph[dy * 2 / 3];
                    for (int dx = 0; dx < 16; ++dx)
                        if (bits & (0x80 >> (dx / 2))) ink(x + dx * xperdot, top + dy);
                }
            }
            x += charwidth;
            break;
        }
        case command::characters:
            for (unsigned char ch : c.data) {
                command one;
                one.k = command::character;
                one.value = ch;
                apply(one);
            }
            break;
        case command::carriagereturn: x = 0; break;
        case command::linefeed:
            if (sink) text += '\n';
            newline();
            break;
        case command::formfeed:
            if (sink) text += '\f';
            x = 0;
            pagetop += static_cast<long>(sheet.height) * yperdot;
            y = pagetop;
            break;
        case command::backspace: x = std::max(0, x - charwidth); break;
        case command::tab:
            if (sink) text += '\t';
            x = (x / (8 * charwidth) + 1) * 8 * charwidth;
            break;
        case command::spacing: linespacing = c.value; break;
        case command::advance: y += c.value; break;
        case command::reset: linespacing = yunits / 6; break;
        case command::image: {
            if (c.columns > 0) image = true;
            density d = densityof(c.mode);
            int step = d.perinch ? xunits / d.perinch : 0;
            long toprow = row(y);
            for (int i = 0; d.perinch && i < c.columns && toprow < lastrow; ++i) {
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
                        for (int px = first; px <= last; ++px)
                            ink(px * xperdot, static_cast<int>(toprow) + pin * rows + r);
                }
            }
            x = static_cast<int>(std::min<long>(x + static_cast<long>(c.columns) * step, 1L << 30));
            break;
        }
        case command::other: break;
    }
    if (text.size() >= 65536) flushtext();
}

size_t escpreader::consume(std::string_view b, bool final) {
    command c;
    size_t pos = 0;
    while (pos < b.size()) {
        if (!final && completelength(b, pos) == 0) break;
        pos = nextcommand(b, pos, c);
        apply(c);
    }
    return pos;
}

void escpreader::feed(std::string_view bytes) {
    if (pending.empty()) {
        size_t used = consume(bytes, false);
        pending.assign(bytes.substr(used));
        return;
    }
    pending.append(bytes);
    size_t used = consume(pending, false);
    pending.erase(0, used);
}

void escpreader::end() {
    consume(pending, true);
    pending.clear();
    flushtext();
}

escppage escpreader::takepage() {
    // The paper that was printed on, and not the blank sheets fed after it.
    int needed = std::max(sheet.height, lowest + 1 + sheet.topmargin);
    if (needed < page.height) {
        page.height = needed;
        page.pixels.resize(static_cast<size_t>(page.width) * needed);
    }
    return std::move(page);
}

escppage escpdecode(std::string_view b, const escpsheet& sheet) {
    escpreader r(nullptr, nullptr, sheet);
    r.feed(b);
    r.end();
    return r.takepage();
}

std::string escpcharacters(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto control = [](unsigned char c) { return c < 32 || c == 127; };
        size_t end = i;
        while (end < text.size() && !control(static_cast<unsigned char>(text[end]))) ++end;
        out.append(text.substr(i, end - i));
        i = end;
        while (end < text.size() && control(static_cast<unsigned char>(text[end])) && end - i < 65535) ++end;
        if (end == i) continue;
        out += "\x1b(^";
        out += static_cast<char>((end - i) % 256);
        out += static_cast<char>((end - i) / 256);
        out.append(text.substr(i, end - i));
        i = end;
    }
    return out;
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
            case command::characters:
                for (unsigned char ch : c.data) appendutf8(out, cp437unicode[ch]);
                break;
            case command::linefeed: out += '\n'; break;
            case command::formfeed: out += '\f'; break;
            case command::tab: out += '\t'; break;
            default: break;
        }
    }
    return out;
}

}  // namespace mw
