// Makes a program's icons from what a headless run left in a dump directory:
// the last picture, or the text screen where the run left none, cut to an
// area and brought to a square of each size asked for. Each icon
// pixel takes the most frequent colour of its block other than the
// background, so that thin lines stay visible when shrunk; enlarged, each
// pixel becomes a block. Without a run it draws the suite's own sign, a
// Sierpinski triangle.
//
//   mwicon DUMPDIR "X Y W H" SIZE:OUT.png...    (an empty area: the whole screen)
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/media/png.h"
#include "platform/screen/render.h"

using namespace mw;

namespace {

struct area {
    int x = 0, y = 0, w = 0, h = 0;
};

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

// The text screen of the dump (screen.txt, UTF-8), in the screen's grey on black.
bool textscreen(const std::string& dir, image& out) {
    std::ifstream in(dir + "/screen.txt");
    if (!in) return false;
    frame f;
    std::string line;
    for (int row = 0; row < textrows && std::getline(in, line); ++row) {
        std::string cells = utf8tocp437(line);
        for (int col = 0; col < textcols && col < static_cast<int>(cells.size()); ++col)
            f.text[row * textcols + col].ch = static_cast<uint8_t>(cells[col]);
    }
    out = renderindexed(f);
    return true;
}

// The area of the source shown in a square of size pixels, its shape kept.
image square(const image& source, const area& a, int size, uint8_t background) {
    image out(size, size);
    const double scale = static_cast<double>(std::max(a.w, a.h)) / size;
    const double left = a.x - (size * scale - a.w) / 2, top = a.y - (size * scale - a.h) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int x0 = static_cast<int>(left + x * scale), y0 = static_cast<int>(top + y * scale);
            int x1 = std::max(x0 + 1, static_cast<int>(left + (x + 1) * scale));
            int y1 = std::max(y0 + 1, static_cast<int>(top + (y + 1) * scale));
            std::array<int, 256> count{};
            uint8_t c = background;
            int best = 0;
            for (int yy = std::max(y0, 0); yy < std::min(y1, source.height); ++yy)
                for (int xx = std::max(x0, 0); xx < std::min(x1, source.width); ++xx) {
                    uint8_t v = static_cast<uint8_t>(source.at(xx, yy));
                    if (v != background && ++count[v] > best) best = count[v], c = v;
                }
            out.at(x, y) = c;
        }
    return out;
}

image sierpinski(int size) {
    image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) out.at(x, y) = (x * 64 / size & (63 - y * 64 / size)) == 0 ? 14 : 1;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: mwicon DUMPDIR \"X Y W H\" SIZE:OUT.png...\n");
        return 2;
    }
    const std::string dump = argv[1];
    std::vector<rgb> palette(standardpalette, standardpalette + 16);
    pngimage shot;
    image source;
    bool found = false;
    const std::string picture = lastpicture(dump);
    if (!picture.empty() && readpng(picture, shot) && shot.width > 0) {
        source = shot;
        if (shot.palette.size() >= 16) palette = shot.palette;
        found = true;
    } else {
        found = textscreen(dump, source);
    }
    area a{0, 0, source.width, source.height};
    std::istringstream(argv[2]) >> a.x >> a.y >> a.w >> a.h;
    if (a.w <= 0 || a.h <= 0) a = {0, 0, source.width, source.height};
    for (int i = 3; i < argc; ++i) {
        const std::string out = argv[i];
        const size_t colon = out.find(':');
        const int size = colon == std::string::npos ? 0 : std::atoi(out.substr(0, colon).c_str());
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "mwicon: \"%s\" is no SIZE:OUT.png with a size of 8 to 1024\n", out.c_str());
            return 2;
        }
        const std::string path = out.substr(colon + 1);
        // The background is the colour of the screen's corner.
        image icon = found ? square(source, a, size, source.pixels.empty() ? 0 : source.pixels[0]) : sierpinski(size);
        std::error_code e;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), e);
        if (!writepng(path, icon, palette.data(), static_cast<int>(palette.size()))) {
            std::fprintf(stderr, "mwicon: %s could not be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
