// What was drawn on a graphics page since it was last cleared, in drawing
// order, so that a picture can leave the suite as shapes (SVG, PDF) and not
// only as pixels. The page's pixels stay the truth for everything a program
// reads back and for every dump; this record only serves export.
//
// Coordinates are absolute screen pixels; an item that was clipped names
// its clip rectangle, so that the exporter cuts it as the screen did.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace mw {

enum class drawkind : uint8_t {
    line,     // a polyline: points [e, e + f) of the points list, each segment
              // drawn as a line of its own (its pattern starts afresh); pattern and thickness
    ellipse,  // centre a, b, radii c, d; angles e to f (full when f - e >= 360)
    bar,      // a, b to c, d inclusive, filled
    poly,     // points [e, e + f) of the points list: filled, then its outline
    text,     // top left a, b; bytes [e, e + f) of the texts; direction and size
    pixels,   // the run e of the runs list: consecutive PutPixels
    clear,    // a, b to c, d inclusive set to 0 (the background)
};

struct drawitem {
    drawkind kind;
    uint8_t colour = 15;  // 0..15; 0 shows the background colour
    uint8_t thickness = 1;
    uint8_t fill = 0;      // bar, poly: index into the fills list
    uint8_t direction = 0;  // text: 0 across, 1 upwards
    uint8_t size = 1;       // text: the font's enlargement
    uint16_t pattern = 0xFFFF;  // line: the 16-bit style, the first step the top bit
    uint16_t clip = 0;      // index into the clips list
    int32_t a = 0, b = 0, c = 0, d = 0;
    int32_t e = 0, f = 0;
};

struct drawclip {
    int x1, y1, x2, y2;  // inclusive; the whole screen when nothing was clipped
    bool operator==(const drawclip&) const = default;
};

// A fill: the colour of its set pattern bits and the 8x8 pattern (bit 7 the
// leftmost column, rows by y & 7 and columns by x & 7 of the screen); clear
// bits paint the background.
struct drawfill {
    uint8_t colour;
    std::array<uint8_t, 8> rows;
    bool operator==(const drawfill&) const = default;
};

// Consecutive PutPixels: few as a list, many as a page-sized layer in which
// 0xFF marks a pixel the run did not touch.
struct pixelrun {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;  // the touched box
    std::vector<uint32_t> few;  // (y * width + x) << 4 | colour, in order
    std::vector<uint8_t> layer;
    bool empty() const { return x2 < x1; }
};

// The most a page's record may hold; beyond it the record gives up.
constexpr size_t drawinglimit = size_t(64) << 20;

// The points of the polylines and polygons, x in the low half and y in the
// high (packpoint): a growing array like a vector's, whose end the line
// drawer may test and write itself while the open polyline goes on in one
// style and clip, so that the turtle's next step there is a compare and a
// store (drawlist::quickline).
class pointlist {
public:
    // Where the next point goes, and how far the line drawer may write
    // there itself: to the end of the room or to the bound of a page's
    // record (drawinglimit), whichever is first, while the polyline it
    // ends is open and the pen unchanged (opento); else nowhere (null).
    uint64_t* last = nullptr;
    uint64_t* edge = nullptr;

    pointlist() = default;
    pointlist(const pointlist& o) : pointlist() {
        for (uint64_t p : o) push_back(p);
    }
    pointlist(pointlist&& o) noexcept { swap(o); }
    pointlist& operator=(pointlist o) noexcept {
        swap(o);
        return *this;
    }
    ~pointlist() { std::free(first); }
    void swap(pointlist& o) noexcept {
        std::swap(first, o.first), std::swap(last, o.last), std::swap(stop, o.stop), std::swap(edge, o.edge);
    }

    size_t size() const { return static_cast<size_t>(last - first); }
    size_t capacity() const { return static_cast<size_t>(stop - first); }
    bool empty() const { return last == first; }
    uint64_t operator[](size_t i) const { return first[i]; }
    uint64_t back() const { return last[-1]; }
    const uint64_t* begin() const { return first; }
    const uint64_t* end() const { return last; }
    void clear() {
        last = first;
        edge = nullptr;
    }
    void push_back(uint64_t p) {
        if (last == stop) [[unlikely]]
            grow();
        *last++ = p;
    }
    // The line drawer may go on writing (after the last point of an open
    // polyline), or may not.
    void opento() { edge = first + std::min(capacity(), most); }
    void closed() { edge = nullptr; }

private:
    static constexpr size_t most = drawinglimit / sizeof(uint64_t);
    uint64_t* first = nullptr;
    uint64_t* stop = nullptr;  // the end of the room

