#include "png.h"

// Through its versioned directory: this folder has a png.h of its own.
#include <libpng16/png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace mw {

namespace {

// A text chunk's words: Latin-1 where the text has nothing else (tEXt), else
// UTF-8 (iTXt).
struct chunktext {
    std::string keyword, text;
    bool latin1 = true;
};

std::vector<chunktext> chunktexts(const picturenotes* notes) {
    std::vector<chunktext> out;
    if (!notes) return out;
    auto add = [&](const char* keyword, const std::string& utf8) {
        if (utf8.empty()) return;
        chunktext t{keyword, {}, true};
        for (size_t i = 0; i < utf8.size();) {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            if (c < 0x80) {
                t.text += static_cast<char>(c);
                ++i;
            } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size() && c <= 0xC3) {
                t.text += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
                i += 2;
            } else {
                t.latin1 = false;
                break;
            }
        }
        if (!t.latin1) t.text = utf8;
        out.push_back(std::move(t));
    };
    add("Title", notes->title);
    add("Description", notes->description);
    add("Software", notes->software);
    return out;
}

void tostring(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void noflush(png_structp) {}

// libpng reports its errors by a long jump back to the setjmp below; only
// plain values live in these two functions, so the jump skips no destructor.
bool writefile(FILE* f, std::string* bytes, int width, int height, const uint8_t* pixels, const rgb* palette,
               int palettesize, int dotsperinch, int transparent, std::vector<chunktext>* texts) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (f)
        png_init_io(png, f);
    else
        png_set_write_fn(png, bytes, tostring, noflush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < palettesize && i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, colours, palettesize);
    png_byte alpha[256];
    if (transparent >= 0 && transparent < palettesize) {
        for (int i = 0; i <= transparent; ++i) alpha[i] = i == transparent ? 0 : 255;
        png_set_tRNS(png, info, alpha, transparent + 1, nullptr);
    }
    png_text text[3];
    int ntext = 0;
    if (texts) {
        for (chunktext& t : *texts) {
            if (ntext == 3) break;
            png_text& c = text[ntext++];
            c = png_text{};
            c.compression = t.latin1 ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
            c.key = t.keyword.data();
            c.text = t.text.data();
            if (t.latin1)
                c.text_length = t.text.size();
            else
                c.itxt_length = t.text.size();
        }
        if (ntext) png_set_text(png, info, text, ntext);
    }
    if (dotsperinch > 0) {
        auto permetre = static_cast<png_uint_32>(dotsperinch / 0.0254 + 0.5);
        png_set_pHYs(png, info, permetre, permetre, PNG_RESOLUTION_METER);
    }
    // Indexed pictures of few colours pack best unfiltered.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct header {
    png_uint_32 width = 0, height = 0;
    int palettesize = 0;
    png_color palette[256];
    png_uint_32 resx = 0, resy = 0;
    int resunit = -1;
    std::vector<std::pair<std::string, std::string>> texts;
};

// Reads the header and, where the file is one this suite writes, the rows.
bool readfile(FILE* f, header& h, std::vector<uint8_t>& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &h.width, &h.height, &depth, &type, &interlace, nullptr, nullptr);
    png_colorp colours = nullptr;
    bool ok = depth == 8 && type == PNG_COLOR_TYPE_PALETTE && interlace == PNG_INTERLACE_NONE &&
              png_get_PLTE(png, info, &colours, &h.palettesize) && h.width <= 1u << 15 && h.height <= 1u << 15;
    if (ok) {
        for (int i = 0; i < h.palettesize; ++i) h.palette[i] = colours[i];
        png_get_pHYs(png, info, &h.resx, &h.resy, &h.resunit);
        png_textp text = nullptr;
        int ntext = 0;
        png_get_text(png, info, &text, &ntext);
        for (int i = 0; i < ntext; ++i) {
            std::string t;
            if (text[i].compression == PNG_ITXT_COMPRESSION_NONE || text[i].compression == PNG_ITXT_COMPRESSION_zTXt) {
                t.assign(text[i].text, text[i].itxt_length);
            } else {
                for (size_t k = 0; k < text[i].text_length; ++k) {
                    auto c = static_cast<unsigned char>(text[i].text[k]);
                    if (c < 0x80) {
                        t += static_cast<char>(c);
                    } else {
                        t += static_cast<char>(0xC0 | (c >> 6));
                        t += static_cast<char>(0x80 | (c & 0x3F));
                    }
                }
            }
            h.texts.emplace_back(text[i].key, t);
        }
        pixels.assign(static_cast<size_t>(h.width) * h.height, 0);
        for (png_uint_32 y = 0; y < h.height; ++y) png_read_row(png, pixels.data() + static_cast<size_t>(y) * h.width, nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace

bool writepng(const std::string& path, int width, int height, const uint8_t* pixels, const rgb* palette,
              int palettesize, int dotsperinch) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = writefile(f, nullptr, width, height, pixels, palette, palettesize, dotsperinch, -1, nullptr);
    return std::fclose(f) == 0 && ok;
}

std::string encodepng(int width, int height, const uint8_t* pixels, const rgb* palette, int palettesize,
                      const pngextras& extras) {
    if (width <= 0 || height <= 0) return {};
    std::string bytes;
    std::vector<chunktext> texts = chunktexts(extras.notes);
    if (!writefile(nullptr, &bytes, width, height, pixels, palette, palettesize, extras.dotsperinch, extras.transparent,
                   &texts))
        return {};
    return bytes;
}

bool writepng(const std::string& path, const image& img, const rgb* palette, int palettesize, const pngextras& extras) {
    std::string bytes = encodepng(img.width, img.height, img.pixels.data(), palette, palettesize, extras);
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool writepng(const std::string& path, const image& img, const rgb* palette, int palettesize, int dotsperinch) {
    return writepng(path, img.width, img.height, img.pixels.data(), palette, palettesize, dotsperinch);
}

bool readpng(const std::string& path, pngimage& img) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    header h;
    bool ok = readfile(f, h, img.pixels);
    std::fclose(f);
    if (!ok) return false;
    img.width = static_cast<int>(h.width);
    img.height = static_cast<int>(h.height);
    img.palette.clear();
    for (int i = 0; i < h.palettesize; ++i) img.palette.push_back({h.palette[i].red, h.palette[i].green, h.palette[i].blue});
    img.texts = std::move(h.texts);
    img.dotsperinch = h.resunit == PNG_RESOLUTION_METER && h.resx == h.resy
                          ? static_cast<int>(std::lround(h.resx * 0.0254))
                          : 0;
    return true;
}

}  // namespace mw
