// Each item of the page's record becomes an element in the order it was
// drawn, so that later ones cover earlier ones as on the screen. Pixel
// coordinates name a pixel's top left corner; a line or outline runs
// through the pixels' centres, half a pixel further.
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "png.h"

namespace mw {

namespace {

// Appends v with at most three decimals and no needless zeros.
void num(std::string& out, double v) {
    // Most numbers are a pixel's corner or centre, whole or a half: written
    // at once, as the general way below would write them.
    const double twice = v * 2;
    // Doubling is exact, so a whole result means v is a whole or a half. The bound keeps the
    // conversion to long long in range.
    if (twice == std::floor(twice) && std::fabs(twice) < 1e15) {
        const long long t = static_cast<long long>(twice);
        if (t % 2 == 0) {
            out += std::to_string(t / 2);
        } else {
            // The sign is written apart because integer division would lose it: for -0.5, t is -1
            // and t / 2 is 0, yet the result must be -0.5.
            if (t < 0) out += '-';
            out += std::to_string((t < 0 ? -t : t) / 2);
            out += ".5";
        }
        return;
    }
    char buf[32];
    // Rounded before the test for a whole number, so that 2.9999 comes out as 3 and not as 3.000.
    double r = std::round(v * 1000) / 1000;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(r));
    else
        std::snprintf(buf, sizeof buf, "%.3f", r);
    // No trailing zeros: the file stays small.
    std::string s = buf;
    // Zeros are stripped only behind a point; without this test 100 would shrink to 1.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    out += s;
}

// An int converts equally well to double and to long long, so a call with one would be ambiguous;
// callers with whole numbers cast them first.
void num(std::string& out, long long v) { out += std::to_string(v); }

// The buffer holds exactly the #, six hex digits and the closing zero.
std::string colour(const rgb& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// Works byte by byte: the bytes of multibyte UTF-8 characters are all 0x80 or above, so they pass
// through unchanged.
std::string escaped(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters other than the line feed have no place in XML.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
                    out += ' ';
                else
                    out += c;
        }
    }
    return out;
}

// Three bytes become four digits of six bits each, and the last group is filled up with = signs,
// so 5 bytes give 8 characters.
std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                     static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += digits[v >> 18], out += digits[(v >> 12) & 63], out += digits[(v >> 6) & 63], out += digits[v & 63];
    }
    if (i < bytes.size()) {
        // One byte left gives two digits and two signs, two bytes give three digits and one. The
        // single byte 0x41 becomes QQ==.
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += digits[v >> 18], out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// An embedded image of w x h pixels (colour numbers; 16 lets below show) at x, y.
void imageelement(std::string& out, int x, int y, int w, int h, const uint8_t* pixels, const rgb palette[16],
                  bool transparent) {
    // The sixteen colours and one more entry, number 16, that stands for see-through pixels.
    // Callers must keep pixel values below 16, or up to 16 when transparent is set.
    rgb pal[17];
    std::copy(palette, palette + 16, pal);
    pal[16] = {0, 0, 0};
    pngextras e;
    if (transparent) e.transparent = 16;
    std::string png = encodepng(w, h, pixels, pal, transparent ? 17 : 16, e);
    out += "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\" "
           "xlink:href=\"data:image/png;base64," +
           base64(png) + "\"/>\n";
}

// A glyph's set bits as squares of one path, its rows' runs each a rectangle.
std::string glyphpath(const uint8_t* rows, int height) {
    // The top bit is the leftmost pixel. A first row of 0x3C has its run at x = 2, four long, and
    // gives M2 0h4v1h-4z. Rows without bits add nothing, so a blank glyph yields an empty path.
    std::string p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8;) {
            if (!(rows[y] & (0x80 >> x))) {
                ++x;
                continue;
            }
            int n = 0;
            while (x + n < 8 && (rows[y] & (0x80 >> (x + n)))) ++n;
            p += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + std::to_string(n) + "v1h-" + std::to_string(n) +
                 "z";
            x += n;
        }
    return p;
}

