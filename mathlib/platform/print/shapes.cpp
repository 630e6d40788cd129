/*
 * Replays a drawing's items onto a cairo context in list order, so that later shapes cover earlier
 * ones. drawshapes clips to the page, paints colour 0 beneath and hands the items to painter,
 * which builds a path or rectangles for each and fills or strokes them. All items share one
 * context: clip, dash and fill rule are put back after use, and a shape sets its own source colour
 * before it paints. Where the drawing is marked full or has no font, the page's pixels are painted
 * as one image instead.
 */
#include "shapes.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pdfpage.h"

namespace mw {

namespace {

void source(cairo_t* cr, const rgb& c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// w x h colour numbers (0xFF lets below show) as an image at x, y, its pixels kept square.
void paintpixels(cairo_t* cr, int x, int y, int w, int h, const std::vector<uint8_t>& px, const rgb colours[16]) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // A surface cairo could not make has no data: this image is left out and the rest of the page
    // is still drawn.
    if (!data) {
        cairo_surface_destroy(s);
        return;
    }
    const int stride = cairo_image_surface_get_stride(s);
    for (int r = 0; r < h; ++r) {
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(r) * stride);
        for (int c = 0; c < w; ++c) {
            uint8_t v = px[static_cast<size_t>(r) * w + c];
            if (v == 0xFF) {
                out[c] = 0;
                continue;
            }
            const rgb& k = colours[v & 15];
            // ARGB32 holds premultiplied colour; with alpha at 255 the plain values fit as they
            // are, and a pixel of 0 is wholly transparent.
            out[c] = 0xFF000000u | (uint32_t(k.r) << 16) | (uint32_t(k.g) << 8) | k.b;
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_set_source_surface(cr, s, x, y);
    // The filter belongs to the pattern that the call above has just made, so it must be set after
    // it and before the fill.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

struct painter {
    cairo_t* cr;
    const drawing& d;
    const rgb* colours;

    // Clip corners are inclusive: on a page 640 wide, x2 must reach 639.
    bool wholescreen(const drawclip& c) const { return c.x1 <= 0 && c.y1 <= 0 && c.x2 >= d.width - 1 && c.y2 >= d.height - 1; }

    // Sets the source to an 8 by 8 pattern, one byte a row with the top bit leftmost: a row of
    // 0xF0 gives four pixels of the fill's colour, then four of colour 0. Plain fills skip the
    // tile. The tile repeats from the page's origin, not the shape's corner, so patterns of
    // neighbouring shapes meet without a shift.
    void fillpaint(uint8_t index) {
        const drawfill& f = d.fills[index];
        bool all = std::all_of(f.rows.begin(), f.rows.end(), [](uint8_t r) { return r == 0xFF; });
        bool none = std::all_of(f.rows.begin(), f.rows.end(), [](uint8_t r) { return r == 0; });
        if (all || none) return source(cr, colours[none ? 0 : f.colour & 15]);
        cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
        cairo_surface_flush(tile);
        unsigned char* data = cairo_image_surface_get_data(tile);
        const int stride = cairo_image_surface_get_stride(tile);
        for (int y = 0; y < 8 && data; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < 8; ++x) {
                const rgb& k = colours[(f.rows[y] & (0x80 >> x)) ? f.colour & 15 : 0];
                out[x] = (uint32_t(k.r) << 16) | (uint32_t(k.g) << 8) | k.b;
            }
        }
        cairo_surface_mark_dirty(tile);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, p);
        // The context keeps its own reference to the pattern, and the pattern one to the tile, so
        // both are released here.
        cairo_pattern_destroy(p);
        cairo_surface_destroy(tile);
    }

    // Both corners are inclusive, hence the + 1: equal corners fill one pixel. Reversed corners
    // draw nothing.
    void rect(int x1, int y1, int x2, int y2) {
        if (x2 < x1 || y2 < y1) return;
        cairo_rectangle(cr, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        cairo_fill(cr);
    }

    void stroke(const drawitem& style) {
        source(cr, colours[style.colour & 15]);
        cairo_set_line_width(cr, style.thickness == 3 ? 3 : 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }

    void dot(const drawitem& it, int x, int y) {
        source(cr, colours[it.colour & 15]);
        if (it.thickness == 3)
            rect(x, y - 1, x, y + 1);
        else
            rect(x, y, x, y);
    }

    // Draws item i, together with the items up to linerun's end as one stroke in the first one's
    // colour and thickness, and returns the index where the caller goes on.
    size_t lines(size_t i) {
        const drawitem& first = d.items[i];
        int x, y;
        // With butt caps cairo draws nothing for a line of no length, so a dot is filled as a
        // rectangle.
        if (dotat(d, i, x, y)) {
            if (!dotcoveredbynext(d, i, x, y)) dot(first, x, y);
            return i + 1;
        }
        const size_t j = linerun(d, i);
        for (size_t k = i; k < j; ++k) {
            const std::vector<pointd> line = outlineof(d, k);
            cairo_move_to(cr, line[0].x, line[0].y);
            for (size_t q = 1; q < line.size(); ++q) cairo_line_to(cr, line[q].x, line[q].y);
        }
        stroke(first);
        return j;
    }

    void dashed(size_t i) {
        const drawitem& it = d.items[i];
        uint16_t mask = it.pattern;
        if (mask == 0) return;
        const auto [steps, k] = dashesof(mask);
        for (const dashedsegment& g : dashedsegments(d, i)) {
            if (g.dot()) {
                // A dot shows only the first bit of the pattern.
                if (mask & 0x8000) dot(it, g.x1, g.y1);
                continue;
            }
            // cairo measures dashes along the line, so lengths counted in pattern bits are scaled
            // by the segment's length per bit.
            std::vector<double> scaled(steps.begin(), steps.end());
            for (double& r : scaled) r *= g.step;
            cairo_move_to(cr, g.from.x, g.from.y);
            cairo_line_to(cr, g.to.x, g.to.y);
            // The offset takes the pattern as 16 bits long: k = 4 starts 12 bits in, so the list's
            // beginning comes round 4 bits along the line; k = 0 gives 0.
            cairo_set_dash(cr, scaled.data(), static_cast<int>(scaled.size()), ((16 - k) % 16) * g.step);
            stroke(it);
            // The dash stays set in the context and would break up the solid lines that follow.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }

    void ellipse(const drawitem& it) {
        int rx = it.c, ry = it.d;
        source(cr, colours[it.colour & 15]);
        // A radius of 0 leaves a straight row or column, and scaling by 0 would put the context
        // into an error state. With rx = 5 and ry = 0 the row is 11 pixels wide.
        if (rx <= 0 || ry <= 0) {
            if (rx >= 0) rect(it.a - rx, it.b, it.a + rx, it.b);
            if (ry >= 0) rect(it.a, it.b - ry, it.a, it.b + ry);
            return;
        }
        const arcspan span = arcof(it);
        if (span.none) return;
        const bool full = span.full;
        const double s = span.start, e = span.end;
        const double rad = std::numbers::pi / 180;
        cairo_new_path(cr);
        cairo_save(cr);
        // The half moves the centre from the pixel's corner to its middle.
        cairo_translate(cr, it.a + 0.5, it.b + 0.5);
        cairo_scale(cr, rx, ry);
        // Rows grow downwards: the screen's counter-clockwise is cairo's negative direction.
        if (full)
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        else
            cairo_arc_negative(cr, 0, 0, 1, -s * rad, -e * rad);
        // Restored before the stroke, or the radii would stretch the line width too; the path
        // itself outlives the restore.
        cairo_restore(cr);
        if (full) cairo_close_path(cr);
        stroke(it);
    }

    void poly(const drawitem& it) {
        if (it.f < 2) return;
        for (int i = 0; i < it.f; ++i) {
            double x = pointx(d.points[it.e + i]), y = pointy(d.points[it.e + i]);
            if (i)
                cairo_line_to(cr, x, y);
            else
                cairo_move_to(cr, x, y);
        }
        cairo_close_path(cr);
        fillpaint(it.fill);
        // Where a polygon crosses itself, areas enclosed twice stay unpainted.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }

    void text(const drawitem& it) {
        const int n = it.f, s = it.size;
        if (n <= 0 || !d.font) return;
        cairo_save(cr);
        cairo_matrix_t m;
        // Direction 1 reads upwards: two characters at size 1 start at b + 16 and end at b.
        if (it.direction == 1)
            cairo_matrix_init(&m, 0, -s, s, 0, it.a, it.b + 8 * n * s);
        else
            cairo_matrix_init(&m, s, 0, 0, s, it.a, it.b);
        cairo_transform(cr, &m);
        for (int i = 0; i < n; ++i) {
            const uint8_t* rows = d.font[static_cast<unsigned char>(d.texts[it.e + i])];
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8;) {
                    if (!(rows[y] & (0x80 >> x))) {
                        ++x;
                        continue;
                    }
                    // Neighbouring set bits become one rectangle, which leaves no seams between
                    // them: a row of 0x3C gives one at x = 2, four wide.
                    int len = 0;
                    while (x + len < 8 && (rows[y] & (0x80 >> (x + len)))) ++len;
                    cairo_rectangle(cr, 8 * i + x, y, len, 1);
                    x += len;
                }
        }
        cairo_restore(cr);
        source(cr, colours[it.colour & 15]);
        cairo_fill(cr);
    }

    void pixels(const drawitem& it) {
        const pixelrun& run = d.runs[it.e];
        if (run.empty()) return;
        paintpixels(cr, run.x1, run.y1, run.x2 - run.x1 + 1, run.y2 - run.y1 + 1, runpixels(d, run), colours);
    }
};

}  // namespace

void drawshapes(cairo_t* cr, const drawing& d, const uint8_t* pixels, const rgb colours[16]) {
    const int w = d.width, h = d.height;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    source(cr, colours[0]);
    cairo_paint(cr);
    if (d.full || !d.font) {
        std::vector<uint8_t> px(pixels, pixels + static_cast<size_t>(w) * h);
        // Masking also turns 0xFF into 15, so no pixel of the page is taken as see-through.
        for (uint8_t& c : px) c &= 15;
        paintpixels(cr, 0, 0, w, h, px, colours);
        cairo_restore(cr);
        return;
    }
    painter p{cr, d, colours};
    int clipped = -1;
    for (size_t i = 0; i < d.items.size();) {
        const drawitem& it = d.items[i];
        // -1 stands for no clip beyond the page's own, also when the item's clip index is out of
        // range.
        int want = it.clip < d.clips.size() && !p.wholescreen(d.clips[it.clip]) ? it.clip : -1;
        if (want != clipped) {
            // A cairo clip can only shrink, so the old one must be undone before the next is set.
            // One extra save is held just while clipped is not -1.
            if (clipped >= 0) cairo_restore(cr);
            clipped = want;
            if (want >= 0) {
                const drawclip& c = d.clips[want];
                cairo_save(cr);
                cairo_rectangle(cr, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
                cairo_clip(cr);
            }
        }
        switch (it.kind) {
            case drawkind::line:
                if (it.pattern == 0xFFFF) {
                    // lines returns the next index itself, so the continue below skips the common
                    // ++i.
                    i = p.lines(i);
                } else {
                    p.dashed(i);
                    ++i;
                }
                continue;
            case drawkind::ellipse: p.ellipse(it); break;
            case drawkind::bar:
                p.fillpaint(it.fill);
                p.rect(it.a, it.b, it.c, it.d);
                break;
            case drawkind::poly: p.poly(it); break;
            case drawkind::text: p.text(it); break;
            case drawkind::pixels: p.pixels(it); break;
            case drawkind::clear:
                source(cr, colours[0]);
                p.rect(it.a, it.b, it.c, it.d);
                break;
        }
        ++i;
    }
    // Undoes the last item's clip, so that the restore after it matches the save at the top.
    if (clipped >= 0) cairo_restore(cr);
    cairo_restore(cr);
}

void pdfnotes(cairo_surface_t* pdf, const picturenotes& notes) {
    // An empty note leaves its entry unset.
    if (!notes.title.empty()) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, notes.title.c_str());
    if (!notes.description.empty())
        cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_SUBJECT, notes.description.c_str());
    if (!notes.software.empty()) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, notes.software.c_str());
}

}  // namespace mw
