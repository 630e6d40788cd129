// A graphics page drawn from its shapes on a cairo surface, for PDF pages:
// the same geometry as the SVG picture, in screen pixel units under the
// caller's transform.
#pragma once
#include <cairo.h>

#include <cstdint>

#include "drawing.h"
#include "image.h"

namespace mw {

// colours[v] paints pixel value v (on the screen: the palette with the
// background at 0; on paper: white for 0 and the ink for the rest).
void drawshapes(cairo_t* cr, const drawing& page, const uint8_t* pixels, const rgb colours[16]);

// The notes as the PDF's document information.
void pdfnotes(cairo_surface_t* pdf, const picturenotes& notes);

}  // namespace mw
