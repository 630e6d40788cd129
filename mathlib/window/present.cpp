#include "present.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/screen/fonts.h"
#include "platform/screen/render.h"

namespace mw {

// A 640x350 picture shown at 1280x960 has factor 2 but would need 1280x700, so it is not exact.
bool placement::exact() const { return w == factor * picturew && h == factor * pictureh; }

placement placepicture(int windoww, int windowh, int picturew, int pictureh, bool fourbythree) {
    placement p;
    p.picturew = picturew;
    p.pictureh = pictureh;
    // The rectangle stays 0 by 0, so nothing is drawn, and the divisions below never see a zero.
    if (windoww <= 0 || windowh <= 0 || picturew <= 0 || pictureh <= 0) return p;
    // The shape shown, as a width and a height whose ratio is exact.
    long shapew = fourbythree ? 4 : picturew, shapeh = fourbythree ? 3 : pictureh;
    // Compares the two ratios by cross-multiplying, without rounding: a window narrower than the
    // shape is filled in width, otherwise in height.
    if (static_cast<long>(windoww) * shapeh <= static_cast<long>(windowh) * shapew) {
        p.w = windoww;
        // Adding half the divisor rounds to nearest: a width of 1001 at 4:3 gives 6010 / 8 = 751,
        // for 750.75.
        p.h = static_cast<int>((static_cast<long>(windoww) * shapeh * 2 + shapew) / (2 * shapew));
    } else {
        p.h = windowh;
        p.w = static_cast<int>((static_cast<long>(windowh) * shapew * 2 + shapeh) / (2 * shapeh));
    }
    p.x = (windoww - p.w) / 2;
    p.y = (windowh - p.h) / 2;
    // A window smaller than the picture would give factor 0; 1 leaves the shrinking to the linear
    // step.
    p.factor = std::max(1, std::min(p.w / picturew, p.h / pictureh));
    return p;
}

presenter::~presenter() {
    if (canvas) SDL_FreeSurface(canvas);
}

// Nearest neighbour by the whole factor, then linear over what is left: the
// window pixel's centre, in the enlarged picture, between two enlarged pixels.
presenter::axis presenter::makeaxis(int shownsize, int picturesize, int factor) {
    axis a;
    a.first.resize(shownsize);
    a.second.resize(shownsize);
    a.weight.resize(shownsize);
    int enlarged = picturesize * factor;
    for (int i = 0; i < shownsize; ++i) {
        if (shownsize == enlarged) {
            a.first[i] = a.second[i] = i / factor;
            a.weight[i] = 0;
            continue;
        }
        // For 2 picture pixels on 3 window pixels at factor 1, the middle one gives 1.5 * 2 / 3 -
        // 0.5 = 0.5, half of each neighbour, weight 128.
        double u = (i + 0.5) * enlarged / shownsize - 0.5;
        // The outermost centres can fall up to half a pixel outside the picture.
        u = std::clamp(u, 0.0, enlarged - 1.0);
        int lo = static_cast<int>(u);
        int hi = std::min(lo + 1, enlarged - 1);
        a.first[i] = lo / factor;
        a.second[i] = hi / factor;
        // Rounding can reach 256, which a byte could not hold.
        a.weight[i] = static_cast<uint16_t>((u - lo) * 256 + 0.5);
    }
    return a;
}

namespace {

// Mixes two 0x00RRGGBB pixels, t of 256 of the second.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t t) {
    if (t == 0 || p == q) return p;
    // Red and blue are mixed in one multiplication: 255 * 256 still fits into the 16 bits each
    // has, so blue does not run into red.
    uint32_t rb = ((p & 0xFF00FF) * (256 - t) + (q & 0xFF00FF) * t) >> 8;
    uint32_t g = ((p & 0x00FF00) * (256 - t) + (q & 0x00FF00) * t) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

// Window pixels x0..x1-1, y0..y1-1 of the picture's rectangle (relative to it).
void presenter::draw(SDL_Surface* target, int x0, int y0, int x1, int y1) {
    // Straight into the window where it takes these pixels as they are.
    bool direct = target->format->format == SDL_PIXELFORMAT_RGB888 || target->format->format == SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* into = direct ? target : canvas;
    const int w = shown.picturew;
    const bool exact = shown.exact();
    for (int y = y0; y < y1; ++y) {
        const uint32_t* upper = rgbpixels.data() + static_cast<size_t>(down.first[y]) * w;
        const uint32_t* lower = rgbpixels.data() + static_cast<size_t>(down.second[y]) * w;
        uint32_t t = down.weight[y];
        // The pitch counts bytes and may include padding, so the row is found in bytes before the
        // cast to pixels.
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into->pixels) +
                                                static_cast<size_t>(shown.y + y) * into->pitch) + shown.x;
        if (exact) {
            for (int x = x0; x < x1; ++x) out[x] = upper[across.first[x]];
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            int a = across.first[x], b = across.second[x];
            uint32_t s = across.weight[x];
            out[x] = mix(mix(upper[a], upper[b], s), mix(lower[a], lower[b], s), t);
        }
    }
    if (!direct) {
        SDL_Rect r{shown.x + x0, shown.y + y0, x1 - x0, y1 - y0};
        SDL_Rect to = r;
        SDL_BlitSurface(canvas, &r, target, &to);
    }
}

