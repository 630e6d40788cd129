// Indexed-colour PNG files in the browser, where there is no zlib or libpng:
// the same image, palette and resolution as the libpng writer, with the pixel
// rows kept in stored (uncompressed) deflate blocks. Nothing in the browser
// reads PNG files back.
#include "png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace mw {

namespace {

const std::array<uint32_t, 256>& crctable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = crctable()[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// A chunk: length, type, data, and the CRC of type and data.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, crc32(body));
}

// The filtered rows (filter byte 0, then the row) as a zlib stream of stored blocks.
std::string zlibstored(int width, int height, const uint8_t* pixels) {
    std::string raw;
    raw.reserve((static_cast<size_t>(width) + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(pixels) + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    }
    std::string z = "\x78\x01";
    constexpr size_t maxblock = 65535;
    size_t pos = 0;
    do {
        size_t n = std::min(maxblock, raw.size() - pos);
        bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, in blocks short enough that the sums cannot overflow.
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < raw.size();) {
        size_t end = std::min(raw.size(), i + 5552);
        for (; i < end; ++i) {
            a += static_cast<unsigned char>(raw[i]);
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

}  // namespace

bool writepng(const std::string& path, int width, int height, const uint8_t* pixels, const rgb* palette,
              int palettesize, int dotsperinch) {
    if (width <= 0 || height <= 0 || palettesize <= 0 || palettesize > 256) return false;
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, indexed, deflate, no filter choice, no interlace
    chunk(png, "IHDR", ihdr);
    std::string plte;
    for (int i = 0; i < palettesize; ++i) {
        plte += static_cast<char>(palette[i].r);
        plte += static_cast<char>(palette[i].g);
        plte += static_cast<char>(palette[i].b);
    }
    chunk(png, "PLTE", plte);
    if (dotsperinch > 0) {
        auto permetre = static_cast<uint32_t>(dotsperinch / 0.0254 + 0.5);
        std::string phys;
        put32(phys, permetre);
        put32(phys, permetre);
        phys += '\1';  // metres
        chunk(png, "pHYs", phys);
    }
    chunk(png, "IDAT", zlibstored(width, height, pixels));
    chunk(png, "IEND", "");

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

bool writepng(const std::string& path, const image& img, const rgb* palette, int palettesize, int dotsperinch) {
    return writepng(path, img.width, img.height, img.pixels.data(), palette, palettesize, dotsperinch);
}

bool readpng(const std::string&, pngimage&) { return false; }

}  // namespace mw
