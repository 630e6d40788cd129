// Build-time tool: reads PC screen fonts (PSF1 or PSF2, gzip-compressed or
// not) with their Unicode tables and writes the 256 code page 437 glyphs as
// C++. A glyph missing from the first font is taken from the next (centred in
// the cell), and the few that no console font has are drawn here.
//   psf2c OUT.cpp NAME HEIGHT FONT [FONT...]
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../mathlib/platform/cp437.h"

namespace {

std::string readgz(const char* path) {
    gzFile f = gzopen(path, "rb");
    if (!f) return {};
    std::string data;
    char buf[65536];
    for (int n; (n = gzread(f, buf, sizeof buf)) > 0;) data.append(buf, static_cast<size_t>(n));
    gzclose(f);
    return data;
}

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

struct font {
    int height = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<char32_t, int> byunicode;
};

bool parse(const std::string& d, font& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data());
    if (d.size() > 4 && p[0] == 0x36 && p[1] == 0x04) {
        int count = (p[2] & 1) ? 512 : 256;
        bool table = p[2] & 2;
        f.height = p[3];
        size_t pos = 4;
        for (int i = 0; i < count; ++i, pos += f.height) f.glyphs.emplace_back(p + pos, p + pos + f.height);
        if (table) {
            for (int i = 0; i < count && pos + 1 < d.size(); ++i) {
                for (;;) {
                    uint16_t u = p[pos] | (p[pos + 1] << 8);
                    pos += 2;
                    if (u == 0xFFFF) break;
                    if (u == 0xFFFE) continue;
                    f.byunicode.emplace(u, i);
                }
            }
        }
        return true;
    }
    if (d.size() > 32 && le32(p) == 0x864ab572u) {
        uint32_t headersize = le32(p + 8), flags = le32(p + 12), count = le32(p + 16), bytes = le32(p + 20);
        f.height = static_cast<int>(le32(p + 24));
        uint32_t width = le32(p + 28);
        if (width != 8) return false;
        size_t pos = headersize;
        for (uint32_t i = 0; i < count; ++i, pos += bytes) f.glyphs.emplace_back(p + pos, p + pos + f.height);
        if (flags & 1) {
            for (uint32_t i = 0; i < count && pos < d.size(); ++i) {
                while (pos < d.size() && p[pos] != 0xFF) {
                    if (p[pos] == 0xFE) {
                        ++pos;
                        continue;
                    }
                    size_t at = pos;
                    char32_t cp = mw::nextutf8(d, at);
                    f.byunicode.emplace(cp, static_cast<int>(i));
                    pos = at;
                }
                ++pos;
            }
        }
        return true;
    }
    return false;
}

