// The browser has no PDF writer and no print server: its prints are the PNG
// and text files it offers as downloads.
#include "cups.h"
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

std::vector<printdestination> printdestinations() { return {}; }
cupsanswer sendtocups(const std::string& destination, const std::string&, const std::string&) {
    return {false, destination.empty() ? "cups" : destination, "im Browser gibt es keinen Druckserver"};
}

}  // namespace mw