// The file's head: its size as the view box, and what made it.
std::string svghead(int w, int h, const picturenotes& notes) {
    // The svg element is left open here; each caller appends its content and the closing tag.
    // Width and height equal the view box, so one unit is one pixel.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">\n";
    if (!notes.title.empty()) out += "<title>" + escaped(notes.title) + "</title>\n";
    if (!notes.description.empty()) out += "<desc>" + escaped(notes.description) + "</desc>\n";
    if (!notes.empty()) {
        out += "<metadata><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><rdf:Description rdf:about=\"\">";
        if (!notes.title.empty()) out += "<dc:title>" + escaped(notes.title) + "</dc:title>";
        if (!notes.description.empty()) out += "<dc:description>" + escaped(notes.description) + "</dc:description>";
        if (!notes.software.empty()) out += "<dc:creator>" + escaped(notes.software) + "</dc:creator>";
        out += "<dc:format>image/svg+xml</dc:format></rdf:Description></rdf:RDF></metadata>\n";
    }
    return out;
}

// Turns items into SVG text in two strings filled side by side: body takes the elements in drawing
// order, defs the clips, patterns and glyphs they refer to. A definition is made when first
// needed. The drawing and the palette are held by reference and pointer and must outlive the
// writer.
struct writer {
    const drawing& d;
    const rgb* palette;
    std::string defs, body;
    // One flag per clip, per fill and per character code, so that each id is defined once however
    // often it is used.
    std::vector<bool> clipmade, fillmade, glyphmade;
    int openclip = -1;  // the clip group open in the body, -1 none

    writer(const drawing& d, const rgb* palette)
        : d(d), palette(palette), clipmade(d.clips.size()), fillmade(d.fills.size()), glyphmade(256) {}

    // Clip corners are inclusive, hence the - 1. A clip that covers the page cuts nothing and
    // needs no group.
    bool wholescreen(const drawclip& c) const { return c.x1 <= 0 && c.y1 <= 0 && c.x2 >= d.width - 1 && c.y2 >= d.height - 1; }

    // Makes the open group match the item's clip; it must run before the item adds to body.
    // Neighbours with the same clip share one group, and an index outside d.clips counts as no
    // clip.
    void clipfor(const drawitem& it) {
        int want = it.clip < d.clips.size() && !wholescreen(d.clips[it.clip]) ? it.clip : -1;
        if (want == openclip) return;
        // The old group is closed before another opens, for nested groups would cut to the overlap
        // of both clips.
        if (openclip >= 0) body += "</g>\n";
        openclip = want;
        if (want < 0) return;
        // Both corners belong to the clip, so columns 10 to 19 make a width of 10.
        if (!clipmade[want]) {
            clipmade[want] = true;
            const drawclip& c = d.clips[want];
            defs += "<clipPath id=\"k" + std::to_string(want) + "\"><rect x=\"" + std::to_string(c.x1) + "\" y=\"" +
                    std::to_string(c.y1) + "\" width=\"" + std::to_string(c.x2 - c.x1 + 1) + "\" height=\"" +
                    std::to_string(c.y2 - c.y1 + 1) + "\"/></clipPath>\n";
        }
        body += "<g clip-path=\"url(#k" + std::to_string(want) + ")\">\n";
    }

