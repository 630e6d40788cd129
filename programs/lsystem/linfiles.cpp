// DOS drives and paths on the host, and the parameter files in them. Names are
// matched without regard to case, since the menu spells them in mixed case and
// files come from disks written elsewhere.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "lsystem.h"
#include "platform/cp437.h"

namespace lsystem {

namespace fs = std::filesystem;

namespace {

// Case folding in code page 437: the ASCII letters and the accented letters
// that have both cases.
uint8_t fold(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    switch (c) {
        case 132: return 142;  // ä
        case 148: return 153;  // ö
        case 129: return 154;  // ü
        case 134: return 143;  // å
        case 145: return 146;  // æ
        case 164: return 165;  // ñ
        case 130: return 144;  // é
        case 135: return 128;  // ç
        default: return c;
    }
}

std::string getenvstring(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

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

bool namesmatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<uint8_t>(a[i])) != fold(static_cast<uint8_t>(b[i]))) return false;
    return true;
}

std::string drivedirectory(char letter) {
    letter = static_cast<char>(fold(static_cast<uint8_t>(letter)));
    if (letter < 'A' || letter > 'Z') return {};
    std::string set = getenvstring((std::string("MW_DRIVE_") + letter).c_str());
    if (!set.empty()) return set;
    if (letter > 'C') return {};
    std::string base = getenvstring("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') {
        std::string home = getenvstring("HOME");
        base = home.empty() ? std::string() : home + "/.local/share";
    }
    std::string sub = std::string("mathe-werkstatt/laufwerk-") + static_cast<char>(letter - 'A' + 'a');
    return base.empty() ? sub : base + "/" + sub;
}

std::string dosnormal(std::string_view dospath) {
    std::string n;
    for (char c : dospath) n += c == '/' ? '\\' : static_cast<char>(fold(static_cast<uint8_t>(c)));
    // A path from the root without a drive is on drive C:, where the program lives.
    if (!n.empty() && n.front() == '\\') n.insert(0, "C:");
    return n;
}

std::optional<fs::path> hostpath(std::string_view dospath) {
    if (dospath.find('\0') != std::string_view::npos) return std::nullopt;
    std::string rest(dospath);
    fs::path base;
    if (rest.size() >= 2 && rest[1] == ':') {
        std::string drive = drivedirectory(rest[0]);
        if (drive.empty()) return std::nullopt;
        base = drive;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
        base = drivedirectory('C');
    } else {
        base = ".";
    }
    // Each name is looked up as it stands, then among the directory's entries
    // without regard to case; a name found nowhere is kept as typed, for creating.
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find_first_of("\\/", pos);
        if (end == std::string::npos) end = rest.size();
        std::string name = rest.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;
        std::string hostname = mw::cp437toutf8(name);
        fs::path candidate = base / hostname;
        std::error_code ec;
        if (name != "." && name != ".." && !fs::exists(candidate, ec)) {
            for (fs::directory_iterator it(base, ec), last; !ec && it != last; it.increment(ec)) {
                std::string entry = mw::utf8tocp437(it->path().filename().string());
                if (namesmatch(entry, name)) {
                    candidate = it->path();
                    break;
                }
            }
        }
        base = candidate;
    }
    return base;
}

loadresult readlinfile(const std::string& dospath, linrecord& lin) {
    std::optional<fs::path> p = hostpath(dospath);
    if (p && isregular(*p)) {
        std::ifstream in(*p, std::ios::binary);
        if (!in) return loadresult::damaged;
        linbytes bytes{};
        in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        if (static_cast<size_t>(in.gcount()) != bytes.size()) return loadresult::damaged;
        decoderecord(bytes.data(), bytes.size(), lin);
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
    if (!p || p->filename().empty()) return false;
    std::error_code ec;
    fs::path dir = p->parent_path();
    if (dir.empty()) dir = ".";
    // A directory the user picked from the menu may not exist yet on a fresh disk.
    fs::create_directories(dir, ec);
    if (fs::exists(*p, ec) && !isregular(*p)) return false;
    // Written beside the old file and put in its place only when complete, so a
    // full or protected disk leaves the old file as it was.
    std::string temp = (dir / ("." + p->filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; a saved fractal gets the rights of the
    // file it replaces, or those of any new file, so classmates can read it.
    struct stat old;
    mode_t mode;
    if (stat(p->c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        fs::remove(temp, ec);
        return false;
    }
    linbytes bytes = encoderecord(lin);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, *p, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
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
            return fold(static_cast<uint8_t>(x)) < fold(static_cast<uint8_t>(y));
        });
    });
    return names;
}

}  // namespace lsystem
