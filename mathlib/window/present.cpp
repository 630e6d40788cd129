#include "present.h"

#include <algorithm>

#include "render.h"

namespace mw {

bool placement::exact() const { return w == factor * picturew && h == factor * pictureh; }

placement placepicture(int windoww, int windowh, int picturew, int pictureh, bool fourbythree) {
    placement p;
    p.picturew = picturew;
    p.pictureh = pictureh;
    if (windoww <= 0 || windowh <= 0 || picturew <= 0 || pictureh <= 0) return p;
    // The shape shown, as a width and a height whose ratio is exact.
    long shapew = fourbythree ? 4 : picturew, shapeh = fourbythree ? 3 : pictureh;
    if (static_cast<long>(windoww) * shapeh <= static_cast<long>(windowh) * shapew) {
        p.w = windoww;
        p.h = static_cast<int>((static_cast<long>(windoww) * shapeh * 2 + shapew) / (2 * shapew));
    } else {
        p.h = windowh;
        p.w = static_cast<int>((static_cast<long>(windowh) * shapew * 2 + shapeh) / (2 * shapeh));
    }
    p.x = (windoww - p.w) / 2;
    p.y = (windowh - p.h) / 2;
    p.factor = std::max(1, std::min(p.w / picturew, p.h / pictureh));
    return p;
}

presenter::~presenter() {
    if (texture) SDL_DestroyTexture(texture);
}

void presenter::present(const frame& f, bool cursorvisible) {
    int w = 0, h = 0;
    renderframe(f, cursorvisible, rgbpixels, w, h);
    int outw = 0, outh = 0;
    SDL_GetRendererOutputSize(renderer, &outw, &outh);
    placement p = placepicture(outw, outh, w, h, f.graphics);
    int k = p.factor, tw = w * k, th = h * k;
    if (!texture || tw != texw || th != texh) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, tw, th);
        texw = tw, texh = th;
    }
    if (!texture) return;
    // Nearest neighbour by the whole factor here; the filter only bridges what is left.
    const uint32_t* src = rgbpixels.data();
    if (k > 1) {
        scaled.resize(static_cast<size_t>(tw) * th);
        for (int y = 0; y < h; ++y) {
            uint32_t* row = scaled.data() + static_cast<size_t>(y) * k * tw;
            for (int x = 0; x < w; ++x) std::fill_n(row + x * k, k, rgbpixels[static_cast<size_t>(y) * w + x]);
            for (int r = 1; r < k; ++r) std::copy_n(row, tw, row + static_cast<size_t>(r) * tw);
        }
        src = scaled.data();
    }
    SDL_UpdateTexture(texture, nullptr, src, tw * 4);
    SDL_SetTextureScaleMode(texture, p.exact() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dst{p.x, p.y, p.w, p.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

}  // namespace mw
