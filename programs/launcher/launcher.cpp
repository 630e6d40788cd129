// The run of the start menu: the built programs, found beside the running
// executable.
#include <filesystem>

#include "launcher.h"
#include "platform/folders.h"
#include "settings.h"

namespace launcher {

namespace {

std::string exedirectory() {
    std::error_code e;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", e);
    return e ? std::string(".") : self.parent_path().string();
}

}  // namespace

int run() {
    return menu(catalogue(), exedirectory(), startprocess,
                [] { settingsscreen(mw::settingsfilepath(), mw::printdestinations); });
}

}  // namespace launcher
