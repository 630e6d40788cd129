#include "catalogue.h"

namespace mw {

const catalogueentry* findprogram(std::string_view executable) {
    for (const catalogueentry& e : catalogue())
        if (e.executable == executable) return &e;
    return nullptr;
}

}  // namespace mw