    // The room doubles, but never past the bound (and the one point over it
    // that tells the record to give up): a record near the bound would
    // otherwise hold twice what it may. realloc moves a large block's pages
    // instead of copying them, so old and new room never stand side by side.
    void grow() {
        const size_t n = size(), had = capacity();
        size_t room = std::max<size_t>(2 * had, 16);
        if (had < most + 1) room = std::min(room, most + 1);
        void* p = std::realloc(first, room * sizeof(uint64_t));
        if (!p) throw std::bad_alloc();
        first = static_cast<uint64_t*>(p), last = first + n, stop = first + room;
        edge = nullptr;
    }
};

struct drawing {
    int width = 640, height = 480;
    const uint8_t (*font)[8] = nullptr;  // the 8x8 glyphs the texts were drawn in
    std::vector<drawitem> items;
    std::vector<drawclip> clips;
    std::vector<drawfill> fills;
    pointlist points;
    std::string texts;            // code page 437
    std::vector<pixelrun> runs;
    size_t bytes = 0;    // memory held, roughly, beside the points
    bool full = false;   // past the bound: the page exports as its pixels
    // The open polyline (the last item, its last point the last of the
    // points): its style and clip, so that the next segment from its end
    // adds one point. Its count of points is settled when it is closed.
    uint32_t endstyle = 0;  // colour, thickness and pattern; 0: none open
    drawclip endclip{};
    size_t held() const { return bytes + points.size() * sizeof(uint64_t); }
    // The points of item i (a polyline or polygon).
    int count(size_t i) const {
        return endstyle && i + 1 == items.size() ? static_cast<int>(points.size() - items[i].e) : items[i].f;
    }
};

inline uint64_t packpoint(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
}
inline int32_t pointx(uint64_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p)); }
inline int32_t pointy(uint64_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p >> 32)); }

// A polyline's style as drawlist keeps it open (never 0).
inline uint32_t linestyle(uint8_t colour, int thickness, uint16_t pattern) {
    return 0x80000000u | static_cast<uint32_t>(colour) << 24 | static_cast<uint32_t>(thickness) << 16 | pattern;
}

// What the exporters share of a line's geometry.

// Whether b goes on the polyline a began: a line of the same style and clip.
inline bool sameline(const drawitem& a, const drawitem& b) {
    return b.kind == drawkind::line && a.colour == b.colour && a.thickness == b.thickness && a.pattern == b.pattern &&
           a.clip == b.clip;
}

// Half a step of the longer axis along a segment: a line covers its end
// pixels whole, so its outline reaches that far beyond both ends.
inline void halfstep(int x1, int y1, int x2, int y2, double& hx, double& hy) {
    double dx = x2 - x1, dy = y2 - y1;
    double n = std::max(std::fabs(dx), std::fabs(dy));
    hx = n > 0 ? dx / n / 2 : 0;
    hy = n > 0 ? dy / n / 2 : 0;
}

struct pointd {
    double x, y;
};

// Point k of polyline i.
inline void pointof(const drawing& d, size_t i, int k, int& x, int& y) {
    const uint64_t p = d.points[static_cast<size_t>(d.items[i].e + k)];
    x = pointx(p);
    y = pointy(p);
}

// Whether every point of polyline i is the same one, x, y: a dot.
inline bool dotat(const drawing& d, size_t i, int& x, int& y) {
    pointof(d, i, 0, x, y);
    for (int k = 1; k < d.count(i); ++k) {
        int kx, ky;
        pointof(d, i, k, kx, ky);
        if (kx != x || ky != y) return false;
    }
    return true;
}
inline bool dotonly(const drawing& d, size_t i) {
    int x, y;
    return dotat(d, i, x, y);
}

// Whether dot i, at x, y, is covered whole by the item after it: a solid
// dot on the same pixel, as thick or thicker, in the same clip. A picture
// whose step is too short to move (a fir at a deep stage) draws one dot
// over and over, each item a dot, and only the last one shows.
inline bool dotcoveredbynext(const drawing& d, size_t i, int x, int y) {
    if (i + 1 >= d.items.size()) return false;
    const drawitem &a = d.items[i], &b = d.items[i + 1];
    if (b.kind != drawkind::line || b.pattern != 0xFFFF || b.clip != a.clip) return false;
    if (b.thickness != a.thickness && b.thickness != 3) return false;
    int bx, by;
    return dotat(d, i + 1, bx, by) && bx == x && by == y;
}

// Polyline i through its pixels' centres, its ends half a step beyond the
// end points so that they are covered as on the screen; a point repeated
// at once is left out. For a polyline that is not a dot only.
inline std::vector<pointd> outlineof(const drawing& d, size_t i) {
    const int n = d.count(i);
    std::vector<int> xs(n), ys(n);
    for (int k = 0; k < n; ++k) pointof(d, i, k, xs[k], ys[k]);
    auto same = [&](int a, int b) { return xs[a] == xs[b] && ys[a] == ys[b]; };
    int first = 1, last = n - 1;
    while (first < n && same(first, 0)) ++first;
    while (last > 0 && same(last - 1, n - 1)) --last;
    std::vector<pointd> out;
    out.reserve(static_cast<size_t>(last - first) + 2);
    double hx, hy;
    halfstep(xs[0], ys[0], xs[first], ys[first], hx, hy);
    out.push_back({xs[0] + 0.5 - hx, ys[0] + 0.5 - hy});
    for (int k = first; k < last; ++k)
        if (!same(k, k - 1)) out.push_back({xs[k] + 0.5, ys[k] + 0.5});
    halfstep(xs[last - 1], ys[last - 1], xs[n - 1], ys[n - 1], hx, hy);
    out.push_back({xs[n - 1] + 0.5 + hx, ys[n - 1] + 0.5 + hy});
    return out;
}

