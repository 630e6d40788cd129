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
        // Held as long as the run lives: the folder a killed run left goes with the next run.
        std::error_code e;
        const std::string temp = std::filesystem::temp_directory_path(e).string();
        if (!e) p.spooldir = makerunfolder(temp, "mathe-werkstatt-druck-", p.spoollock);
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
    if (plat.p.spoollock >= 0) ::close(plat.p.spoollock);
    plat.p.spoollock = -1;
}

}  // namespace mw
