/*
 * Writes and reads 8-bit palette PNG files through libpng. The public functions open and close the
 * file and own everything with a destructor, while the two inner functions make the libpng calls
 * and turn its errors into false. Reading goes through a plain header struct, from which the
 * image's size, palette and resolution are filled in once the whole file has been read.
 */
#include "png.h"

// Through its versioned directory: this folder has a png.h of its own.
#include <libpng16/png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace mw {

namespace {

// libpng reports its errors by a long jump back to the setjmp below; only
// plain values live in these two functions, so the jump skips no destructor.
bool writefile(FILE* f, int width, int height, const uint8_t* pixels, const rgb* palette, int palettesize,
               int dotsperinch) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called; a later libpng error comes back here with another value,
    // so both kinds of failure free the structs in one place.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    // Entries past palettesize stay unset, and png_set_PLTE does not read them. More than 256
    // makes it raise an error, so the copy only has to stay inside the array.
    for (int i = 0; i < palettesize && i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, colours, palettesize);
    if (dotsperinch > 0) {
        // PNG counts dots per metre: 180 per inch is 7086.6, stored as 7087.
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
    // png_get_pHYs leaves its outputs alone when the file has no such chunk, so -1 remains and
    // readpng reports a resolution of 0.
    int resunit = -1;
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
    // One byte per pixel holds only for this format, and the row reads below rely on it. The limit
    // of 32768 a side is tested before the pixels are allocated.
    bool ok = depth == 8 && type == PNG_COLOR_TYPE_PALETTE && interlace == PNG_INTERLACE_NONE &&
              png_get_PLTE(png, info, &colours, &h.palettesize) && h.width <= 1u << 15 && h.height <= 1u << 15;
    if (ok) {
        // Copied, because colours points into info, which is destroyed below.
        for (int i = 0; i < h.palettesize; ++i) h.palette[i] = colours[i];
        png_get_pHYs(png, info, &h.resx, &h.resy, &h.resunit);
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
    bool ok = writefile(f, width, height, pixels, palette, palettesize, dotsperinch);
    // fclose comes first so that the file is closed after a failure too; it also reports data that
    // could not be flushed.
    return std::fclose(f) == 0 && ok;
}

bool writepng(const std::string& path, const image& img, const rgb* palette, int palettesize, int dotsperinch) {
    return writepng(path, img.width, img.height, img.pixels.data(), palette, palettesize, dotsperinch);
}

// On false, img.pixels may already have been replaced, so img is to be used only after true.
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
    // 7087 dots per metre gives 180.01, rounded to 180. Differing resolutions across and down give
    // 0.
    img.dotsperinch = h.resunit == PNG_RESOLUTION_METER && h.resx == h.resy
                          ? static_cast<int>(std::lround(h.resx * 0.0254))
                          : 0;
    return true;
}

}  // namespace mw
