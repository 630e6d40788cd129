// The suite's programs that this build makes, in the order of the start menu,
// as programs/catalogue.txt lists them (the build writes the table).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace mw {

struct catalogueentry {
    char key;                 // in the start menu
    std::string executable;
    std::string name;         // German, UTF-8
    std::string description;  // German, UTF-8, one line of the menu
    std::string settings;     // the host settings of its own beyond every program's, blank-separated
};

const std::vector<catalogueentry>& catalogue();

// The entry of an executable, or nullptr when it is none of the catalogue's.
const catalogueentry* findprogram(std::string_view executable);

// The program as the files it writes name it, in the window and the browser
// alike: its German name from the list (the start menu's for the menu) and
// the suite with its version.
programinfo namedprogram(programinfo given);

}  // namespace mw
