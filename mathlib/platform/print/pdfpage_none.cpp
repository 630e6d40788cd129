// No PDF writer where there is no cairo (the browser): a print is its PNG and
// text files.
#include "pdfpage.h"

namespace mw {

const char* const pdffontfamily = "";
bool pdfpages() { return false; }
bool writepdfimage(const std::string&, const image&, const rgb*, int, int, const picturenotes*) { return false; }
bool writepdfhardcopy(const std::string&, const drawing&, const uint8_t*, int, int, const picturenotes&) { return false; }
void pdflisting::describe(const picturenotes&) {}
bool writepdfpicture(const std::string&, const drawing&, const uint8_t*, const rgb*, const picturenotes&) { return false; }
bool writepdftext(const std::string&, std::string_view) { return false; }
pdflisting::pdflisting(const std::string&) {}
pdflisting::~pdflisting() {}
void pdflisting::write(std::string_view) {}
bool pdflisting::finish() { return false; }

}  // namespace mw
