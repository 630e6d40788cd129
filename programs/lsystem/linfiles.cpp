// The parameter files on the drives, and the built-in ones that are there on
// every disk. Names are matched without regard to case, since the menu spells
// them in mixed case and files come from disks written elsewhere.
#include <algorithm>
#include <system_error>

#include "lsystem.h"
#include "platform/cp437.h"

namespace lsystem {

namespace fs = std::filesystem;

namespace {

// The directory the built-in files are read from when they are not on the disk.
const char* const builtindir = "C:\\FRAKTALE\\LINDATEN\\";

const builtinfile* builtinnamed(std::string_view leaf) {
    for (int i = 0; i < builtincount; ++i)
        if (namesmatch(leaf, std::string(builtinfiles[i].name) + ".LIN")) return &builtinfiles[i];
    return nullptr;
}

// Splits a folded DOS path into its directory (with the final backslash) and its last name.
void splitdos(std::string_view dospath, std::string& dir, std::string& leaf) {
    std::string n = dosnormal(dospath);
    size_t cut = n.find_last_of("\\:");
    dir = cut == std::string::npos ? std::string() : n.substr(0, cut + 1);
    leaf = cut == std::string::npos ? n : n.substr(cut + 1);
}

bool isregular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

loadresult readlinfile(const std::string& dospath, linrecord& lin) {
    std::optional<fs::path> p = hostpath(dospath);
    if (p && isregular(*p)) {
        std::optional<std::string> bytes = mw::readhostfile(*p, linrecordsize);
        if (!bytes || bytes->size() != linrecordsize) return loadresult::damaged;
        decoderecord(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), lin);
        return loadresult::loaded;
    }
    // What is not on the disk may still be one of the files the program brings.
    std::string dir, leaf;
    splitdos(dospath, dir, leaf);
    if (dir == builtindir && !(p && fs::exists(*p)))
        if (const builtinfile* b = builtinnamed(leaf)) {
            decoderecord(b->bytes, linrecordsize, lin);
            return loadresult::loaded;
        }
    return loadresult::missing;
}

bool linfileexists(const std::string& dospath) {
    std::optional<fs::path> p = hostpath(dospath);
    std::error_code ec;
    if (p && fs::exists(*p, ec)) return true;
    std::string dir, leaf;
    splitdos(dospath, dir, leaf);
    return dir == builtindir && builtinnamed(leaf);
}

bool writelinfile(const std::string& dospath, const linrecord& lin) {
    std::optional<fs::path> p = hostpath(dospath);
    if (!p) return false;
    linbytes bytes = encoderecord(lin);
    return mw::replacehostfile(*p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> linfilenames(const std::string& dosdir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (std::optional<fs::path> p = hostpath(dosdir)) {
        for (fs::directory_iterator it(*p, ec), last; !ec && it != last; it.increment(ec)) {
            std::string name = mw::utf8tocp437(it->path().filename().string());
            if (name.size() >= 4 && namesmatch(name.substr(name.size() - 4), ".LIN")) names.push_back(name);
        }
    }
    if (dosnormal(dosdir) == builtindir)
        for (int i = 0; i < builtincount; ++i) {
            std::string name = std::string(builtinfiles[i].name) + ".LIN";
            if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return namesmatch(n, name); }))
                names.push_back(name);
        }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return mw::foldcase(static_cast<uint8_t>(x)) < mw::foldcase(static_cast<uint8_t>(y));
        });
    });
    return names;
}

}  // namespace lsystem
