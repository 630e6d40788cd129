// Makes a program's icon from the last picture a headless run left in a dump
// directory: the 640-pixel-wide screen shrunk to a square of size pixels,
// each icon pixel taking the most frequent colour of its block other than the
// background, so that thin lines stay visible. Without a picture it draws the
// suite's own sign, a Sierpinski triangle.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/png.h"

using namespace mw;

namespace {

std::string lastpicture(const std::string& dir) {
    std::string last;
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/picture-%03d.png", n);
        if (!std::filesystem::exists(dir + name)) break;
        last = dir + name;
    }
    return last;
}

std::vector<uint8_t> shrink(const pngimage& p, int size, uint8_t& background) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size);
    // The background is the colour of the screen's corner.
    background = p.pixels.empty() ? 0 : p.pixels[0];
    double scale = static_cast<double>(std::max(p.width, p.height)) / size;
    int top = static_cast<int>((size - p.height / scale) / 2);
    int left = static_cast<int>((size - p.width / scale) / 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::array<int, 256> count{};
            int x0 = static_cast<int>((x - left) * scale), y0 = static_cast<int>((y - top) * scale);
            int x1 = static_cast<int>((x - left + 1) * scale), y1 = static_cast<int>((y - top + 1) * scale);
            uint8_t c = background;
            int best = 0;
            for (int yy = std::max(y0, 0); yy < std::min(y1, p.height); ++yy)
                for (int xx = std::max(x0, 0); xx < std::min(x1, p.width); ++xx) {
                    uint8_t v = p.pixels[static_cast<size_t>(yy) * p.width + xx];
                    if (v != background && ++count[v] > best) best = count[v], c = v;
                }
            out[static_cast<size_t>(y) * size + x] = c;
        }
    return out;
}

std::vector<uint8_t> sierpinski(int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x & (size - 1 - y)) == 0) out[static_cast<size_t>(y) * size + x] = 14;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mwicon DUMPDIR OUT.png SIZE\n");
        return 2;
    }
    int size = std::atoi(argv[3]);
    if (size < 8 || size > 1024) return 2;
    std::vector<uint8_t> pixels;
    std::vector<rgb> palette(standardpalette, standardpalette + 16);
    std::string picture = lastpicture(argv[1]);
    pngimage shot;
    if (!picture.empty() && readpng(picture, shot) && shot.width > 0) {
        uint8_t background = 0;
        pixels = shrink(shot, size, background);
        if (shot.palette.size() >= 16) palette = shot.palette;
    } else {
        pixels = sierpinski(size);
    }
    image icon(size, size);
    icon.pixels = pixels;
    if (!writepng(argv[2], icon, palette.data(), static_cast<int>(palette.size()))) {
        std::fprintf(stderr, "mwicon: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
