// The GIF writer through giflib.
#include "gif.h"

#include <gif_lib.h>

#include <cstring>
#include <vector>

namespace mw {

// The state giflib's callback works on. Once ok is false it stays false, and write() and
// addframe() refuse further work.
struct gifwriter::impl {
    sink out;
    GifFileType* file = nullptr;
    bool ok = true;

    // giflib takes a count other than the one it asked for as a failed write, so returning 0
    // passes the sink's refusal back through the library call in progress.
    static int write(GifFileType* f, const GifByteType* bytes, int n) {
        auto* self = static_cast<impl*>(f->UserData);
        if (!self->ok || n < 0) return 0;
        if (n > 0 && !self->out(bytes, static_cast<size_t>(n))) {
            self->ok = false;
            return 0;
        }
        return n;
    }
    bool check(int result) {
        if (result != GIF_OK) ok = false;
        return ok;
    }
};

gifwriter::gifwriter(sink out, int width, int height, const rgb palette[16]) : p(std::make_unique<impl>()) {
    p->out = std::move(out);
    int error = 0;
    p->file = EGifOpen(p.get(), impl::write, &error);
    if (!p->file) {
        p->ok = false;
        return;
    }
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    // The frame times and the loop are GIF89a's.
    EGifSetGifVersion(p->file, true);
    // A null map becomes GIF_ERROR, so a failed allocation ends in ok like any other error.
    p->check(map ? EGifPutScreenDesc(p->file, width, height, 8, 0, map) : GIF_ERROR);
    // giflib keeps its own copy of the map in the screen descriptor, so this one can be freed
    // whether or not the call worked.
    GifFreeMapObject(map);
    // Slides and learning platforms play the film again and again.
    static const char netscape[] = "NETSCAPE2.0";
    // The block is a 1 followed by a 16-bit loop count; a count of 0 means without end.
    static const GifByteType forever[3] = {1, 0, 0};
    if (p->ok) p->check(EGifPutExtensionLeader(p->file, APPLICATION_EXT_FUNC_CODE));
    if (p->ok) p->check(EGifPutExtensionBlock(p->file, 11, netscape));
    if (p->ok) p->check(EGifPutExtensionBlock(p->file, 3, forever));
    if (p->ok) p->check(EGifPutExtensionTrailer(p->file));
}

gifwriter::~gifwriter() {
    // Reached with an open file only if close() was not called. Closing may still write through
    // the callback, which works because p is destroyed after this body.
    if (p->file) EGifCloseFile(p->file, nullptr);
}

bool gifwriter::addframe(int left, int top, int w, int h, const uint8_t* pixels, int centiseconds) {
    if (!p->ok || !p->file) return false;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;  // the next frame draws over this one
    gcb.UserInputFlag = false;
    gcb.DelayTime = centiseconds;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    size_t n = EGifGCBToExtension(&gcb, ext);
    if (!p->check(EGifPutExtension(p->file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext))) return false;
    if (!p->check(EGifPutImageDesc(p->file, left, top, w, h, false, nullptr))) return false;
    // EGifPutLine takes a writable row and may mask its pixels in place, so each row is copied and
    // the caller's const pixels stay as they were.
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::memcpy(row.data(), pixels + static_cast<size_t>(y) * w, static_cast<size_t>(w));
        if (!p->check(EGifPutLine(p->file, row.data(), w))) return false;
    }
    return true;
}

bool gifwriter::close() {
    if (!p->file) return false;
    int error = 0;
    bool closed = EGifCloseFile(p->file, &error) == GIF_OK;
    // Cleared whatever the result, so the destructor does not close the file again and a second
    // close() returns false.
    p->file = nullptr;
    // Closing can succeed after an earlier write failed, so ok is needed as well.
    return closed && p->ok;
}

bool gifwriter::failed() const { return !p->ok; }

}  // namespace mw
