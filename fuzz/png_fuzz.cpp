// The PNG reader: any file is read or refused, never a crash; what it reads
// has as many pixels as its size says, each an index into its palette, and
// comes back the same when written and read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/png.h"

namespace {

std::string scratch(const char* what) {
    return "/tmp/mw-pngfuzz-" + std::to_string(getpid()) + "-" + what + ".png";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = scratch("in"), out = scratch("out");
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    mw::pngimage img;
    if (mw::readpng(in, img)) {
        if (img.width <= 0 || img.height <= 0 || img.pixels.size() != static_cast<size_t>(img.width) * img.height)
            std::abort();
        for (uint8_t p : img.pixels)
            if (p >= img.palette.size()) std::abort();
        if (!mw::writepng(out, img, img.palette.data(), static_cast<int>(img.palette.size()), img.dotsperinch))
            std::abort();
        mw::pngimage again;
        if (!mw::readpng(out, again) || again.pixels != img.pixels || again.width != img.width) std::abort();
    }
    return 0;
}
