/*
 * Looks programs up by executable name in the catalogue's table and uses the entry found to fill
 * in the title and software of a programinfo.
 */
#include "catalogue.h"

namespace mw {

const catalogueentry* findprogram(std::string_view executable) {
    for (const catalogueentry& e : catalogue())
        if (e.executable == executable) return &e;
    return nullptr;
}

programinfo namedprogram(programinfo given) {
    if (const catalogueentry* e = findprogram(given.name)) given.title = e->name;
    else if (given.name == "mathe-werkstatt") given.title = "Mathe-Werkstatt";
    given.software = "Mathe-Werkstatt " MW_VERSION;
    return given;
}

}  // namespace mw