    // The paint of a fill: a colour where it is plain, else its pattern.
    std::string paint(uint8_t index) {
        // The masks by 15 keep colour numbers inside the sixteen palette entries.
        const drawfill& f = d.fills[index];
        bool all = std::all_of(f.rows.begin(), f.rows.end(), [](uint8_t r) { return r == 0xFF; });
        bool none = std::all_of(f.rows.begin(), f.rows.end(), [](uint8_t r) { return r == 0; });
        if (all) return colour(palette[f.colour & 15]);
        // A pattern without set bits still covers what lies below it, with colour 0.
        if (none) return colour(palette[0]);
        // The tile is colour 0 with the set bits painted over it. It is anchored to the drawing's
        // origin, not to the shape, so neighbouring shapes with the same fill join without a seam.
        // A row of 0xCC gives two runs of two, at x = 0 and x = 4.
        if (!fillmade[index]) {
            fillmade[index] = true;
            std::string p;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8;) {
                    if (!(f.rows[y] & (0x80 >> x))) {
                        ++x;
                        continue;
                    }
                    int n = 0;
                    while (x + n < 8 && (f.rows[y] & (0x80 >> (x + n)))) ++n;
                    p += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + std::to_string(n) + "v1h-" +
                         std::to_string(n) + "z";
                    x += n;
                }
            defs += "<pattern id=\"f" + std::to_string(index) +
                    "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"" +
                    colour(palette[0]) + "\"/><path fill=\"" + colour(palette[f.colour & 15]) + "\" d=\"" + p +
                    "\"/></pattern>\n";
        }
        return "url(#f" + std::to_string(index) + ")";
    }

    // The path carries no fill of its own: it takes the colour of the group that uses it, so one
    // definition serves text of every colour.
    std::string glyph(unsigned char ch) {
        std::string id = "g" + std::to_string(ch);
        if (glyphmade[ch]) return id;
        glyphmade[ch] = true;
        defs += "<path id=\"" + id + "\" d=\"" + glyphpath(d.font[ch], 8) + "\"/>\n";
        return id;
    }

    // Corners are inclusive: equal ones give a single pixel, and reversed ones draw nothing.
    void rect(int x1, int y1, int x2, int y2, const std::string& fill) {
        if (x2 < x1 || y2 < y1) return;
        body += "<rect x=\"" + std::to_string(x1) + "\" y=\"" + std::to_string(y1) + "\" width=\"" +
                std::to_string(x2 - x1 + 1) + "\" height=\"" + std::to_string(y2 - y1 + 1) + "\" fill=\"" + fill +
                "\"/>\n";
    }

    // A point as a line draws it: one pixel, or three across for a thick one.
    void dot(const drawitem& it, int x, int y) {
        // With thickness 3 the point is one pixel wide and three high: at y = 5 it covers rows 4
        // to 6.
        std::string c = colour(palette[it.colour & 15]);
        if (it.thickness == 3)
            rect(x, y - 1, x, y + 1, c);
        else
            rect(x, y, x, y, c);
    }

    void moveline(std::string& p, const char* op, pointd at) {
        p += op;
        num(p, at.x);
        p += " ";
        num(p, at.y);
    }

    // Solid polylines one after another in one style: one path. Returns the
    // index after the last one taken.
    size_t lines(size_t i) {
        // The first item's colour and thickness are used for the whole run, and its clip group is
        // the one already open.
        const drawitem& first = d.items[i];
        int x, y;
        if (dotat(d, i, x, y)) {
            // A point that the next item covers is left out, but still counts as taken.
            if (!dotcoveredbynext(d, i, x, y)) dot(first, x, y);
            return i + 1;
        }
        const size_t j = linerun(d, i);
        std::string p;
        for (size_t k = i; k < j; ++k) {
            const std::vector<pointd> line = outlineof(d, k);
            // Each polyline starts with its own M, so separate lines in the path are not joined to
            // each other.
            for (size_t q = 0; q < line.size(); ++q) moveline(p, q ? "L" : "M", line[q]);
        }
        // The stroke width is named only for 3, since SVG's default is 1.
        body += "<path fill=\"none\" stroke=\"" + colour(palette[first.colour & 15]) + "\"" +
                (first.thickness == 3 ? " stroke-width=\"3\"" : "") + " stroke-linejoin=\"round\" d=\"" + p + "\"/>\n";
        return j;
    }

    // A styled line: each segment walks the mask from its start.
    void dashed(size_t i) {
        const drawitem& it = d.items[i];
        uint16_t mask = it.pattern;
        // An empty mask draws nothing, so there are no dashes to work out.
        if (mask == 0) return;
        const auto [runs, k] = dashesof(mask);
        for (const dashedsegment& g : dashedsegments(d, i)) {
            // A segment of one point has no length to dash, and a stroke of no length would not
            // show. The mask's top bit decides whether the point is drawn.
            if (g.dot()) {
                if (mask & 0x8000) dot(it, g.x1, g.y1);
                continue;
            }
            std::string p;
            moveline(p, "M", g.from);
            moveline(p, "L", g.to);
            std::string dash;
            // Run lengths count mask bits; g.step scales them to lengths along this segment.
            for (size_t r = 0; r < runs.size(); ++r) {
                if (r) dash += " ";
                num(dash, runs[r] * g.step);
            }
            std::string offset;
            // The offset says how far into the dash list the line begins: k = 4 gives 12 steps.
            // The remainder turns the 16 of k = 0 into 0.
            num(offset, ((16 - k) % 16) * g.step);
            body += "<path fill=\"none\" stroke=\"" + colour(palette[it.colour & 15]) + "\"" +
                    (it.thickness == 3 ? " stroke-width=\"3\"" : "") + " stroke-dasharray=\"" + dash +
                    "\" stroke-dashoffset=\"" + offset + "\" d=\"" + p + "\"/>\n";
        }
    }

    // The centre is a, b and the radii are c, d.
    void ellipse(const drawitem& it) {
        std::string stroke = colour(palette[it.colour & 15]);
        int rx = it.c, ry = it.d;
        if (rx <= 0 || ry <= 0) {
            // Flat: its axes as the screen draws them.
            if (rx >= 0) rect(it.a - rx, it.b, it.a + rx, it.b, stroke);
            // With radii 5 and 0 this draws a row of 11 pixels and then the centre again. A
            // negative radius leaves out its own axis.
            if (ry >= 0) rect(it.a, it.b - ry, it.a, it.b + ry, stroke);
            return;
        }
        const arcspan span = arcof(it);
        const double s = span.start, e = span.end;
        const std::string width = it.thickness == 3 ? " stroke-width=\"3\"" : "";
        double cx = it.a + 0.5, cy = it.b + 0.5;
        // A full turn needs the ellipse element, because an SVG arc that ends where it starts
        // draws nothing.
        if (span.full) {
            body += "<ellipse fill=\"none\" stroke=\"" + stroke + "\"" + width + " cx=\"";
            num(body, cx);
            body += "\" cy=\"";
            num(body, cy);
            body += "\" rx=\"" + std::to_string(rx) + "\" ry=\"" + std::to_string(ry) + "\"/>\n";
            return;
        }
        if (span.none) return;
        const double rad = std::numbers::pi / 180;
        std::string p = "M";
        num(p, cx + rx * std::cos(s * rad));
        p += " ";
        // Angles run anticlockwise while y grows downwards, so the sine is subtracted: 90 degrees
        // lies above the centre.
        num(p, cy - ry * std::sin(s * rad));
        // The first flag picks the longer way round when the span exceeds 180 degrees, as from 0
        // to 270; the second, 0, keeps the arc anticlockwise.
        p += "A" + std::to_string(rx) + " " + std::to_string(ry) + " 0 " + (e - s > 180 ? "1" : "0") + " 0 ";
        num(p, cx + rx * std::cos(e * rad));
        p += " ";
        num(p, cy - ry * std::sin(e * rad));
        body += "<path fill=\"none\" stroke=\"" + stroke + "\"" + width + " d=\"" + p + "\"/>\n";
    }

    void poly(const drawitem& it) {
        // f counts the points, and e is the index of the first one in d.points.
        if (it.f < 2) return;
        std::string p;
        for (int i = 0; i < it.f; ++i) {
            p += i ? "L" : "M";
            num(p, static_cast<long long>(pointx(d.points[it.e + i])));
            p += " ";
            num(p, static_cast<long long>(pointy(d.points[it.e + i])));
        }
        // Z closes the outline back to the first point. By the even-odd rule, areas the outline
        // encloses twice stay unpainted.
        body += "<path fill-rule=\"evenodd\" fill=\"" + paint(it.fill) + "\" d=\"" + p + "Z\"/>\n";
    }

    void text(const drawitem& it) {
        // The f characters start at index e of d.texts; size is the scale of the 8 by 8 glyphs.
        const int n = it.f, s = it.size;
        if (n <= 0 || !d.font) return;
        std::string uses;
        for (int i = 0; i < n; ++i) {
            unsigned char ch = static_cast<unsigned char>(d.texts[it.e + i]);
            const uint8_t* rows = d.font[ch];
            // A blank glyph adds no element, but the next one keeps its place because x comes from
            // i.
            if (std::all_of(rows, rows + 8, [](uint8_t r) { return r == 0; })) continue;
            uses += "<use xlink:href=\"#" + glyph(ch) + "\" x=\"" + std::to_string(8 * i) + "\"/>";
        }
        if (uses.empty()) return;
        // Glyph units to the screen: across, or a quarter turn reading upwards.
        std::string m = it.direction == 1 ? "0 " + std::to_string(-s) + " " + std::to_string(s) + " 0 " +
                                                std::to_string(it.a) + " " + std::to_string(it.b + 8 * n * s)
                                          : std::to_string(s) + " 0 0 " + std::to_string(s) + " " +
                                                std::to_string(it.a) + " " + std::to_string(it.b);
        // Across, with s = 2 at (10, 20), glyph point (8, 0) lands on (26, 20). In the turned case
        // glyph x runs up the screen: three characters at s = 1 and b = 20 start at y = 44 and end
        // at 20, so b remains the top of the text.
        body += "<g fill=\"" + colour(palette[it.colour & 15]) + "\" transform=\"matrix(" + m + ")\">" + uses + "</g>\n";
    }

    // A run of PutPixels: as squares where they are few, else as an image.
    void pixels(const drawitem& it) {
        const pixelrun& run = d.runs[it.e];
        if (run.empty()) return;
        // One byte for each pixel of the run's bounding box, row by row; 0xFF marks those that
        // were not set.
        std::vector<uint8_t> px = runpixels(d, run);
        const int w = run.x2 - run.x1 + 1, h = run.y2 - run.y1 + 1;
        // One path per colour. No pixel belongs to two of them, so the order in which the colours
        // are written does not matter.
        std::string paths[16];
        size_t squares = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w;) {
                uint8_t c = px[static_cast<size_t>(y) * w + x];
                if (c == 0xFF) {
                    ++x;
                    continue;
                }
                int n = 1;
                while (x + n < w && px[static_cast<size_t>(y) * w + x + n] == c) ++n;
                std::string& p = paths[c & 15];
                p += "M" + std::to_string(run.x1 + x) + " " + std::to_string(run.y1 + y) + "h" + std::to_string(n) +
                     "v1h-" + std::to_string(n) + "z";
                // Counts rectangles, not pixels: a row of 100 pixels in one colour is a single
                // one.
                squares += 1;
                x += n;
            }
        std::string asshapes;
        for (int c = 0; c < 16; ++c)
            if (!paths[c].empty()) asshapes += "<path fill=\"" + colour(palette[c]) + "\" d=\"" + paths[c] + "\"/>\n";
        // An image costs its header, whatever it holds; a few squares are cheaper.
        if (squares < 64) {
            body += asshapes;
            return;
        }
        // The unset mark becomes 16, the see-through entry that imageelement adds to the palette.
        for (uint8_t& c : px) c = c == 0xFF ? 16 : (c & 15);
        std::string asimage;
        imageelement(asimage, run.x1, run.y1, w, h, px.data(), palette, true);
        // Both forms are complete by now, so their real lengths decide; a tie goes to the shapes.
        body += asimage.size() < asshapes.size() ? asimage : asshapes;
    }
};

}  // namespace

