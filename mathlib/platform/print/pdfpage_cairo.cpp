/*
 * Turns print jobs into A4 PDF sheets through cairo, either as a dot image cut into sheets or as
 * monospaced text set line by line. Both ways open their file with pdfsurface, let cairo send its
 * output through pdfwrite, and end in finished, which gathers cairo's errors and the file's into
 * one result. Listing text passes from write into a line buffer, endline draws it, and newsheet
 * turns the page when the rows run out. A failed open or write is remembered in pdffile and comes
 * out only in the final result.
 */
#include "pdfpage.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cp437.h"
#include "escp.h"

namespace mw {

const char* const pdffontfamily = "DejaVu Sans Mono";

bool pdfpages() { return true; }

namespace {

// A4 in points.
constexpr double a4width = 595.2756, a4height = 841.8898;

// Listings: 80 columns of 6.6 points in the middle of the sheet, six lines to the inch.
constexpr int columns = 80;
constexpr double fontsize = 11;
constexpr double lineheight = 12;
constexpr double topmargin = 42;
// (841.8898 - 84) / 12 is 63.16, so 63 lines fit on a sheet.
constexpr int linesperpage = static_cast<int>((a4height - 2 * topmargin) / lineheight);

// The file a surface writes to, opened and closed here: cairo's own file
// output does not look at the last write, made when it closes the file, and a
// full disk would leave a PDF without its end that looks complete.
struct pdffile {
    FILE* file = nullptr;
    bool ok = true;
};

cairo_status_t pdfwrite(void* closure, const unsigned char* data, unsigned int length) {
    auto* f = static_cast<pdffile*>(closure);
    // The first failure sticks: later blocks are refused without touching the file, which may be
    // null if it never opened.
    if (f->ok && (!f->file || std::fwrite(data, 1, length, f->file) != length)) f->ok = false;
    return f->ok ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The surface keeps the pointer f for its callbacks, so the pdffile must stay at its address until
// the surface is finished.
cairo_surface_t* pdfsurface(pdffile* f, const std::string& path) {
    f->file = std::fopen(path.c_str(), "wb");
    f->ok = f->file != nullptr;
    return cairo_pdf_surface_create_for_stream(pdfwrite, f, a4width, a4height);
}

// True when every byte of the PDF reached its file.
bool finished(cairo_surface_t* surface, cairo_t* cr, pdffile* f) {
    // Read before the context is destroyed, since its status goes with it.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes the end of the PDF through pdfwrite, so the file may be closed only after
    // this.
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (f->file) {
        // f->ok stands last here and below so that the flush and the close run even after an
        // earlier failure.
        f->ok = std::fflush(f->file) == 0 && !std::ferror(f->file) && f->ok;
        f->ok = std::fclose(f->file) == 0 && f->ok;
        f->file = nullptr;
    }
    return ok && f->ok;
}

}  // namespace

bool writepdfimage(const std::string& path, const image& page, const rgb* palette, int palettesize, int dpi) {
    if (page.width <= 0 || page.height <= 0 || dpi <= 0) return false;
    pdffile out;
    cairo_surface_t* surface = pdfsurface(&out, path);
    cairo_t* cr = cairo_create(surface);
    // At 180 dpi a sheet is 841.8898 / 72 * 180 + 0.5, cut to 2105 rows.
    const int sheetrows = std::max(1, static_cast<int>(a4height / 72.0 * dpi + 0.5));
    const double scale = 72.0 / dpi;
    for (int top = 0; top < page.height && cairo_status(cr) == CAIRO_STATUS_SUCCESS; top += sheetrows) {
        int rows = std::min(sheetrows, page.height - top);
        cairo_surface_t* dots = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, rows);
        cairo_surface_flush(dots);
        unsigned char* data = cairo_image_surface_get_data(dots);
        int stride = cairo_image_surface_get_stride(dots);
        if (!data) {
            cairo_surface_destroy(dots);
            break;
        }
        for (int y = 0; y < rows; ++y) {
            // Rows are stepped by cairo's stride in bytes, which need not be four times the width.
            auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            const uint8_t* in = &page.pixels[static_cast<size_t>(top + y) * page.width];
            for (int x = 0; x < page.width; ++x) {
                // An index beyond the palette takes entry 0, so the palette needs at least one
                // entry.
                const rgb& c = in[x] < palettesize ? palette[in[x]] : palette[0];
                out[x] = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            }
        }
        cairo_surface_mark_dirty(dots);
        cairo_save(cr);
        // At 180 dpi a dot is 0.4 points wide. The save and restore around it keep the scale from
        // multiplying from sheet to sheet.
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, dots, 0, 0);
        // Dots stay dots: no printer driver may smear them.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(dots);
        cairo_show_page(cr);
    }
    return finished(surface, cr, &out);
}