namespace {

void invert(std::vector<uint32_t>& px, int w, int h, buttonplace b, bool outline) {
    b.x1 = std::max(b.x1, 0), b.y1 = std::max(b.y1, 0);
    b.x2 = std::min(b.x2, w - 1), b.y2 = std::min(b.y2, h - 1);
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x)
            if (!outline || y == b.y1 || y == b.y2 || x == b.x1 || x == b.x2)
                px[static_cast<size_t>(y) * w + x] ^= 0xFFFFFF;
}

}  // namespace

bool presenter::topicture(int wx, int wy, int& px, int& py, bool clamp) const {
    if (shown.w <= 0 || shown.h <= 0) return false;
    long dx = wx - shown.x, dy = wy - shown.y;
    bool in = dx >= 0 && dy >= 0 && dx < shown.w && dy < shown.h;
    if (!in && !clamp) return false;
    px = std::clamp(static_cast<int>(dx * shown.picturew / shown.w), 0, shown.picturew - 1);
    py = std::clamp(static_cast<int>(dy * shown.pictureh / shown.h), 0, shown.pictureh - 1);
    return true;
}

void presenter::present(const frame& f, bool cursorvisible, const overlay& over) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    int w = 0, h = 0;
    renderframe(f, cursorvisible, rgbpixels, w, h);
    // Over the rendered pixels only: the frame, which screenshots and films take, stays as it is.
    for (const buttonplace& b : over.pressed) invert(rgbpixels, w, h, b, false);
    if (over.band) invert(rgbpixels, w, h, *over.band, true);
    placement p = placepicture(target->w, target->h, w, h, f.graphics);
    // A notice that went leaves its band to be cleared, where no picture covers it.
    if (noticeheight > 0 && over.notice.empty()) {
        SDL_Rect band{0, target->h - noticeheight, target->w, noticeheight};
        SDL_FillRect(target, &band, SDL_MapRGB(target->format, 0, 0, 0));
        noticeheight = 0;
    }
    bool moved = !canvas || canvas->w != target->w || canvas->h != target->h || p.x != shown.x || p.y != shown.y ||
                 p.w != shown.w || p.h != shown.h || p.picturew != shown.picturew || p.pictureh != shown.pictureh;
    if (moved) {
        if (!canvas || canvas->w != target->w || canvas->h != target->h) {
            if (canvas) SDL_FreeSurface(canvas);
            canvas = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!canvas) return;
        }
        SDL_FillRect(canvas, nullptr, 0);
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        shown = p;
        across = makeaxis(p.w, w, p.factor);
        down = makeaxis(p.h, h, p.factor);
    }
    draw(target, 0, 0, p.w, p.h);
    if (!over.notice.empty()) drawnotice(target, over.notice);
    SDL_UpdateWindowSurface(window);
}

void presenter::drawnotice(SDL_Surface* target, const std::string& utf8) {
    // As large as the picture's text would be, in yellow on black.
    const int scale = std::max(1, std::min(target->w / 640, target->h / 480));
    const int pad = 3 * scale, glyphw = cellwidth * scale, glyphh = cellheight * scale;
    const int bandh = glyphh + 2 * pad;
    std::string text = utf8tocp437(utf8);
    const size_t fits = static_cast<size_t>(std::max(0, (target->w - 2 * pad) / glyphw));
    if (text.size() > fits) text = fits > 3 ? text.substr(0, fits - 3) + "..." : text.substr(0, fits);
    SDL_Rect band{0, target->h - bandh, target->w, bandh};
    SDL_FillRect(target, &band, SDL_MapRGB(target->format, 0, 0, 0));
    noticeheight = bandh;
    const Uint32 ink = SDL_MapRGB(target->format, 255, 255, 85);
    const int x0 = (target->w - static_cast<int>(text.size()) * glyphw) / 2, y0 = target->h - pad - glyphh;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = font8x16[static_cast<uint8_t>(text[i])];
        for (int gy = 0; gy < cellheight; ++gy)
            for (int gx = 0; gx < cellwidth; ++gx)
                if (glyph[gy] & (0x80 >> gx)) {
                    SDL_Rect dot{x0 + static_cast<int>(i) * glyphw + gx * scale, y0 + gy * scale, scale, scale};
                    SDL_FillRect(target, &dot, ink);
                }
    }
}

void presenter::blink(const frame& f, bool cursorvisible, const overlay& over) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    // A graphics screen's cursor is shown whole, as it blinks only while a
    // program waits in an editor; so is a cell a notice may lie over.
    if (!target || !canvas || f.graphics || canvas->w != target->w || canvas->h != target->h ||
        shown.pictureh != textrows * cellheight || !over.notice.empty()) {
        present(f, cursorvisible, over);
        return;
    }
    // The pixels are those of the frame presented last; only the cursor's cell changes.
    rendercell(f, f.cursorx, f.cursory, cursorvisible, rgbpixels);
    // The window pixels that read any pixel of the cursor's cell.
    int cx0 = (f.cursorx - 1) * cellwidth, cx1 = cx0 + cellwidth;
    int cy0 = (f.cursory - 1) * cellheight, cy1 = cy0 + cellheight;
    auto span = [](const axis& a, int lo, int hi, int& from, int& to) {
        from = static_cast<int>(a.first.size());
        to = 0;
        for (int i = 0; i < static_cast<int>(a.first.size()); ++i)
            if (a.second[i] >= lo && a.first[i] < hi) from = std::min(from, i), to = i + 1;
    };
    int x0, x1, y0, y1;
    span(across, cx0, cx1, x0, x1);
    span(down, cy0, cy1, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;
    draw(target, x0, y0, x1, y1);
    SDL_Rect r{shown.x + x0, shown.y + y0, x1 - x0, y1 - y0};
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
}
}  // namespace mw