// Our own 8x8 drawings of what the console fonts lack.
const std::map<int, std::vector<uint8_t>> drawn = {
    {16, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},   // right-pointing triangle
    {17, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},   // left-pointing triangle
    {158, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta
    {169, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not
    {236, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {239, {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
    {240, {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}},  // identical to
    {252, {0x78, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00}},  // superscript n
};

// Box-drawing and block characters are drawn here for every cell height: the
// console fonts stand single lines in for double ones, and frames must join.
// Arms are given as up, down, left, right: 0 none, 1 single, 2 double.
const std::map<int, std::array<int, 4>> boxarms = {
    {179, {1, 1, 0, 0}}, {180, {1, 1, 1, 0}}, {181, {1, 1, 2, 0}}, {182, {2, 2, 1, 0}}, {183, {0, 2, 1, 0}},
    {184, {0, 1, 2, 0}}, {185, {2, 2, 2, 0}}, {186, {2, 2, 0, 0}}, {187, {0, 2, 2, 0}}, {188, {2, 0, 2, 0}},
    {189, {2, 0, 1, 0}}, {190, {1, 0, 2, 0}}, {191, {0, 1, 1, 0}}, {192, {1, 0, 0, 1}}, {193, {1, 0, 1, 1}},
    {194, {0, 1, 1, 1}}, {195, {1, 1, 0, 1}}, {196, {0, 0, 1, 1}}, {197, {1, 1, 1, 1}}, {198, {1, 1, 0, 2}},
    {199, {2, 2, 0, 1}}, {200, {2, 0, 0, 2}}, {201, {0, 2, 0, 2}}, {202, {2, 0, 2, 2}}, {203, {0, 2, 2, 2}},
    {204, {2, 2, 0, 2}}, {205, {0, 0, 2, 2}}, {206, {2, 2, 2, 2}}, {207, {1, 0, 2, 2}}, {208, {2, 0, 1, 1}},
    {209, {0, 1, 2, 2}}, {210, {0, 2, 1, 1}}, {211, {2, 0, 0, 1}}, {212, {1, 0, 0, 2}}, {213, {0, 1, 0, 2}},
    {214, {0, 2, 0, 1}}, {215, {2, 2, 1, 1}}, {216, {1, 1, 2, 2}}, {217, {1, 0, 1, 0}}, {218, {0, 1, 0, 1}},
};

std::vector<uint8_t> blockglyph(int code, int height) {
    std::vector<uint8_t> g(height, 0);
    int half = height / 2;
    switch (code) {
        case 176: for (int r = 0; r < height; ++r) g[r] = r % 2 ? 0x88 : 0x22; return g;
        case 177: for (int r = 0; r < height; ++r) g[r] = r % 2 ? 0x55 : 0xAA; return g;
        case 178: for (int r = 0; r < height; ++r) g[r] = r % 2 ? 0x77 : 0xDD; return g;
        case 219: for (int r = 0; r < height; ++r) g[r] = 0xFF; return g;
        case 220: for (int r = half; r < height; ++r) g[r] = 0xFF; return g;
        case 221: for (int r = 0; r < height; ++r) g[r] = 0xF0; return g;
        case 222: for (int r = 0; r < height; ++r) g[r] = 0x0F; return g;
        case 223: for (int r = 0; r < half; ++r) g[r] = 0xFF; return g;
        default: break;
    }
    auto it = boxarms.find(code);
    if (it == boxarms.end()) return {};
    auto [up, down, left, right] = it->second;
    int m = height / 2 - 1;  // the row of a single horizontal line
    bool vdouble = up == 2 || down == 2, hdouble = left == 2 || right == 2;
    std::vector<std::array<bool, 8>> outer(height), channel(height), single(height);
    auto fill = [&](std::vector<std::array<bool, 8>>& into, int x0, int x1, int y0, int y1) {
        for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, 7); ++x) into[y][x] = true;
    };
    // A double line is a four-pixel stroke with a two-pixel channel taken out;
    // it reaches across the centre only where it meets another double line.
    if (up == 2) fill(outer, 2, 5, 0, hdouble ? m + 1 : m), fill(channel, 3, 4, 0, m);
    if (down == 2) fill(outer, 2, 5, hdouble ? m - 1 : m, height - 1), fill(channel, 3, 4, m, height - 1);
    if (left == 2) fill(outer, 0, vdouble ? 5 : 4, m - 1, m + 1), fill(channel, 0, 4, m, m);
    if (right == 2) fill(outer, vdouble ? 2 : 3, 7, m - 1, m + 1), fill(channel, 3, 7, m, m);
    if (up == 1) fill(single, 3, 4, 0, hdouble ? m + 1 : m);
    if (down == 1) fill(single, 3, 4, hdouble ? m - 1 : m, height - 1);
    if (left == 1) fill(single, 0, vdouble ? 5 : 4, m, m);
    if (right == 1) fill(single, vdouble ? 2 : 3, 7, m, m);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x)
            if ((outer[y][x] && !channel[y][x]) || single[y][x]) g[y] |= static_cast<uint8_t>(0x80 >> x);
    return g;
}

// Fits a glyph of another height into the cell. Box and block characters
// reach the cell's edges so that frames join; their edge rows are repeated.
std::vector<uint8_t> fit(const std::vector<uint8_t>& g, int height, int code) {
    int h = static_cast<int>(g.size());
    std::vector<uint8_t> out(height, 0);
    if (h * 2 == height) {
        for (int r = 0; r < height; ++r) out[r] = g[r / 2];
        return out;
    }
    int top = (height - h) / 2;
    bool joins = code >= 176 && code <= 223;
    for (int r = 0; r < height; ++r) {
        int src = r - top;
        if (src >= 0 && src < h)
            out[r] = g[src];
        else if (joins)
            out[r] = g[src < 0 ? 0 : h - 1];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: psf2c OUT NAME HEIGHT FONT [FONT...]\n");
        return 2;
    }
    int height = std::atoi(argv[3]);
    std::vector<font> fonts;
    for (int i = 4; i < argc; ++i) {
        font f;
        if (!parse(readgz(argv[i]), f)) {
            std::fprintf(stderr, "psf2c: %s is not a readable PSF font\n", argv[i]);
            return 1;
        }
        fonts.push_back(std::move(f));
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    std::fprintf(out, "// Generated from the console fonts; do not edit.\n#include \"fonts.h\"\nnamespace mw {\nconst uint8_t %s[256][%d] = {\n",
                 argv[2], height);
    for (int c = 0; c < 256; ++c) {
        std::vector<uint8_t> g;
        char32_t u = mw::cp437unicode[c];
        if (c == 0 || c == 0xFF) {
            g.assign(height, 0);  // NUL and the no-break space are blank cells
        } else if (std::vector<uint8_t> b = blockglyph(c, height); !b.empty()) {
            g = std::move(b);
        } else {
            for (const font& f : fonts) {
                if (auto it = f.byunicode.find(u); it != f.byunicode.end()) {
                    g = fit(f.glyphs[it->second], height, c);
                    break;
                }
            }
            if (g.empty()) {
                auto it = drawn.find(c);
                if (it == drawn.end()) {
                    std::fprintf(stderr, "psf2c: no glyph for code %d (U+%04X)\n", c, static_cast<unsigned>(u));
                    return 1;
                }
                g = fit(it->second, height, c);
            }
        }
        std::fprintf(out, "  {");
        for (int r = 0; r < height; ++r) std::fprintf(out, "0x%02X%s", g[r], r + 1 < height ? "," : "");
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n}  // namespace mw\n");
    std::fclose(out);
    return 0;
}
