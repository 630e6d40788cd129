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

// The paper and the head's print line on it, in dots: A4 unless a caller
// (the fuzz target, which wants many small pages a second) asks for less.
struct escpsheet {
    int width = escppagewidth, height = escppageheight;
    int linewidth = escplinewidth;
    int leftmargin = escpleftmargin, topmargin = escptopmargin;
};

// Dots of ink (1) and paper (0), row by row. At least one sheet; longer when
// the job runs past its bottom edge or feeds new sheets.
using escppage = image;

// Reads a job as it arrives, piece by piece, so that a job of any length needs
// no more memory than its page: the page it prints and, for a job without a
// bit image, the text it holds, handed on as it comes.
struct escpcommand;

class escpreader {
public:
    // text: receives the characters as UTF-8, as escptext gives them; may be empty.
    using textsink = void (*)(void* context, std::string_view utf8);
    explicit escpreader(textsink text = nullptr, void* context = nullptr, const escpsheet& sheet = {});
    void feed(std::string_view bytes);
    // The job is over: a command cut off by its end is taken as far as it came.
    void end();
    bool hasimage() const { return image; }
    // The paper that was printed on, after end.
    escppage takepage();

private:
    void apply(const escpcommand& c);
    void flushtext();
    std::string pending;  // the start of a command whose bytes have not all arrived
    std::string text;
    textsink sink;
    void* context;
    escpsheet sheet;
    bool image = false;
    escppage page;
    int lowest = -1;
    int x = 0;
    long y = 0, pagetop = 0;
    int linespacing;
    void ink(int x, int y);
    size_t consume(std::string_view b, bool final);
};

// Understood: ESC 3 n, ESC 2, ESC 0, ESC A n, ESC J n, ESC @, ESC * m with
// its data (the 8- and 24-pin densities), ESC ( ^ with bytes printed as
// characters whatever they are, CR, LF, FF, BS, HT and characters of code
// page 437 at 10 per inch. Any other ESC command is taken as ESC and
// one byte; other control bytes are passed over.
escppage escpdecode(std::string_view bytes, const escpsheet& sheet = {});

// The bytes of a line of code page 437 for the printer: the glyphs of the
// control range (and 127) as characters, in ESC ( ^, so that none is lost or
// taken for a command.
std::string escpcharacters(std::string_view cp437);

// Whether the job holds a bit image, and so wants a page rather than a text file.
bool escphasimage(std::string_view bytes);

// The characters of a text job as UTF-8, lines ending in "\n", a form feed
// kept as "\f"; printer commands are dropped.
std::string escptext(std::string_view bytes);

}  // namespace mw