// Either embeds the finished screen as one image or rebuilds it from the page's items; pixels is
// read only for the image.
std::string svgpicture(const drawing& page, const uint8_t* pixels, const rgb palette[16], const picturenotes& notes) {
    const int w = page.width, h = page.height;
    std::string out = svghead(w, h, notes);
    const std::string background = "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                                   "\" fill=\"" + colour(palette[0]) + "\"/>\n";
    if (page.full || !page.font) {
        out += background;
        std::vector<uint8_t> px(pixels, pixels + static_cast<size_t>(w) * h);
        // The image is written with a palette of sixteen entries, so higher bits have to go.
        for (uint8_t& c : px) c &= 15;
        imageelement(out, 0, 0, w, h, px.data(), palette, false);
        return out + "</svg>\n";
    }
    writer wr(page, palette);
    // The loop has no step of its own, because lines can take several items at once and returns
    // the next index; the other kinds move on by one.
    for (size_t i = 0; i < page.items.size();) {
        const drawitem& it = page.items[i];
        wr.clipfor(it);
        switch (it.kind) {
            case drawkind::line:
                if (it.pattern == 0xFFFF) {
                    i = wr.lines(i);
                } else {
                    wr.dashed(i);
                    ++i;
                }
                continue;
            case drawkind::ellipse: wr.ellipse(it); break;
            case drawkind::bar: wr.rect(it.a, it.b, it.c, it.d, wr.paint(it.fill)); break;
            case drawkind::poly: wr.poly(it); break;
            case drawkind::text: wr.text(it); break;
            case drawkind::pixels: wr.pixels(it); break;
            // A clear is a rectangle in colour 0 over the earlier elements, which stay in the file
            // beneath it.
            case drawkind::clear: wr.rect(it.a, it.b, it.c, it.d, colour(palette[0])); break;
        }
        ++i;
    }
    // The last item's clip group may still be open and must be closed before the svg element ends.
    if (wr.openclip >= 0) wr.body += "</g>\n";
    if (!wr.defs.empty()) out += "<defs>\n" + wr.defs + "</defs>\n";
    // Assembled last because the definitions are known only after all items have been walked.
    return out + background + wr.body + "</svg>\n";
}

