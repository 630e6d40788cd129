#include "printfiles.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "state.h"

namespace mw {

const std::string& jobdir() {
    printerstate& p = plat.p;
    if (!p.printdir.empty() || !p.cups) return p.printdir;
    if (p.spooldir.empty()) {
        std::error_code e;
        std::string dir = (std::filesystem::temp_directory_path(e) / "mathe-werkstatt-druck-XXXXXX").string();
        if (!e && mkdtemp(dir.data())) p.spooldir = dir;
    }
    return p.spooldir;
}

namespace {

// Every kind a print may leave: a number is free only where all of them are.
const std::vector<std::string> printkinds = {".pdf", ".png", ".txt"};

}  // namespace

std::vector<std::string> placeprint(const std::string& dir, const std::vector<numberedfile>& files) {
    return placenumbered(dir, "druck-", printkinds, files);
}

void endjobdir() {
    if (!plat.p.spooldir.empty()) ::rmdir(plat.p.spooldir.c_str());
    plat.p.spooldir.clear();
}

}  // namespace mw