struct pdflisting::drawing {
    pdffile out;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

pdflisting::pdflisting(const std::string& path) {
    c = new drawing;
    c->surface = pdfsurface(&c->out, path);
    c->cr = cairo_create(c->surface);
    cairo_select_font_face(c->cr, pdffontfamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c->cr, fontsize);
    cairo_set_source_rgb(c->cr, 0, 0, 0);
    cairo_font_extents_t fe;
    cairo_font_extents(c->cr, &fe);
    // Without a usable advance, 11 * 0.6 gives 6.6 points: 80 columns take 528, leaving a left
    // margin of about 33.6.
    const double advance = fe.max_x_advance > 0 ? fe.max_x_advance : fontsize * 0.6;
    left = (a4width - columns * advance) / 2;
    ascent = fe.ascent;
}

// Without finish, destroying the surface still writes through c->out, so the file is closed after
// it.
pdflisting::~pdflisting() {
    if (!c) return;
    cairo_destroy(c->cr);
    cairo_surface_destroy(c->surface);
    if (c->out.file) std::fclose(c->out.file);
    delete c;
}

void pdflisting::newsheet() {
    if (sheets < pdfmaxsheets) cairo_show_page(c->cr);
    ++sheets;
    row = 0;
    inked = false;
}

// An empty line draws nothing but still uses up a row.
void pdflisting::endline() {
    if (!line.empty() && sheets < pdfmaxsheets) {
        cairo_move_to(c->cr, left, topmargin + ascent + row * lineheight);
        cairo_show_text(c->cr, line.c_str());
        inked = true;
    }
    line.clear();
    column = 0;
    if (++row >= linesperpage) newsheet();
}

void pdflisting::write(std::string_view utf8) {
    if (!c || sheets >= pdfmaxsheets) return;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t start = pos;
        char32_t cp = nextutf8(utf8, pos);
        if (cp == '\n') {
            endline();
        } else if (cp == '\f') {
            if (!line.empty()) endline();
            // If endline has just filled the sheet and turned it, row is 0 and inked false, so no
            // blank sheet follows.
            if (row > 0 || inked) newsheet();
        } else if (cp == '\t') {
            // From column 5 a tab goes to 8, from 77 to 80, which ends the line at once.
            int to = std::min(columns, (column / 8 + 1) * 8);
            line.append(static_cast<size_t>(to - column), ' ');
            column = to;
            if (column >= columns) endline();
        } else if (cp >= 0x20) {
            // The wrap waits for a further character, so exactly 80 characters and "\n" take one
            // row, not two.
            if (column >= columns) endline();
            line.append(utf8.substr(start, pos - start));
            ++column;
        }
    }
}

bool pdflisting::finish() {
    if (!c) return false;
    if (!line.empty()) endline();
    // The last sheet only when something is on it, but the file has one page at least.
    if ((inked || sheets == 0) && sheets < pdfmaxsheets) cairo_show_page(c->cr);
    bool ok = finished(c->surface, c->cr, &c->out);
    delete c;
    // Null makes the destructor and later calls of write and finish do nothing.
    c = nullptr;
    return ok;
}

bool writepdftext(const std::string& path, std::string_view utf8) {
    pdflisting l(path);
    l.write(utf8);
    return l.finish();
}

}  // namespace mw
