// The print job: what one print gathers. Text on Lst and bytes on the port
// are read as they arrive (ESC/P); the job ends at the program's next wait
// for a key, or at the end of the run, as a bit image's page (a PNG) or as a
// listing (a text file), and as PDF pages. The hardcopy is one job.
#pragma once
#include <optional>
#include <string_view>

#include "escp.h"
#include "image.h"
#include "printfiles.h"

namespace mw {

// The bytes into the job under way, which they start where there is none.
void jobwrite(std::string_view bytes);

// Ends the job under way and puts its files in place; nothing when there was no job.
std::optional<printedfiles> finishjob();

// A page's PNG and PDF, placed together; the page in dots of 1/dotsperinch inch.
printedfiles pagefiles(const image& page, const rgb* palette, int palettesize, int dotsperinch = escpdpi);

}  // namespace mw
