/*
 * Decodes a GIF with giflib into plain data that outlives the library's handle. readfilm loads the
 * whole file, takes over size, stamp, palette and loop mark, then paints each image onto one
 * running screen and stores a copy of it per frame. On failure it returns early with error set and
 * read still false. coloursof turns such a screen into colours for comparison.
 */
#include "filmreader.h"

#include <gif_lib.h>

#include <cstring>
#include <fstream>

namespace mw::testing {

long film::totalcentiseconds() const {
    long t = 0;
    for (const filmframe& f : frames) t += f.centiseconds;
    return t;
}

film readfilm(const std::string& path) {
    film out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.read = true;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // The stamp as the file has it: giflib's own guess looks only at what it understood.
    char stamp[6] = {};
    std::ifstream(path, std::ios::binary).read(stamp, sizeof stamp);
    out.version.assign(stamp, sizeof stamp);
    if (const ColorMapObject* map = gif->SColorMap)
        for (int i = 0; i < map->ColorCount; ++i)
            out.palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    // giflib hangs the extension blocks before an image on that image and leaves the ones after
    // the last image here, so the loop mark is looked for in both places.
    for (int i = 0; i < gif->ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = gif->ExtensionBlocks[i];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
            out.loops = true;
    }
    image screen(out.width, out.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        for (int e = 0; e < s.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = s.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        }
        filmframe f;
        f.left = s.ImageDesc.Left;
        f.top = s.ImageDesc.Top;
        f.width = s.ImageDesc.Width;
        f.height = s.ImageDesc.Height;
        GraphicsControlBlock gcb{};
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) f.centiseconds = gcb.DelayTime;
        // Pixels outside the screen are dropped: at left 630, a frame 20 wide on a screen of 640
        // loses its last 10 columns. Pixels not covered keep what earlier frames drew.
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.left + x < out.width && f.top + y < out.height)
                    screen.at(f.left + x, f.top + y) = s.RasterBits[static_cast<size_t>(y) * f.width + x];
        f.screen = screen;
        out.frames.push_back(std::move(f));
    }
    DGifCloseFile(gif, &error);
    return out;
}

std::vector<rgb> coloursof(const image& img, const std::vector<rgb>& palette) {
    std::vector<rgb> out;
    out.reserve(img.pixels.size());
    // A number past the end of the palette gets a fixed colour instead of an out-of-range read.
    for (uint8_t p : img.pixels) out.push_back(p < palette.size() ? palette[p] : rgb{1, 2, 3});
    return out;
}

}  // namespace mw::testing
