#include "folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "pendingfile.h"

namespace mw {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

namespace {

constexpr size_t userdirslimit = 65536;

std::string confighome() {
    std::string c = environment("XDG_CONFIG_HOME");
    if (!c.empty() && c[0] == '/') return c;
    std::string home = homefolder();
    return home.empty() ? std::string() : home + "/.config";
}

// The value of XDG_<kind>_DIR in user-dirs.dirs: "$HOME/..." or an absolute
// path, in double quotes, as xdg-user-dirs-update writes it.
std::string fromuserdirs(const std::string& variable) {
    std::string config = confighome();
    if (config.empty()) return {};
    // Read as the suite reads every whole file: a pipe or a device in its place
    // neither holds the program nor fills its memory; a file far larger than
    // xdg-user-dirs ever writes is no such file.
    wholefile f = readwhole(config + "/user-dirs.dirs", userdirslimit);
    if (f.state != wholefile::status::read || f.bytes.size() > userdirslimit) return {};
    std::istringstream in(f.bytes);
    std::string line, found;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, variable.size() + 1, variable + "=") != 0) continue;
        std::string value = line.substr(start + variable.size() + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME")) {
            std::string home = homefolder();
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        // The last assignment counts, as when the shell reads the file.
        if (!value.empty() && value[0] == '/') found = value;
    }
    return found;
}

}  // namespace

std::string homefolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
    return {};
}

std::string userfolder(const char* kind, const char* localname) {
    const std::string variable = std::string("XDG_") + kind + "_DIR";
    std::string dir = fromuserdirs(variable);
    if (dir.empty()) {
        std::string env = environment(variable.c_str());
        if (!env.empty() && env[0] == '/') dir = env;
    }
    if (!dir.empty()) return dir;
    std::string home = homefolder();
    if (home.empty()) return ".";
    std::error_code e;
    if (fs::is_directory(home + "/" + localname, e)) return home + "/" + localname;
    return home;
}

std::string workfolder() { return userfolder("DOCUMENTS", "Dokumente") + "/Mathe-Werkstatt"; }

std::string printfolder() { return workfolder() + "/Ausdrucke"; }

std::string picturefolder() { return userfolder("PICTURES", "Bilder") + "/Mathe-Werkstatt/Bilder"; }

std::string settingsfilepath() {
    std::string config = confighome();
    return (config.empty() ? std::string(".config") : config) + "/mathe-werkstatt/einstellungen";
}

std::string shownpath(const std::string& path) {
    std::string home = homefolder();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home.size() > 1 && path.starts_with(home) && (path.size() == home.size() || path[home.size()] == '/'))
        return "~" + path.substr(home.size());
    return path;
}

}  // namespace mw
