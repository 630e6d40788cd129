// No PDF writer where there is no cairo (the browser): a print is its PNG and
// text files.
#include "pdfpage.h"

namespace mw {

const char* const pdffontfamily = "";
bool pdfpages() { return false; }
bool writepdfimage(const std::string&, const image&, const rgb*, int, int) { return false; }
bool writepdftext(const std::string&, std::string_view) { return false; }
pdflisting::pdflisting(const std::string&) {}
pdflisting::~pdflisting() {}
void pdflisting::write(std::string_view) {}
bool pdflisting::finish() { return false; }

}  // namespace mw
