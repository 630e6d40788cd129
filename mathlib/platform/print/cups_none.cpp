// No print server where there is no libcups (the browser): its prints are the
// PNG and text files it offers as downloads.
#include "cups.h"

namespace mw {

std::vector<printdestination> printdestinations() { return {}; }
cupsanswer sendtocups(const std::string& destination, const std::string&, const std::string&) {
    return {false, destination.empty() ? "cups" : destination, "im Browser gibt es keinen Druckserver"};
}

}  // namespace mw