// The end of the solid polylines from i on that go into one path (the same
// style and clip, one after another); a dot among them stands alone, so
// that it keeps its place in the drawing order. i + 1 when i is a dot.
inline size_t linerun(const drawing& d, size_t i) {
    if (dotonly(d, i)) return i + 1;
    size_t j = i + 1;
    while (j < d.items.size() && sameline(d.items[i], d.items[j]) && !dotonly(d, j)) ++j;
    return j;
}

// One segment of a styled line: the pattern starts afresh on each, one bit
// a step of the longer axis, so a step is this long along the segment.
struct dashedsegment {
    int x1, y1, x2, y2;  // the pixels it joins
    pointd from, to;     // its outline, half a step beyond both ends
    double step;
    bool dot() const { return x1 == x2 && y1 == y2; }
};
inline std::vector<dashedsegment> dashedsegments(const drawing& d, size_t i) {
    std::vector<dashedsegment> out;
    const int n = d.count(i);
    for (int s = 0; s + 1 < n; ++s) {
        dashedsegment g{};
        pointof(d, i, s, g.x1, g.y1);
        pointof(d, i, s + 1, g.x2, g.y2);
        if (!g.dot()) {
            const double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
            g.step = std::hypot(dx, dy) / std::max(std::fabs(dx), std::fabs(dy));
            double hx, hy;
            halfstep(g.x1, g.y1, g.x2, g.y2, hx, hy);
            g.from = {g.x1 + 0.5 - hx, g.y1 + 0.5 - hy};
            g.to = {g.x2 + 0.5 + hx, g.y2 + 0.5 + hy};
        }
        out.push_back(g);
    }
    return out;
}

// The part of an ellipse an item draws, in degrees counter-clockwise from
// the right: the whole of it, nothing, or from start to end (start < end).
struct arcspan {
    bool full = false, none = false;
    double start = 0, end = 0;
};
inline arcspan arcof(const drawitem& it) {
    arcspan a;
    a.full = std::abs(it.f - it.e) >= 360;
    a.start = std::fmod(it.e, 360.0);
    if (a.start < 0) a.start += 360;
    a.end = std::fmod(it.f, 360.0);
    if (a.end < 0) a.end += 360;
    if (a.end < a.start) a.end += 360;
    // A turn that lands where it began, by a multiple of 360: whole.
    if (!a.full && a.end == a.start && it.f != it.e) a.full = true;
    a.none = !a.full && a.end == a.start;
    return a;
}

// A line style as dash runs in steps of the longer axis, on and off by turns
// from its first set bit, an even count (a last off run of 0 where the style
// ends on); first: the steps of the style before that bit. For a style with
// a set bit only.
struct dashes {
    std::vector<int> runs;
    int first = 0;
};
inline dashes dashesof(uint16_t mask) {
    dashes out;
    while (!(mask & (0x8000 >> out.first))) ++out.first;
    bool on = true;
    int run = 0;
    for (int j = 0; j < 16; ++j) {
        bool bit = mask & (0x8000 >> ((out.first + j) & 15));
        if (bit == on) {
            ++run;
        } else {
            out.runs.push_back(run);
            on = bit;
            run = 1;
        }
    }
    out.runs.push_back(run);
    if (out.runs.size() % 2) out.runs.push_back(0);
    return out;
}

// The colours of a run's pixels for its box [x1, x2] x [y1, y2], row by
// row, the last PutPixel of a place winning; 0xFF where the run left the
// pixel alone.
inline std::vector<uint8_t> runpixels(const drawing& d, const pixelrun& run) {
    if (run.empty()) return {};
    const int w = run.x2 - run.x1 + 1, h = run.y2 - run.y1 + 1;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h, 0xFF);
    if (!run.layer.empty()) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<size_t>(y) * w + x] = run.layer[static_cast<size_t>(run.y1 + y) * d.width + run.x1 + x];
        return out;
    }
    for (uint32_t p : run.few) {
        uint32_t at = p >> 4;
        int x = static_cast<int>(at % static_cast<uint32_t>(d.width)), y = static_cast<int>(at / static_cast<uint32_t>(d.width));
        out[static_cast<size_t>(y - run.y1) * w + (x - run.x1)] = static_cast<uint8_t>(p & 15);
    }
    return out;
}

}  // namespace mw
