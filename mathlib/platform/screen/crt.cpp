#include "crt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "state.h"

namespace mw {

namespace {

textcell* cell(int column, int row) { return &plat.t.cells[(row - 1) * textcols + (column - 1)]; }

// A transcript past its bound keeps its newer half, from a line start, behind
// a marker line that says how much went: a listing without end costs no more
// memory than the bound.
[[gnu::noinline]] void cuttranscript() {
    textstate& t = plat.t;
    size_t cut = t.transcript.size() - t.transcriptlimit / 2;
    size_t lineend = t.transcript.find('\n', cut);
    if (lineend != std::string::npos && lineend - cut < t.transcriptlimit / 4)
        cut = lineend + 1;
    else
        while (cut < t.transcript.size() && (static_cast<unsigned char>(t.transcript[cut]) & 0xC0) == 0x80) ++cut;
    // The marker of an earlier cut is part of what goes now.
    size_t marker = t.transcriptdropped ? t.transcript.find('\n') + 1 : 0;
    cut = std::max(cut, marker);
    t.transcriptdropped += cut - marker;
    t.transcript.replace(0, cut, "[... " + std::to_string(t.transcriptdropped) + " bytes of earlier output left out ...]\n");
}

// Every character recorded passes here: the test alone stays in the loop.
inline void boundtranscript() {
    if (plat.t.transcript.size() > plat.t.transcriptlimit) cuttranscript();
}

void record(std::string_view utf8) {
    if (!plat.t.recording) return;
    plat.t.transcript.append(utf8);
    boundtranscript();
}

void scrollup() {
    textstate& t = plat.t;
    std::memmove(t.cells, t.cells + textcols, sizeof(textcell) * textcols * (textrows - 1));
    for (int c = 1; c <= textcols; ++c) *cell(c, textrows) = textcell{' ', t.attr};
}

void linefeed() {
    textstate& t = plat.t;
    t.x = 1;
    if (t.y == textrows)
        scrollup();
    else
        ++t.y;
}

void putglyph(unsigned char c) {
    textstate& t = plat.t;
    *cell(t.x, t.y) = textcell{c, t.attr};
    if (t.recording) {
        appendutf8(t.transcript, c == 0 ? U' ' : cp437unicode[c]);
        boundtranscript();
    }
    if (++t.x > textcols) linefeed();
}

}  // namespace

void ClrScr() {
    for (textcell& c : plat.t.cells) c = textcell{' ', plat.t.attr};
    plat.t.x = plat.t.y = 1;
    record("\f");
}

void GotoXY(int column, int row) {
    if (column < 1 || column > textcols || row < 1 || row > textrows) return;
    plat.t.x = column;
    plat.t.y = row;
}

int WhereX() { return plat.t.x; }
int WhereY() { return plat.t.y; }
void LowVideo() { plat.t.attr = 7; }
void HighVideo() { plat.t.attr = 15; }

void Write(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            WriteLn();
        } else if (c == '\r') {
            plat.t.x = 1;
        } else if (c == 7) {
            // The bell is a short tone, not a glyph.
            Sound(880), Delay(100), NoSound();
        } else {
            putglyph(c);
        }
    }
    drawn();
}

void Write(char c) { Write(std::string_view(&c, 1)); }

void WriteGlyphs(std::string_view bytes) {
    for (char c : bytes) putglyph(static_cast<unsigned char>(c));
    drawn();
}
void Write(long value) { Write(fmtint(value)); }

void WriteLn() {
    linefeed();
    record("\n");
}

void WriteLn(std::string_view text) {
    Write(text);
    WriteLn();
}

std::string fmtint(long value, int width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    return buf;
}

std::string fmtreal(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    char buf[400];
    if (!std::isfinite(value)) {
        std::snprintf(buf, sizeof buf, "%*s", width, value != value ? "NaN" : value > 0 ? "+Inf" : "-Inf");
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // A value that rounds to zero is shown without a minus sign.
    std::string s = buf;
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// Erases the last typed character from the screen, over a row end if need be.
void eraseback() {
    if (plat.t.x > 1) {
        --plat.t.x;
    } else if (plat.t.y > 1) {
        plat.t.x = textcols;
        --plat.t.y;
    }
    *cell(plat.t.x, plat.t.y) = textcell{' ', plat.t.attr};
    record("\b");
}

namespace {

bool isdigit(char c) { return c >= '0' && c <= '9'; }

int hexdigit(char c) {
    if (isdigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Integer grammar from position i; on success i is past the number.
bool scanint(std::string_view s, size_t& i, long& value) {
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    unsigned long long magnitude = 0;
    size_t digits = 0;
    if (i < s.size() && s[i] == '$') {
        ++i;
        for (int d; i < s.size() && (d = hexdigit(s[i])) >= 0; ++i, ++digits) {
            magnitude = magnitude * 16 + static_cast<unsigned>(d);
            if (magnitude > 0xFFFFFFFFull) return false;
        }
        if (digits == 0) return false;
        // Hexadecimal text gives the 32-bit pattern, as the old compilers read it.
        long v = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
        value = negative ? -v : v;
        return true;
    }
    for (; i < s.size() && isdigit(s[i]); ++i, ++digits) {
        magnitude = magnitude * 10 + static_cast<unsigned>(s[i] - '0');
        if (magnitude >= (1ull << 31)) return false;
    }
    if (digits == 0) return false;
    value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    return true;
}

}  // namespace

bool texttoint(std::string_view s, long& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    long v;
    if (!scanint(s, i, v) || i != s.size()) return false;
    value = v;
    return true;
}

bool texttoreal(std::string_view s, double& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string mantissa;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isdigit(s[i])) {
            mantissa += s[i];
            ++digits;
        } else if (s[i] == '.' && !point) {
            mantissa += '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone point reads as 0; a lone sign does not read.
    if (digits == 0 && !point) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (!scanint(s, i, exponent) || exponent < -63 || exponent > 63) return false;
    }
    if (i != s.size()) return false;
    if (digits == 0) mantissa = "0";
    double v = std::strtod((mantissa + "e" + std::to_string(exponent)).c_str(), nullptr);
    if (!(std::fabs(v) < realmax)) return false;
    // Below the smallest 6-byte real the value is zero.
    if (std::fabs(v) < 2.9387358770557e-39) v = 0;
    value = negative ? -v : v;
    return true;
}

bool typedreal(std::string_view text, double& value) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return texttoreal(text, value);
    if (plat.t.decimalcomma) {
        if (text.find(',', comma + 1) != std::string_view::npos || text.find('.') != std::string_view::npos)
            return false;
        std::string pointed(text);
        pointed[comma] = '.';
        return texttoreal(pointed, value);
    }
    // Pupils write 0,5: where that is refused, the title says why, not the screen.
    if (!plat.t.commahinted) {
        plat.t.commahinted = true;
        host().notice({noticekind::decimalcomma});
    }
    return false;
}

void Sound(int hertz) { host().sound(hertz); }
void NoSound() { host().nosound(); }

void Delay(int milliseconds) {
    host().show();
    if (milliseconds > 0) host().delay(milliseconds);
}

void Randomize() { plat.randseed = host().clockseed(); }

// The linear congruential generator of the old runtime: fast, and the same
// sequence from the same seed everywhere.
static uint32_t nextrandom() {
    plat.randseed = plat.randseed * 134775813u + 1u;
    return plat.randseed;
}

int Random(int n) {
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(nextrandom()) * static_cast<uint64_t>(n)) >> 32);
}

double RandomReal() { return nextrandom() / 4294967296.0; }

}  // namespace mw
