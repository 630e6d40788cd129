// Print jobs as PDF pages for today's printers, through cairo: a printed page
// as its dots at their size, a listing as A4 pages of monospaced lines.
#pragma once
#include <string>
#include <string_view>

#include "image.h"
#include "palette.h"

namespace mw {

// The page (a whole number of A4 sheets of dots at dotsperinch, the last one
// possibly cut short) as one PDF page per sheet, the dots at their printed
// size. Pixel values index the palette. False when the file cannot be written.
bool writepdfimage(const std::string& path, const image& page, const rgb* palette, int palettesize, int dotsperinch);

// A listing written as it arrives, page after page, so that a long one needs
// no more memory than a page: UTF-8 text, "\n" ends a line, "\f" starts a
// new sheet, tabs every eight columns; A4 pages in DejaVu Sans Mono, which has
// every glyph of code page 437. A line longer than 80 columns goes on in the
// next, as on the printer; past pdfmaxsheets sheets nothing more is set.
class pdflisting {
public:
    explicit pdflisting(const std::string& path);
    ~pdflisting();
    pdflisting(const pdflisting&) = delete;
    pdflisting& operator=(const pdflisting&) = delete;
    void write(std::string_view utf8);
    // Ends the last sheet and closes the file; false when it could not be written.
    bool finish();

private:
    struct drawing;
    drawing* c = nullptr;
    std::string line;
    int column = 0, row = 0, sheets = 0;
    bool inked = false;
    double left = 0, ascent = 0;
    void endline();
    void newsheet();
};

constexpr int pdfmaxsheets = 200;

// The UTF-8 text of a listing at once, as pdflisting sets it.
bool writepdftext(const std::string& path, std::string_view utf8);

// Whether this build writes PDF pages (the browser's does not).
bool pdfpages();

// The monospaced font the listings are set in.
extern const char* const pdffontfamily;

}  // namespace mw
