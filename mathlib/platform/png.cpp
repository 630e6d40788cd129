/*
 * Turns pictures of one byte per pixel into PNG files and back, using zlib for packing and
 * checksums, and holds the standard colour table. Writing builds the whole file in memory: rows
 * are gathered and compressed, then each part is framed as a chunk and appended in file order.
 * Reading walks the chunks, joins the compressed data, unpacks it and undoes the row filters from
 * top to bottom, as each row may depend on the one above.
 */
#include "png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mw {

// Bit 0 of the index adds blue, bit 1 green, bit 2 red, each as 0xAA; bit 3 adds 0x55 to all
// three. Index 6 is the exception: its green is 0x55, which gives brown.
const rgb standardpalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

// High byte first, as PNG wants: 640 becomes 00 00 02 80.
void put32(std::string& s, uint32_t v) {
    s += static_cast<char>(v >> 24);
    s += static_cast<char>(v >> 16);
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
}

// The length counts the data alone, while the checksum covers type and data. The type must have
// four characters.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

uint32_t get32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

bool writepng(const std::string& path, int width, int height, const uint8_t* pixels, const rgb* palette,
              int palettesize, int dotsperinch) {
    std::string raw;
    raw.reserve(static_cast<size_t>(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Filter type 0, a row stored as it is; at 640 x 480 raw has 641 * 480 = 307680 bytes.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(pixels + static_cast<size_t>(y) * width), width);
    }
    uLongf packedsize = compressBound(raw.size());
    std::string packed(packedsize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedsize, reinterpret_cast<const Bytef*>(raw.data()),
                  raw.size(), 6) != Z_OK)
        return false;
    packed.resize(packedsize);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string. 8 is the bit
    // depth, 3 the colour type for a palette.
    ihdr += std::string("\x08\x03\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    std::string plte;
    for (int i = 0; i < palettesize; ++i) {
        plte.push_back(static_cast<char>(palette[i].r));
        plte.push_back(static_cast<char>(palette[i].g));
        plte.push_back(static_cast<char>(palette[i].b));
    }
    chunk(out, "PLTE", plte);
    if (dotsperinch > 0) {
        std::string phys;
        // Rounded to the nearest whole number: 300 dots per inch give 11811 per metre.
        uint32_t permetre = static_cast<uint32_t>(dotsperinch / 0.0254 + 0.5);
        put32(phys, permetre);
        put32(phys, permetre);
        phys += '\x01';  // the unit is the metre
        chunk(out, "pHYs", phys);
    }
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing comes first so that a short write cannot skip it; buffered bytes may fail only here.
    return std::fclose(f) == 0 && ok;
}

// The image is filled along the way, so after false it may hold part of a picture.
bool readpng(const std::string& path, pngimage& image) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) data.append(buf, n);
    std::fclose(f);
    if (data.size() < 8 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    std::string idat;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t pos = 8; pos + 12 <= data.size();) {
        uint32_t len = get32(p + pos);
        if (pos + 12 + len > data.size()) return false;
        std::string type(data, pos + 4, 4);
        const unsigned char* body = p + pos + 8;
        if (type == "IHDR") {
            image.width = static_cast<int>(get32(body));
            image.height = static_cast<int>(get32(body + 4));
            if (body[8] != 8 || body[9] != 3) return false;
        } else if (type == "PLTE") {
            image.palette.clear();
            for (uint32_t i = 0; i + 2 < len; i += 3) image.palette.push_back({body[i], body[i + 1], body[i + 2]});
        } else if (type == "IDAT") {
            // One compressed stream may be split over several chunks, so it is unpacked only once
            // joined.
            idat.append(reinterpret_cast<const char*>(body), len);
        }
        pos += 12 + len;
    }
    size_t stride = static_cast<size_t>(image.width) + 1;
    std::string raw(stride * image.height, '\0');
    uLongf rawsize = raw.size();
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawsize, reinterpret_cast<const Bytef*>(idat.data()),
                   idat.size()) != Z_OK ||
        rawsize != raw.size())
        return false;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        const auto* line = reinterpret_cast<const unsigned char*>(raw.data()) + y * stride;
        uint8_t* out = image.pixels.data() + static_cast<size_t>(y) * image.width;
        const uint8_t* prev = y > 0 ? out - image.width : nullptr;
        for (int x = 0; x < image.width; ++x) {
            // Left, above and above left, taken from pixels already restored; outside the picture
            // they count as 0.
            int a = x > 0 ? out[x - 1] : 0, b = prev ? prev[x] : 0, c = (prev && x > 0) ? prev[x - 1] : 0;
            int v = line[1 + x];
            switch (line[0]) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: {
                    // The neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b
                    // = 20, c = 12 the distances are 8, 2 and 6, so b is added.
                    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default: return false;
            }
            // Filter sums wrap at 256: 250 + 10 gives 4.
            out[x] = static_cast<uint8_t>(v);
        }
    }
    return true;
}

}  // namespace mw