// cells holds cols * rows entries row by row, and each takes 8 by 16 pixels.
std::string svgtextscreen(const textcell* cells, int cols, int rows, const uint8_t (*font)[16], const rgb palette[16],
                          const picturenotes& notes) {
    const int w = cols * 8, h = rows * 16;
    std::string out = svghead(w, h, notes), defs, body;
    // Kept across all colours, so a character shown in several of them is still defined once.
    bool made[256] = {};
    // The cells of each colour in one group, row by row; blanks draw nothing.
    for (int c = 1; c < 16; ++c) {
        std::string uses;
        for (int i = 0; i < cols * rows; ++i) {
            const unsigned char ch = cells[i].ch;
            if ((cells[i].attr & 15) != c || std::all_of(font[ch], font[ch] + 16, [](uint8_t r) { return r == 0; }))
                continue;
            if (!made[ch]) {
                made[ch] = true;
                defs += "<path id=\"t" + std::to_string(ch) + "\" d=\"" + glyphpath(font[ch], 16) + "\"/>\n";
            }
            // With 80 columns, cell 85 is column 5 of row 1 and goes to x = 40, y = 16.
            uses += "<use xlink:href=\"#t" + std::to_string(ch) + "\" x=\"" + std::to_string(i % cols * 8) + "\" y=\"" +
                    std::to_string(i / cols * 16) + "\"/>";
        }
        if (!uses.empty()) body += "<g fill=\"" + colour(palette[c]) + "\">" + uses + "</g>\n";
    }
    if (!defs.empty()) out += "<defs>\n" + defs + "</defs>\n";
    // The background comes before the body, as later elements cover earlier ones.
    out += "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + colour(palette[0]) +
           "\"/>\n";
    return out + body + "</svg>\n";
}

}  // namespace mw
