// Keeping the record of a graphics page (drawing.h) as it is drawn: each
// drawing call adds its item after it has set the pixels. Kept small and
// inline, as it runs with every line and pixel.
#pragma once
#include <bit>
#include <cstring>
#include <functional>
#include <type_traits>
#include <string_view>
#include <utility>

#include "drawing.h"

namespace mw {

// Forgets what was drawn; the size and font stay, and so does the room of
// the lists (within the bound), so that a page drawn again and again does
// not take its memory afresh each time.
inline void cleardrawing(drawing& d) {
    auto empty = [](auto& v) {
        if (v.capacity() * sizeof(v[0]) > drawinglimit)
            std::remove_reference_t<decltype(v)>().swap(v);
        else
            v.clear();
    };
    empty(d.items);
    empty(d.points);
    d.clips.clear();
    d.fills.clear();
    d.texts.clear();
    d.runs.clear();
    d.bytes = 0;
    d.full = false;
    d.endstyle = 0;
}

namespace drawlist {

// Past the bound the record is dropped: the page exports as its pixels.
inline bool room(drawing& d) {
    if (d.held() <= drawinglimit) return !d.full;
    cleardrawing(d);
    d.full = true;
    return false;
}

inline uint16_t clipindex(drawing& d, const drawclip& c) {
    if (d.clips.empty() || !(d.clips.back() == c)) {
        // Pictures switch between a few viewports: look back a little before adding one.
        for (size_t i = d.clips.size(), k = 0; i-- > 0 && k < 8; ++k)
            if (d.clips[i] == c) return static_cast<uint16_t>(i);
        if (d.clips.size() >= 0xFFFF) return 0;
        d.clips.push_back(c);
        d.bytes += sizeof(drawclip);
    }
    return static_cast<uint16_t>(d.clips.size() - 1);
}

// -1 when the page has used up its 256 fills: the record gives up.
inline int fillindex(drawing& d, const drawfill& f) {
    for (size_t i = d.fills.size(); i-- > 0;)
        if (d.fills[i] == f) return static_cast<int>(i);
    if (d.fills.size() >= 256) {
        cleardrawing(d);
        d.full = true;
        return -1;
    }
    d.fills.push_back(f);
    return static_cast<int>(d.fills.size() - 1);
}

inline drawitem& add(drawing& d, drawkind kind, uint8_t colour, const drawclip& clip) {
    if (d.endstyle) {
        d.items.back().f = static_cast<int32_t>(d.points.size() - d.items.back().e);
        d.endstyle = 0;
        d.points.closed();
    }
    drawitem it{};
    it.kind = kind;
    it.colour = colour;
    it.clip = clipindex(d, clip);
    d.items.push_back(it);
    d.bytes += sizeof(drawitem);
    return d.items.back();
}

// Item it as a new polyline from x1, y1 to x2, y2, open for the next line.
inline void addpolyline(drawing& d, drawitem it, int x1, int y1, int x2, int y2) {
    it.e = static_cast<int32_t>(d.points.size());
    it.f = 2;
    d.items.push_back(it);
    d.bytes += sizeof(drawitem);
    d.points.push_back(packpoint(x1, y1));
    d.points.push_back(packpoint(x2, y2));
    d.points.opento();
}

// A line: one more point of the open polyline when it starts where that
// ended, in its style and clip, else a new polyline.
inline void line(drawing& d, const drawclip& clip, int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern,
                 int thickness) {
    const uint32_t style = linestyle(colour, thickness, pattern);
    if (style == d.endstyle && d.points.back() == packpoint(x1, y1) && clip == d.endclip) {
        d.points.push_back(packpoint(x2, y2));
        d.points.opento();
        if (d.points.size() > drawinglimit / sizeof(uint64_t)) room(d);
        return;
    }
    if (!room(d)) return;
    if (d.endstyle) d.items.back().f = static_cast<int32_t>(d.points.size() - d.items.back().e);
    drawitem it{};
    it.kind = drawkind::line;
    it.colour = colour;
    it.clip = clipindex(d, clip);
    it.pattern = pattern;
    it.thickness = static_cast<uint8_t>(thickness);
    addpolyline(d, it, x1, y1, x2, y2);
    d.endstyle = style;
    d.endclip = clip;
}

// The colour, the line style or the viewport changed: the next line has to
// be looked at whole. For every page's record.
inline void penchanged(drawing& d) { d.points.closed(); }

namespace detail {
// A new polyline in the style and clip of the open one: that one's item with
// its own points (the bush's next twig). False when the record is past its
// bound: line() gives it up.
[[gnu::noinline]] inline bool nextpolyline(drawing& d, int x1, int y1, int x2, int y2) {
    if (d.held() > drawinglimit) return false;
    drawitem& open = d.items.back();
    const int32_t at = static_cast<int32_t>(d.points.size());
    open.f = at - open.e;
    addpolyline(d, open, x1, y1, x2, y2);
    return true;
}
}  // namespace detail

// A line while the open polyline's style and clip are still the drawing's
// (nothing was drawn on the page and no pen changed since; penchanged): one
// more point when it starts where that ended (the turtle's way), else a
// polyline of the same style. False when the line is line()'s to look at.
inline bool quickline(drawing& d, int x1, int y1, int x2, int y2) {
    static_assert(std::endian::native == std::endian::little, "a point's x is its first four bytes");
    uint64_t* end = d.points.last;
    if (!std::less<const uint64_t*>()(end, d.points.edge)) [[unlikely]]
        return false;
    // The halves on their own: compared with memory and stored without
    // being packed first.
    char* at = reinterpret_cast<char*>(end);
    int32_t x, y;
    std::memcpy(&x, at - 8, 4);
    std::memcpy(&y, at - 4, 4);
    if (x != x1 || y != y1) [[unlikely]]
        return detail::nextpolyline(d, x1, y1, x2, y2);
    std::memcpy(at, &x2, 4);
    std::memcpy(at + 4, &y2, 4);
    d.points.last = end + 1;
    return true;
}

inline void ellipse(drawing& d, const drawclip& clip, int cx, int cy, int rx, int ry, int start, int end, uint8_t colour,
                    int thickness) {
    if (!room(d)) return;
    drawitem& it = add(d, drawkind::ellipse, colour, clip);
    it.a = cx, it.b = cy, it.c = rx, it.d = ry, it.e = start, it.f = end;
    it.thickness = static_cast<uint8_t>(thickness);
}

inline void bar(drawing& d, const drawclip& clip, int x1, int y1, int x2, int y2, const drawfill& fill) {
    if (!room(d)) return;
    int f = fillindex(d, fill);
    if (f < 0) return;
    drawitem& it = add(d, drawkind::bar, fill.colour, clip);
    it.a = x1, it.b = y1, it.c = x2, it.d = y2;
    it.fill = static_cast<uint8_t>(f);
}

inline void clear(drawing& d, const drawclip& clip, int x1, int y1, int x2, int y2) {
    if (!room(d)) return;
    drawitem& it = add(d, drawkind::clear, 0, clip);
    it.a = x1, it.b = y1, it.c = x2, it.d = y2;
}

// The fill of a polygon at its points (absolute, already offset); the
// outline is recorded as the lines that draw it.
template <class Points>
void poly(drawing& d, const drawclip& clip, const Points& p, int n, int ox, int oy, const drawfill& fill) {
    if (!room(d)) return;
    int f = fillindex(d, fill);
    if (f < 0) return;
    drawitem& it = add(d, drawkind::poly, fill.colour, clip);
    it.fill = static_cast<uint8_t>(f);
    it.e = static_cast<int32_t>(d.points.size());
    it.f = n;
    for (int i = 0; i < n; ++i) d.points.push_back(packpoint(p[i].x + ox, p[i].y + oy));
}

inline void text(drawing& d, const drawclip& clip, int x, int y, std::string_view s, uint8_t colour, int direction,
                 int size) {
    if (!room(d)) return;
    drawitem& it = add(d, drawkind::text, colour, clip);
    it.a = x, it.b = y;
    it.e = static_cast<int32_t>(d.texts.size());
    it.f = static_cast<int32_t>(s.size());
    it.direction = static_cast<uint8_t>(direction);
    it.size = static_cast<uint8_t>(size);
    d.texts.append(s);
    d.bytes += s.size();
}

// A pixel that PutPixel set (absolute, inside the screen).
inline void pixel(drawing& d, int x, int y, uint8_t colour) {
    if (d.items.empty() || d.items.back().kind != drawkind::pixels) [[unlikely]] {
        if (!room(d)) return;
        drawitem& it = add(d, drawkind::pixels, 0, drawclip{0, 0, d.width - 1, d.height - 1});
        it.e = static_cast<int32_t>(d.runs.size());
        d.runs.emplace_back();
        d.bytes += sizeof(pixelrun);
    }
    pixelrun& r = d.runs.back();
    if (x < r.x1) r.x1 = x;
    if (x > r.x2) r.x2 = x;
    if (y < r.y1) r.y1 = y;
    if (y > r.y2) r.y2 = y;
    const size_t area = static_cast<size_t>(d.width) * d.height;
    if (!r.layer.empty()) {
        r.layer[static_cast<size_t>(y) * d.width + x] = colour;
        return;
    }
    r.few.push_back(static_cast<uint32_t>((static_cast<size_t>(y) * d.width + x) << 4 | colour));
    d.bytes += 4;
    // Once a list would outgrow a layer of the page, the run becomes one.
    if (r.few.size() * 4 >= area) [[unlikely]] {
        r.layer.assign(area, 0xFF);
        for (uint32_t p : r.few) r.layer[p >> 4] = static_cast<uint8_t>(p & 15);
        d.bytes += area;
        d.bytes -= r.few.size() * 4;
        std::vector<uint32_t>().swap(r.few);
        room(d);
    } else if (d.held() > drawinglimit) [[unlikely]] {
        room(d);
    }
}

}  // namespace drawlist
}  // namespace mw
