// What a 24-pin ESC/P printer puts on paper, worked out from the bytes it is
// sent: so that a print job can also become a page for today's printers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image.h"

namespace mw {

// The page is measured in the printer's dots, 180 to the inch each way.
constexpr int escpdpi = 180;
// A4 paper. The head's print line is 8 inches long and sits in the middle of
// the sheet; the first line is printed a third of an inch below its top edge.
constexpr int escppagewidth = 1488;
constexpr int escppageheight = 2105;
constexpr int escplinewidth = 8 * escpdpi;
constexpr int escpleftmargin = (escppagewidth - escplinewidth) / 2;
constexpr int escptopmargin = escpdpi / 3;

// A runaway job prints nothing past this many sheets of paper.
constexpr int escpmaxsheets = 10;

// Dots of ink (1) and paper (0), row by row. At least one sheet; longer when
// the job runs past its bottom edge or feeds new sheets.
using escppage = image;

// Understood: ESC 3 n, ESC 2, ESC 0, ESC A n, ESC J n, ESC @, ESC * m with
// its data (the 8- and 24-pin densities), CR, LF, FF, BS, HT and characters
// of code page 437 at 10 per inch. Any other ESC command is taken as ESC and
// one byte; other control bytes are passed over.
escppage escpdecode(std::string_view bytes);

// Whether the job holds a bit image, and so wants a page rather than a text file.
bool escphasimage(std::string_view bytes);

// The characters of a text job as UTF-8, lines ending in "\n", a form feed
// kept as "\f"; printer commands are dropped.
std::string escptext(std::string_view bytes);

}  // namespace mw
